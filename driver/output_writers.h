// The end of pass 1 with the vector block, and pass 5 with the output files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/assembly_state.h"

// The settled highest address and, with vector storage on, the vector block.
void endPass1();

// Pass 5 up to the warning summary; a file that cannot be created or written ends the run.
// `linesRead` counts every line pass 1 read, the one it stopped at included. Either file that
// is the source or the log, and two byte files that are one file, end the run before any file
// is emptied, and leave it as it was. Nothing is allocated once the first output file exists.
void runPass5(std::int64_t linesRead);

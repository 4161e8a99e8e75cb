// The end of pass 1 with the vector block, and pass 5 with the output files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "driver/assembly_state.h"

using MemoryImage = std::array<Word, addressSpaceWords>;

// The settled highest address and, with vector storage on, the vector block.
void endPass1();
void storeVectorBlock();

// Pass 5 up to the warning summary; a file that cannot be created or written ends the run.
// `linesRead` counts every line pass 1 read, the one it stopped at included.
void runPass5(std::int32_t linesRead);

enum class WriteResult { Ok, CreateFailed, WriteFailed };

// Writes `first` to `last` inclusive as "M" lines; the outcome names which step failed.
WriteResult writeTextMemoryFile(const std::string& fileName, Word first, Word last,
                                const MemoryImage& image);

// Writes "HI_" + name and "LO_" + name; `failedName` names the file that failed to write.
WriteResult writeByteFiles(const std::string& outputName, Word first, Word last,
                           const MemoryImage& image, std::string& failedName);

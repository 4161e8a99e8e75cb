// The end of pass 1 with the vector block, and pass 5 with the output files.
#pragma once

#include <cstdint>
#include <string>

#include "driver/assembly_state.h"

// The settled highest address and, with vector storage on, the vector block.
void endPass1();

// Pass 5 up to the warning summary; a file that cannot be created or written ends the run.
// `linesRead` counts every line pass 1 read, the one it stopped at included.
void runPass5(std::int64_t linesRead);

// "HI_" or "LO_" before the whole output name, a directory part included.
std::string hiFileName(const std::string& outputName);
std::string loFileName(const std::string& outputName);

enum class WriteResult { Ok, CreateFailed, WriteFailed };

// Writes `first` to `last` inclusive as "M" lines; the outcome names which step failed. A file
// that is the source or the log ends the run, left as it was.
WriteResult writeTextMemoryFile(const std::string& fileName, Word first, Word last,
                                const MemoryImage& image);

// The outcome of each of the two byte files.
struct ByteFileResult {
  WriteResult hi;
  WriteResult lo;
};

// Writes "HI_" + name and "LO_" + name. Both are created before either is written; when
// either cannot be created, nothing is written. Either file that is the source or the log, and
// two names that reach one file, end the run before either file is emptied.
ByteFileResult writeByteFiles(const std::string& outputName, Word first, Word last,
                              const MemoryImage& image);

// The files of one run stay apart: the source, the log, the output files and the symbol file
// are never one and the same file, by whatever name or link they are reached.
//
// A name can come to reach another file between a look at it and its opening, so the verdict
// that counts is taken on the files actually open: each file the run writes is opened without
// being emptied, compared, and emptied only when it is none of the others. The look at the name
// beforehand only keeps a refused run from creating a file.
#pragma once

#include <optional>
#include <string>

#include "fileio/file_identity.h"
#include "fileio/out_stream.h"

// With logging on, before the log is opened: the source named as the log ends the run, and the
// file is left untouched.
void refuseSourceNamedAsLog();
// Once both are open, before the log is emptied: the same test on the open files, which also
// catches a log that this run has just created and that the source name reaches (a dangling
// link, say), and a name that has come to reach the log meanwhile.
void refuseSourceOpenAsLog();

// An output file (the text memory file, a byte file or the symbol file), as its name reaches it
// or as it is open, is never the source or the log.
void refuseOutputOverRunFiles(const std::optional<FileId>& file, const std::string& fileName);
// Each byte file as above, HI first, and the two are never one file.
void refuseByteFilesOverRunFiles(const std::optional<FileId>& hiFile,
                                 const std::optional<FileId>& loFile, const std::string& hiName,
                                 const std::string& loName);
// The symbol file as above, and never one of this run's output files as they were when open.
void refuseSymbolFileOverRunFiles(const std::optional<FileId>& file, const std::string& fileName);

// One of the tests above for a single file.
using OutputFileTest = void (*)(const std::optional<FileId>& file, const std::string& fileName);

// Opens an output file for writing: the file its name reaches is tested first, so that a
// refused run creates nothing; then the file actually open is tested, and only then emptied.
// False when it cannot be created or emptied. A refused file is closed as it was.
bool openOutputFile(OutStream& file, const std::string& fileName, OutputFileTest test);

// The regular file open as `out`, if any.
std::optional<FileId> openedFile(const OutStream& out);
// Records an output file, open and emptied, for the symbol file's test.
void recordOutputFile(const OutStream& file);

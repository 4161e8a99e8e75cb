// The files of one run stay apart: the source, the log, the output files and the symbol file
// are never one and the same file, by whatever name or link they are reached, and the console
// yields to all of them.
//
// A name can come to reach another file between a look at it and its opening, so the verdict
// that counts is taken on the files actually open: each file the run writes is opened without
// being emptied, compared, and emptied only when it is none of the others. The identity of each
// file is read once, when it is opened, and kept with its stream. A refused name always reaches
// an existing file of the run, so the look at it beforehand creates nothing either way: what it
// buys is the right message when that file cannot be opened for writing.
#pragma once

#include <optional>
#include <string>

#include "fileio/file_identity.h"
#include "fileio/out_stream.h"

// With logging on, the source open and the log not yet opened: a source that the log's name
// reaches ends the run, and the file is left untouched.
void refuseSourceNamedAsLog();
// Once both are open, before the log is emptied or written: the same test on the open files,
// which also catches a log name that has come to reach the source meanwhile.
void refuseSourceOpenAsLog(const OutStream& log);

// An output file (the text memory file, a byte file or the symbol file), as its name reaches it
// or as it is open, is never the source or the log.
void refuseOutputOverRunFiles(const std::optional<FileId>& file, const std::string& fileName);
// Each byte file as above, HI first, and the two are never one file.
void refuseByteFilesOverRunFiles(const std::optional<FileId>& hiFile,
                                 const std::optional<FileId>& loFile, const std::string& hiName,
                                 const std::string& loName);
// The symbol file as above, and never one of this run's output files as they were when open.
void refuseSymbolFileOverRunFiles(const std::optional<FileId>& file, const std::string& fileName);

// The console is commentary: when standard output is the regular file `file`, a file the run
// has just opened, the console is dropped from here on, as if standard output were closed, and
// what it still holds is discarded. The file then holds only what the run writes to it by name.
void yieldConsoleTo(const std::optional<FileId>& file);

// One of the tests above for a single file.
using OutputFileTest = void (*)(const std::optional<FileId>& file, const std::string& fileName);

// Opens an output file for writing: the file its name reaches is tested, then the file actually
// open; only then does the console yield to it and is it emptied. False when it cannot be created
// or emptied. A refused file is closed as it was.
bool openOutputFile(OutStream& file, const std::string& fileName, OutputFileTest test);
// The same for the two byte files together: both buffers are reserved before either file is
// opened, and neither is emptied before both have passed. False when either cannot be created
// or emptied; one that was created is emptied all the same.
bool openByteFiles(OutStream& hi, OutStream& lo, const std::string& hiName,
                   const std::string& loName);
// Keeps the identity of an output file that is open and emptied (the text memory file or a byte
// file), for the symbol file to be tested against. The room for it is reserved beforehand (see
// outputFileCount).
void recordOutputFile(const OutStream& file);

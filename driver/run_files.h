// The files of one run stay apart: the source, the log, the output files and the symbol file are
// never one and the same file, by whatever name or link they are reached, and the console gives
// way to each of them.
//
// A name can come to reach another file between a look at it and its opening, so the verdict that
// counts is taken on the files actually open: each file the run writes is opened without being
// emptied, compared with the files of the run, and emptied only when it is none of them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "driver/assembly_state.h"
#include "fileio/file_identity.h"
#include "fileio/out_stream.h"

// Opens the source for reading, lets the console give way to it and records it. Allocates
// nothing. False when it cannot be opened.
bool claimSource(const char* fileName);

// A file the run is about to write, and its role.
struct FileClaim {
  OutStream& stream;
  const std::string& name;
  FileRole role;
};

// Claims the files for their roles, together. Each stream gets its buffer first, so that memory
// that runs out creates no file. Each name is looked at; then each file is opened without being
// emptied, and the console gives way to it at once, so that not even a refusal reaches it; then
// each open file is compared with every file of the run and with the earlier files of this
// claim. A file that is one of them ends the run with the refusal of the two roles, every file as
// it was (one that the run has just created stays, empty). Only then is each open file emptied
// and recorded. False when a file could not be created or emptied; the others are emptied all
// the same.
bool claimFiles(std::initializer_list<FileClaim> claims);

// When standard output is the regular file `file`, just opened by the run, the console is dropped
// from here on, as if standard output were closed, and what it still holds is discarded. The
// file then holds only what the run writes to it by name.
void yieldConsoleTo(const std::optional<FileId>& file);

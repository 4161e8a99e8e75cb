// The files of one run are never one file, by whatever name or link they are reached, and the
// console gives way to each. A name may reach another file by the time it is opened, so what is
// compared is the open file.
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

// Claims files for their roles, together: gives each stream its buffer, looks at each name, opens
// each file without emptying it and lets the console give way to it at once, then compares each
// open file with the run's files and the earlier ones of this call. A clash refuses the file with
// the message of the two roles, and every file stays as it was. Only then are the files emptied
// and recorded. False when a file could not be created or emptied; the others are emptied all the
// same.
bool claimFiles(std::initializer_list<FileClaim> claims);

// When standard output is the regular file `file`, just opened by the run, the console is dropped
// from here on, as if standard output were closed, and what it still holds is discarded. The
// file then holds only what the run writes to it by name.
void yieldConsoleTo(const std::optional<FileId>& file);

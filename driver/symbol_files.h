// Symbol files: the label and constant tables written in pass 5, and loaded by a directive.
#pragma once

#include <string>

#include "fileio/out_stream.h"

// Loads the symbols of `fileName` into the tables, warning about names already there.
void loadSymbolFile(const std::string& fileName);

// The symbol file to write, when there is one to write: its name and its stream's buffer, made
// before pass 5 creates any file, so that memory that runs out there creates no file.
struct SymbolFileOutput {
  bool wanted = false;
  std::string path;
  OutStream file;
};
SymbolFileOutput prepareSymbolFile();

// The symbol-file step of pass 5.
void writeSymbolFile(SymbolFileOutput& output);

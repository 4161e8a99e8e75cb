// Symbol files: the label and constant tables written in pass 5, and loaded by a directive.
#pragma once

#include <string>

// Loads the symbols of `fileName` into the tables, warning about names already there.
void loadSymbolFile(const std::string& fileName);

// The symbol-file step of pass 5.
void writeSymbolFile();

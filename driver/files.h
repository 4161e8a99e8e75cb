// Opening the files of a run, and reading the source and symbol files byte for byte, one
// line at a time. A name is used exactly as written; one that holds a NUL byte names no file.
#pragma once

#include <fstream>
#include <string>

// Opens `fileName` for reading; false when it cannot be opened or is a directory, which
// opens like a file but cannot be read.
bool openTextInput(std::ifstream& file, const std::string& fileName);

// The next line without its line end. A CR belongs to the line end only directly before a LF;
// a last line without a line end is still a line.
bool readTextLine(std::ifstream& file, std::string& line);

// Creates or empties `fileName` for writing; false when it cannot be created.
bool openOutput(std::ofstream& file, const std::string& fileName, std::ios::openmode mode);

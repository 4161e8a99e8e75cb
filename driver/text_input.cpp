// Reading the source and symbol files.
#include "driver/text_input.h"

#include <filesystem>

bool openTextInput(std::ifstream& file, const std::string& fileName) {
  std::error_code ignored;
  // A failed directory check counts as no directory; open() then decides alone.
  if (std::filesystem::is_directory(fileName, ignored)) return false;
  file.open(fileName, std::ios::in | std::ios::binary);
  return file.is_open();
}

bool readTextLine(std::ifstream& file, std::string& line) {
  if (!std::getline(file, line)) return false;
  // Only a line ended by a newline loses its CR; a final unterminated line keeps it.
  if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

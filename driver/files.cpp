// Opening the files of a run and reading its text files.
#include "driver/files.h"

#include <filesystem>

namespace {

// The operating system would cut such a name at the NUL and open another file.
bool namesAFile(const std::string& fileName) {
  return fileName.find('\0') == std::string::npos;
}

}  // namespace

bool openTextInput(std::ifstream& file, const std::string& fileName) {
  std::error_code ignored;
  if (!namesAFile(fileName) || std::filesystem::is_directory(fileName, ignored)) return false;
  file.open(fileName, std::ios::in | std::ios::binary);
  return file.is_open();
}

bool readTextLine(std::ifstream& file, std::string& line) {
  if (!std::getline(file, line)) return false;
  if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool openOutput(std::ofstream& file, const std::string& fileName, std::ios::openmode mode) {
  if (!namesAFile(fileName)) return false;
  file.open(fileName, mode | std::ios::out | std::ios::trunc);
  return file.is_open();
}

// The files of one run stay apart. Only regular files are compared: a device, a pipe or a
// socket holds nothing that a second writer could destroy.
#include "driver/file_conflicts.h"

#include "driver/assembly_state.h"
#include "driver/messages.h"

namespace {

std::optional<FileId> sourceFile() {
  return regularFileOf(streams.source.fd);
}

}  // namespace

std::optional<FileId> openedFile(const OutStream& out) {
  return regularFileOf(out.fd);
}

void refuseSourceNamedAsLog() {
  if (!state.logEnabled) return;
  if (sameRegularFile(regularFileAt(state.inputFileName), regularFileAt(logFileName))) {
    sourceIsLogError(state.inputFileName);
  }
}

void refuseSourceOpenAsLog() {
  if (sameRegularFile(sourceFile(), openedFile(streams.log))) sourceIsLogError(state.inputFileName);
}

void refuseOutputOverRunFiles(const std::optional<FileId>& file, const std::string& fileName) {
  if (sameRegularFile(file, sourceFile())) outputIsSourceError(fileName);
  if (sameRegularFile(file, openedFile(streams.log))) outputIsLogError(fileName);
}

void refuseByteFilesOverRunFiles(const std::optional<FileId>& hiFile,
                                 const std::optional<FileId>& loFile, const std::string& hiName,
                                 const std::string& loName) {
  refuseOutputOverRunFiles(hiFile, hiName);
  refuseOutputOverRunFiles(loFile, loName);
  if (sameRegularFile(hiFile, loFile)) byteFilesAreOneError(hiName, loName);
}

void refuseSymbolFileOverRunFiles(const std::optional<FileId>& file, const std::string& fileName) {
  refuseOutputOverRunFiles(file, fileName);
  for (const FileId& output : state.outputFiles) {
    if (sameRegularFile(file, output)) symbolFileIsOutputError(fileName);
  }
}

bool openOutputFile(OutStream& file, const std::string& fileName, OutputFileTest test) {
  test(regularFileAt(fileName), fileName);
  if (!openOutStream(file, fileName)) return false;
  test(openedFile(file), fileName);
  return emptyOutStream(file);
}

void recordOutputFile(const OutStream& file) {
  if (const std::optional<FileId> id = openedFile(file)) state.outputFiles.push_back(*id);
}

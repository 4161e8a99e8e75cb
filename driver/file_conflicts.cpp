// The files of one run stay apart. Only regular files are compared: a device, a pipe or a
// socket holds nothing that a second writer could destroy.
#include "driver/file_conflicts.h"

#include <optional>

#include "driver/assembly_state.h"
#include "driver/messages.h"
#include "driver/output_writers.h"
#include "fileio/file_identity.h"

namespace {

std::optional<FileId> sourceFile() {
  return regularFileOf(streams.source.fd);
}

std::optional<FileId> logFile() {
  return regularFileOf(streams.log.fd);
}

}  // namespace

void refuseSourceNamedAsLog() {
  if (!state.logEnabled) return;
  if (sameRegularFile(regularFileAt(state.inputFileName), regularFileAt(logFileName))) {
    sourceIsLogError(state.inputFileName);
  }
}

void refuseSourceOpenAsLog() {
  if (sameRegularFile(sourceFile(), logFile())) sourceIsLogError(state.inputFileName);
}

void refuseOutputOverRunFiles(const std::string& fileName) {
  const std::optional<FileId> file = regularFileAt(fileName);
  if (sameRegularFile(file, sourceFile())) outputIsSourceError(fileName);
  if (sameRegularFile(file, logFile())) outputIsLogError(fileName);
}

void refuseSymbolFileOverRunFiles(const std::string& fileName) {
  refuseOutputOverRunFiles(fileName);
  const std::optional<FileId> file = regularFileAt(fileName);
  for (const std::string& output : outputFileNames()) {
    if (sameRegularFile(file, regularFileAt(output))) symbolFileIsOutputError(fileName);
  }
}

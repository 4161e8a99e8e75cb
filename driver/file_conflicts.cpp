// The files of one run stay apart. Only regular files are compared: a device, a pipe or a
// socket holds nothing that a second writer could destroy.
#include "driver/file_conflicts.h"

#include "driver/assembly_state.h"
#include "driver/messages.h"

// Keeps the files of a run apart by comparing the identities of regular files, both as their names
// reach them and as they are open; a clash ends the run through the error calls. The openers test
// the named file, open it without emptying it, test the open file, let the console yield, and only
// then truncate. The two byte files are opened as a pair, so neither is emptied before both have
// passed. The kept output identities serve the later symbol-file test.
void refuseSourceNamedAsLog() {
  if (!state.logEnabled) return;
  if (sameRegularFile(streams.source.file, regularFileAt(logFileName))) {
    sourceIsLogError(state.inputFileName);
  }
}

// Uses the log's identity as opened, so a log name that comes to reach the source after the
// earlier look is still caught.
void refuseSourceOpenAsLog(const OutStream& log) {
  if (sameRegularFile(streams.source.file, log.file)) sourceIsLogError(state.inputFileName);
}

void refuseOutputOverRunFiles(const std::optional<FileId>& file, const std::string& fileName) {
  if (sameRegularFile(file, streams.source.file)) outputIsSourceError(fileName);
  if (sameRegularFile(file, streams.log.file)) outputIsLogError(fileName);
}

void refuseByteFilesOverRunFiles(const std::optional<FileId>& hiFile,
                                 const std::optional<FileId>& loFile, const std::string& hiName,
                                 const std::string& loName) {
  refuseOutputOverRunFiles(hiFile, hiName);
  refuseOutputOverRunFiles(loFile, loName);
  // Runs after both files are tested against the source and the log, so those clashes are reported
  // first.
  if (sameRegularFile(hiFile, loFile)) byteFilesAreOneError(hiName, loName);
}

void refuseSymbolFileOverRunFiles(const std::optional<FileId>& file, const std::string& fileName) {
  refuseOutputOverRunFiles(file, fileName);
  for (const FileId& output : state.outputFiles) {
    if (sameRegularFile(file, output)) symbolFileIsOutputError(fileName);
  }
}

void yieldConsoleTo(const std::optional<FileId>& file) {
  OutStream& console = streams.console;
  if (!sameRegularFile(file, console.file)) return;
  // Standard output itself stays open, so that no file the run opens later takes its number.
  console.fd = -1;
  console.file.reset();
  discardPending(console);
}

bool openOutputFile(OutStream& file, const std::string& fileName, OutputFileTest test) {
  test(regularFileAt(fileName), fileName);
  if (!openOutStream(file, fileName)) return false;
  // A second test on the open file catches a name that came to reach another file after the first
  // look.
  test(file.file, fileName);
  yieldConsoleTo(file.file);
  // Truncation comes last, so a refused file is never emptied.
  return truncateToEmpty(file);
}

bool openByteFiles(OutStream& hi, OutStream& lo, const std::string& hiName,
                   const std::string& loName) {
  refuseByteFilesOverRunFiles(regularFileAt(hiName), regularFileAt(loName), hiName, loName);
  reserveOutStream(lo);
  const bool hiOpen = openOutStream(hi, hiName);
  const bool loOpen = openOutStream(lo, loName);
  refuseByteFilesOverRunFiles(hi.file, lo.file, hiName, loName);
  yieldConsoleTo(hi.file);
  yieldConsoleTo(lo.file);
  // Each file that opened is emptied even when the other failed, because the two results are
  // computed separately.
  const bool hiCreated = hiOpen && truncateToEmpty(hi);
  const bool loCreated = loOpen && truncateToEmpty(lo);
  return hiCreated && loCreated;
}

void recordOutputFile(const OutStream& file) {
  // A stream with no identity, not a regular file, adds nothing.
  if (file.file) state.outputFiles.push_back(*file.file);
}

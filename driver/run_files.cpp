// The files of one run stay apart. Only regular files are compared: a device, a pipe or a socket
// holds nothing that a second writer could destroy.
#include "driver/run_files.h"

#include "driver/messages.h"

namespace {

std::optional<FileId>& entry(RunFiles& files, FileRole role) {
  return files[static_cast<std::size_t>(role)];
}

// Refuses `claim`, whose file already has the role `earlier`. Only the byte files are claimed
// together, HI first, so a file of the same call can only be the HI file.
[[noreturn]] void refuse(const FileClaim& claim, FileRole earlier,
                         std::initializer_list<FileClaim> claims) {
  switch (earlier) {
    case FileRole::Source:
      if (claim.role == FileRole::Log) sourceIsLogError(state.inputFileName);
      outputIsSourceError(claim.name);
    case FileRole::Log:
      outputIsLogError(claim.name);
    case FileRole::HiByteFile:
      if (claim.role == FileRole::LoByteFile) {
        byteFilesAreOneError(claims.begin()->name, claim.name);
      }
      break;
    default:
      break;
  }
  symbolFileIsOutputError(claim.name);
}

// Refuses the first claim whose file, as `fileOf` gives it, is a file of the run or of an earlier
// claim of the same call.
template <class FileOf>
void refuseClashes(std::initializer_list<FileClaim> claims, FileOf fileOf) {
  RunFiles files = state.runFiles;
  for (const FileClaim& claim : claims) {
    const std::optional<FileId> file = fileOf(claim);
    for (std::size_t role = 0; role < files.size(); ++role) {
      if (sameRegularFile(file, files[role])) refuse(claim, static_cast<FileRole>(role), claims);
    }
    entry(files, claim.role) = file;
  }
}

}  // namespace

bool claimSource(const char* fileName) {
  if (!openLineReader(streams.source, fileName)) return false;
  yieldConsoleTo(streams.source.file);
  entry(state.runFiles, FileRole::Source) = streams.source.file;
  return true;
}

bool claimFiles(std::initializer_list<FileClaim> claims) {
  for (const FileClaim& claim : claims) allocateBuffer(claim.stream);
  // A refused name always reaches a file that exists already, so this look creates nothing; it
  // gives the right message when that file cannot be opened for writing.
  refuseClashes(claims, [](const FileClaim& claim) { return regularFileAt(claim.name); });
  bool allOpen = true;
  for (const FileClaim& claim : claims) {
    allOpen = openOutStream(claim.stream, claim.name) && allOpen;
    yieldConsoleTo(claim.stream.file);
  }
  refuseClashes(claims, [](const FileClaim& claim) { return claim.stream.file; });
  bool allEmptied = allOpen;
  for (const FileClaim& claim : claims) {
    if (claim.stream.fd < 0) continue;
    if (!truncateToEmpty(claim.stream)) {
      allEmptied = false;
      continue;
    }
    entry(state.runFiles, claim.role) = claim.stream.file;
  }
  return allEmptied;
}

void yieldConsoleTo(const std::optional<FileId>& file) {
  OutStream& console = streams.console;
  if (!sameRegularFile(file, console.file)) return;
  // Standard output itself stays open, so that no file the run opens later takes its number.
  console.fd = -1;
  console.file.reset();
  discardPending(console);
}

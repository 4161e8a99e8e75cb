// Telling files apart whatever name or link reaches them, and keeping the standard descriptors'
// numbers out of the run's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

// A regular file, told by its device and inode whatever name or link reaches it. Devices, pipes
// and sockets have no identity here: they hold nothing that a second writer could destroy.
struct FileId {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const FileId&) const = default;
};

// The regular file that `fileName` names, following links; none when there is no such file.
std::optional<FileId> regularFileAt(const std::string& fileName);
// The regular file open as `fd`; none when `fd` is not open or is no regular file. A file's
// identity does not change while it is open: it is read once, when the file is opened.
std::optional<FileId> regularFileOf(int fd);
// The regular file that `info`, filled in by stat or fstat, describes; none for any other kind.
std::optional<FileId> regularFileIn(const struct stat& info);
// True when both are the same regular file.
bool sameRegularFile(const std::optional<FileId>& first, const std::optional<FileId>& second);

// Puts /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the run
// opens takes the number of a standard stream.
void occupyClosedStandardDescriptors();

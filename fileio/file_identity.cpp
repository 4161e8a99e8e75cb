// Files told apart by device and inode, and the standard descriptors kept taken.
#include "fileio/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/file_name.h"

std::optional<FileId> regularFileIn(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileId> regularFileAt(const std::string& fileName) {
  if (!namesAFile(fileName)) return std::nullopt;
  struct stat info;
  if (::stat(fileName.c_str(), &info) != 0) return std::nullopt;
  return regularFileIn(info);
}

std::optional<FileId> regularFileOf(int fd) {
  if (fd < 0) return std::nullopt;
  struct stat info;
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return regularFileIn(info);
}

bool sameRegularFile(const std::optional<FileId>& first, const std::optional<FileId>& second) {
  return first && first == second;
}

void occupyClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is `fd` itself, since the ones below it are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

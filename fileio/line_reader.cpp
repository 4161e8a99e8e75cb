// Reading text files in large blocks, cut into lines in place.
#include "fileio/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "fileio/file_name.h"

namespace {

constexpr std::size_t blockSize = 64 * 1024;

// Room for at least one more block after the unread bytes, moved to the front. The first read
// makes the buffer, so that opening a file allocates nothing. A line too long for memory is
// memory that runs out, as at any other allocation.
void makeRoom(LineReader& r) {
  // Only the first read allocates, and with a single block.
  if (!r.buffer) {
    r.buffer.reset(new char[blockSize]);
    r.capacity = blockSize;
    return;
  }
  const std::size_t unread = r.end - r.begin;
  // Compacting first reclaims consumed bytes, so the buffer grows only when unread data itself
  // fills it.
  if (r.begin > 0) {
    std::memmove(r.buffer.get(), r.buffer.get() + r.begin, unread);
    r.begin = 0;
    r.end = unread;
  }
  // It grows when less than half a block is free: at 64 KiB capacity with 40 KiB unread, 24 KiB is
  // free, so it doubles to 128 KiB.
  if (r.capacity - r.end >= blockSize / 2) return;
  const std::size_t larger = r.capacity * 2;
  std::unique_ptr<char[]> grown(new char[larger]);
  std::memcpy(grown.get(), r.buffer.get(), unread);
  r.buffer = std::move(grown);
  r.capacity = larger;
}

bool readBlock(LineReader& r) {
  makeRoom(r);
  for (;;) {
    const ssize_t n = ::read(r.fd, r.buffer.get() + r.end, r.capacity - r.end);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of file still returns true, so readTextLine can hand out an unterminated last line.
    if (n == 0) r.atEnd = true;
    r.end += static_cast<std::size_t>(n);
    return true;
  }
}

}  // namespace

LineReader::~LineReader() {
  closeLineReader(*this);
}

bool openLineReader(LineReader& reader, const char* fileName) {
  closeLineReader(reader);
  const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  reader.fd = fd;
  // The identity comes from the same fstat, taken once per open.
  reader.file = regularFileIn(info);
  reader.begin = reader.scanned = reader.end = 0;
  reader.atEnd = false;
  return true;
}

bool openLineReader(LineReader& reader, const std::string& fileName) {
  // A name holding NUL is refused, and the reader is still closed, as the other overload does
  // first.
  if (!namesAFile(fileName)) {
    closeLineReader(reader);
    return false;
  }
  return openLineReader(reader, fileName.c_str());
}

void closeLineReader(LineReader& reader) {
  if (reader.fd >= 0) ::close(reader.fd);
  reader.fd = -1;
  reader.file.reset();
  reader.buffer.reset();
  reader.capacity = 0;
}

ReadOutcome readTextLine(LineReader& r, std::string_view& line) {
  for (;;) {
    const char* const start = r.buffer.get() + r.begin;
    const std::size_t available = r.end - r.begin;
    // `scanned` counts bytes after `begin` already searched without finding LF, so after a refill
    // only the new bytes are searched.
    const void* const lf = available > r.scanned
                               ? std::memchr(start + r.scanned, '\n', available - r.scanned)
                               : nullptr;
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      r.begin += length + 1;
      r.scanned = 0;
      if (length > 0 && start[length - 1] == '\r') --length;
      // The view points into the buffer and lasts only until the next call, which may move or
      // replace it.
      line = std::string_view(start, length);
      return ReadOutcome::Line;
    }
    r.scanned = available;
    if (r.atEnd) {
      if (available == 0) return ReadOutcome::End;
      // An unterminated last line keeps any trailing CR.
      line = std::string_view(start, available);
      r.begin = r.end;
      r.scanned = 0;
      return ReadOutcome::Line;
    }
    if (!readBlock(r)) return ReadOutcome::Failed;
  }
}

// Buffered writing to a file descriptor.
#include "fileio/out_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "fileio/file_name.h"

namespace {

// Large enough that an output file goes out in few writes, small enough to stay cheap.
constexpr std::size_t bufferSize = 64 * 1024;

// Writes until every byte is out or the stream has failed, resuming after short writes: for 10
// bytes where the first write takes 4, the next write gets the remaining 6. EINTR retries, while
// another error or a zero result sets `failed`. Once `failed` is set, later calls write nothing.
void writeAll(OutStream& out, std::string_view bytes) {
  while (!bytes.empty() && !out.failed) {
    const ssize_t n = out.writeCall(out.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      out.failed = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Closes the file; false when the close failed. A close interrupted by a signal has closed the
// descriptor all the same (Linux): that is no failed write.
bool closeFile(OutStream& out) {
  bool ok = true;
  if (out.fd >= 0 && ::close(out.fd) != 0 && errno != EINTR) ok = false;
  // The descriptor is marked closed whatever close returned, so a later closeFile, such as the
  // destructor's after closeOutStream, closes nothing twice.
  out.fd = -1;
  out.file.reset();
  return ok;
}

// Fill characters go before the digits, and longer digits are never cut: "1f" at width 4 with fill
// '0' gives "001f".
void putFilled(OutStream& out, std::string_view digits, int width) {
  for (int i = static_cast<int>(digits.size()); i < width; ++i) put(out, out.fill);
  put(out, digits);
}

}  // namespace

OutStream::OutStream(OutStream&& other) noexcept {
  *this = std::move(other);
}

OutStream& OutStream::operator=(OutStream&& other) noexcept {
  if (this == &other) return *this;
  // Bytes still waiting in this stream's buffer are dropped, as in the destructor; `other` ends
  // with fd -1, so what it is given later is dropped.
  closeFile(*this);
  fd = std::exchange(other.fd, -1);
  file = std::exchange(other.file, std::nullopt);
  fill = other.fill;
  failed = other.failed;
  buffer = std::move(other.buffer);
  room = std::exchange(other.room, 0);
  used = std::exchange(other.used, 0);
  writeCall = other.writeCall;
  openCall = other.openCall;
  return *this;
}

OutStream::~OutStream() {
  closeFile(*this);
}

int openForWriting(const char* fileName) {
  return ::open(fileName, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

void allocateBuffer(OutStream& out) {
  // A stream that already has a buffer keeps it along with its waiting bytes.
  if (out.buffer) return;
  out.buffer.reset(new char[bufferSize]);
  out.room = bufferSize;
}

bool openOutStream(OutStream& out, const std::string& fileName) {
  // Resetting here keeps an earlier failure or line of a reused stream out of this file.
  out.failed = false;
  out.used = 0;
  allocateBuffer(out);
  if (!namesAFile(fileName)) return false;
  out.fd = out.openCall(fileName.c_str());
  if (out.fd < 0) return false;
  struct stat info;
  if (::fstat(out.fd, &info) != 0) {
    closeFile(out);
    return false;
  }
  out.file = regularFileIn(info);
  return true;
}

bool truncateToEmpty(OutStream& out) {
  if (out.fd < 0 || !out.file) return true;
  // Interrupted cuts are retried; any other error reports failure.
  while (::ftruncate(out.fd, 0) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void flush(OutStream& out) {
  if (out.fd >= 0) writeAll(out, std::string_view(out.buffer.get(), out.used));
  // `used` is reset even after a failed or skipped write, so those bytes are never sent again.
  out.used = 0;
}

void discardPending(OutStream& out) {
  out.used = 0;
}

void put(OutStream& out, std::string_view text) {
  if (text.empty()) return;
  // With room 65536 and used 65530, a 10-byte text first flushes, then is copied to the buffer's
  // start.
  if (out.used + text.size() > out.room) {
    flush(out);
    // A text larger than the buffer goes out as it is, without a copy; so does every text of a
    // stream without a buffer.
    if (text.size() > out.room) {
      if (out.fd >= 0) writeAll(out, text);
      return;
    }
  }
  std::memcpy(out.buffer.get() + out.used, text.data(), text.size());
  out.used += text.size();
}

void put(OutStream& out, char c) {
  put(out, std::string_view(&c, 1));
}

void putDecimal(OutStream& out, std::int64_t value) {
  // 24 bytes hold any int64 in decimal, sign included, so to_chars cannot run out of room; 8 hold
  // any uint32 in hex.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  put(out, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void putHex(OutStream& out, std::uint32_t value, int width) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  putFilled(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

void putPadded(OutStream& out, std::int64_t value, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  putFilled(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

void endLine(OutStream& out) {
  put(out, '\n');
  flush(out);
}

bool closeOutStream(OutStream& out) {
  flush(out);
  // The result covers every write since the stream opened, not only this last flush.
  const bool wroteAll = !out.failed;
  return closeFile(out) && wroteAll;
}

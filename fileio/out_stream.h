// A file written through a buffer of its own: the console, the log and the output files. A
// line end of the console or the log flushes (endLine); the output files are flushed only when
// their buffer fills and when they are closed. Writing never allocates: the buffer is a block of
// fixed room made once, before the stream's first line, and a stream without one writes each
// text straight to its file, so that a run whose memory has run out can still say so.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_identity.h"

// Opens `fileName` for writing, creating it when there is none, and leaves what it holds.
int openForWriting(const char* fileName);

struct OutStream {
  // The write call the stream makes: ::write, or a test's stand-in that writes short, is
  // interrupted or keeps what it is given.
  using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);
  // The open call the stream makes: openForWriting, or a test's stand-in that changes what the
  // name reaches just before it opens.
  using OpenCall = int (*)(const char* fileName);

  OutStream() = default;
  explicit OutStream(int descriptor) : fd(descriptor) {}
  OutStream(const OutStream&) = delete;
  OutStream& operator=(const OutStream&) = delete;
  // The file, its buffer and its settings pass over; `other` is left closed.
  OutStream(OutStream&& other) noexcept;
  OutStream& operator=(OutStream&& other) noexcept;
  // Closes the file without flushing: an error exit abandons what an unfinished file holds.
  ~OutStream();

  int fd = -1;  // -1: not open, and everything written is dropped
  // The regular file open as `fd`, read when it was opened; none for a device, a pipe, a socket
  // or a stream that is not open.
  std::optional<FileId> file;
  char fill = ' ';  // fills the hexadecimal fields written to this stream
  bool failed = false;
  std::unique_ptr<char[]> buffer;  // `room` bytes, of which the first `used` wait for the file
  std::size_t room = 0;
  std::size_t used = 0;
  WriteCall writeCall = ::write;
  OpenCall openCall = openForWriting;
};

// Gives the stream its buffer when it has none, so that it writes in large blocks.
void allocateBuffer(OutStream& out);
// Opens `fileName` through the stream's open call, keeping what the file holds, so that the
// caller can compare it before emptying it. The buffer comes first: memory that runs out creates
// no file. False when the file cannot be opened or created; a name with a NUL byte names none.
bool openOutStream(OutStream& out, const std::string& fileName);
// Cuts the open file to length zero before anything is written, so that a run stopped halfway
// leaves a file visibly short, never one of full length that mixes two runs. A device, a pipe or
// a socket holds nothing to cut and is left as it is; so is a stream that is not open. False
// only when a regular file could not be cut.
bool truncateToEmpty(OutStream& out);

void put(OutStream& out, std::string_view text);
void put(OutStream& out, char c);
void putDecimal(OutStream& out, std::int64_t value);
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void put(OutStream& out, T value) {
  putDecimal(out, static_cast<std::int64_t>(value));
}
// `value` in lower-case hexadecimal, at least `width` wide, filled with the stream's fill.
void putHex(OutStream& out, std::uint32_t value, int width);
// `value` in decimal, at least `width` wide, filled with the stream's fill.
void putPadded(OutStream& out, std::int64_t value, int width);

// A line end, then everything waiting goes to the file.
void endLine(OutStream& out);
void flush(OutStream& out);
// Drops what has not yet gone to the file: a line still being built.
void discardPending(OutStream& out);

// Flushes and closes; false when any write or the close failed.
bool closeOutStream(OutStream& out);

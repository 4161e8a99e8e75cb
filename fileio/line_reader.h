// Reading a text file byte for byte, one line at a time. A name is used exactly as written; one
// that holds a NUL byte names no file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_identity.h"

// A text file read in large blocks and cut into lines in place.
struct LineReader {
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  int fd = -1;
  // The regular file open as `fd`, read when it was opened; none for a device or a pipe.
  std::optional<FileId> file;
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::size_t begin = 0;    // the first byte not yet handed out
  std::size_t scanned = 0;  // bytes from `begin` known to hold no line feed
  std::size_t end = 0;      // the end of the bytes read
  bool atEnd = false;
};

// Opens `fileName` for reading; false when it cannot be opened or is a directory, which opens
// like a file but cannot be read. Nothing is allocated: the buffer is made by the first read.
bool openLineReader(LineReader& reader, const char* fileName);
// The same for a name that may hold a NUL byte, which names no file.
bool openLineReader(LineReader& reader, const std::string& fileName);
void closeLineReader(LineReader& reader);

enum class ReadOutcome { Line, End, Failed };

// The next line without its line end, valid until the next read. A CR belongs to the line end
// only directly before a LF; a last line without a line end is still a line. Failed: the file
// could not be read. Memory that runs out for a long line goes to the allocator's new-handler
// (or throws std::bad_alloc without one), as at any allocation.
ReadOutcome readTextLine(LineReader& reader, std::string_view& line);

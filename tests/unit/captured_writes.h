// A stand-in for the write call of an output stream: it keeps what it is given, so that a test
// reads what a stream wrote without any file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "fileio/out_stream.h"

// Everything written through `keepWrite` since the last clear.
inline std::string& capturedWrites() {
  static std::string bytes;
  return bytes;
}

inline ssize_t keepWrite(int, const void* bytes, std::size_t count) {
  capturedWrites().append(static_cast<const char*>(bytes), count);
  return static_cast<ssize_t>(count);
}

// Points `stream` at the stand-in for as long as it lives, starting from nothing captured.
class CapturedWrites {
 public:
  explicit CapturedWrites(OutStream& stream) : stream_(stream), saved_(stream.writeCall) {
    capturedWrites().clear();
    stream_.writeCall = keepWrite;
  }
  ~CapturedWrites() { stream_.writeCall = saved_; }
  CapturedWrites(const CapturedWrites&) = delete;
  CapturedWrites& operator=(const CapturedWrites&) = delete;

  const std::string& text() const { return capturedWrites(); }

 private:
  OutStream& stream_;
  OutStream::WriteCall saved_;
};

// The buffered writer through its seam: short writes and interrupted writes lose nothing, a
// failed write is remembered until the close reports it, and only a line end or a full buffer
// makes a write.
#include "fileio/out_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "captured_writes.h"

namespace {

// How the stand-in write call answers: at most `most` bytes per call, and the calls numbered
// in `interrupted` fail with EINTR, those from `failFrom` on with ENOSPC (or return 0 when
// `zeroWhenFailing`).
struct Behaviour {
  std::size_t most = 1 << 30;
  std::vector<int> interrupted;
  int failFrom = 1 << 30;
  bool zeroWhenFailing = false;
};

Behaviour behaviour;
int calls = 0;

ssize_t unreliableWrite(int fd, const void* bytes, std::size_t count) {
  const int call = calls++;
  for (int i : behaviour.interrupted) {
    if (i == call) {
      errno = EINTR;
      return -1;
    }
  }
  if (call >= behaviour.failFrom) {
    if (behaviour.zeroWhenFailing) return 0;
    errno = ENOSPC;
    return -1;
  }
  return keepWrite(fd, bytes, count < behaviour.most ? count : behaviour.most);
}

// A stream that seems open (its descriptor is never closed: the test ends it with `fd = -1`).
class OutStreamTest : public ::testing::Test {
 protected:
  OutStream out;
  void SetUp() override {
    behaviour = {};
    calls = 0;
    capturedWrites().clear();
    out.fd = 1000;
    out.failed = false;
    discardPending(out);
    allocateBuffer(out);
    out.writeCall = unreliableWrite;
  }
  void TearDown() override { out.fd = -1; }
};

TEST_F(OutStreamTest, ShortAndInterruptedWritesLoseNothing) {
  const struct {
    std::size_t most;
    std::vector<int> interrupted;
  } rows[] = {{1, {}}, {3, {0, 2, 3, 9}}, {1 << 30, {0}}, {7, {1, 2, 3, 4, 5}}};
  for (const auto& row : rows) {
    SCOPED_TRACE("at most " + std::to_string(row.most) + " bytes per call");
    SetUp();
    behaviour.most = row.most;
    behaviour.interrupted = row.interrupted;
    std::string expected;
    for (int i = 0; i < 20; ++i) {
      const std::string text = "line " + std::to_string(i);
      put(out, text);
      endLine(out);
      expected += text + "\n";
    }
    EXPECT_EQ(capturedWrites(), expected);
    EXPECT_FALSE(out.failed);
  }
}

TEST_F(OutStreamTest, OnlyALineEndOrAFullBufferWrites) {
  put(out, "no line end yet");
  EXPECT_EQ(calls, 0);
  endLine(out);
  EXPECT_EQ(capturedWrites(), "no line end yet\n");
  EXPECT_EQ(calls, 1);

  // Bytes that fill the buffer go out a buffer at a time; a text larger than the buffer goes
  // out whole, after what was pending.
  const std::string big(200 * 1024, 'x');
  capturedWrites().clear();
  put(out, "a");
  put(out, big);
  EXPECT_EQ(capturedWrites(), "a" + big);
  const std::string pieces(1000, 'y');
  capturedWrites().clear();
  for (int i = 0; i < 100; ++i) put(out, pieces);
  EXPECT_EQ(capturedWrites().size() % 1000, 0u);
  EXPECT_LT(capturedWrites().size(), 100'000u);
  flush(out);
  EXPECT_EQ(capturedWrites(), std::string(100'000, 'y'));
}

// A stream without a buffer (memory ran out first) still writes everything, in order, each
// text straight to its file: writing allocates nothing.
TEST(OutStreamWithoutBuffer, WritesEachTextStraightAndNeverGetsABuffer) {
  OutStream out(1000);
  CapturedWrites writes(out);
  const std::string line(100, 'x');
  put(out, "ab");
  put(out, line);
  put(out, "cd");
  endLine(out);
  out.fill = '0';
  putHex(out, 0x1F, 40);
  endLine(out);
  EXPECT_EQ(writes.text(), "ab" + line + "cd\n" + std::string(38, '0') + "1f\n");
  EXPECT_EQ(out.buffer, nullptr);
  EXPECT_EQ(out.room, 0u);
  out.fd = -1;
}

TEST_F(OutStreamTest, AFailedWriteIsRememberedAndLaterWritesAreDropped) {
  for (bool zero : {false, true}) {
    SCOPED_TRACE(zero ? "a write of nothing" : "ENOSPC");
    SetUp();
    behaviour.most = 4;
    behaviour.failFrom = 2;
    behaviour.zeroWhenFailing = zero;
    put(out, "0123456789");
    endLine(out);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(capturedWrites(), "01234567");
    put(out, "later");
    endLine(out);
    EXPECT_EQ(capturedWrites(), "01234567");
    EXPECT_EQ(calls, 3);
  }
}

TEST_F(OutStreamTest, NumbersTakeTheStreamsFill) {
  out.fill = ' ';
  putHex(out, 0x1F0, 4);
  put(out, '|');
  out.fill = '0';
  putHex(out, 0x1F0, 4);
  put(out, '|');
  putHex(out, 0xFFFFFFFB, 4);
  put(out, '|');
  putPadded(out, 8192, 5);
  put(out, '|');
  putDecimal(out, -5);
  put(out, '|');
  put(out, 2147483648LL);
  endLine(out);
  EXPECT_EQ(capturedWrites(), " 1f0|01f0|fffffffb|08192|-5|2147483648\n");
}

// Opening keeps what the file holds, so that a file found to be another file of the run can be
// closed as it was; emptying it before the first write means that a run stopped while writing
// leaves a short file, never the old one's tail behind new words.
TEST(OutStreamOpen, KeepsAnExistingFileUntilItIsEmptied) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vxas_out_stream_" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary) << std::string(100'000, '#');
  OutStream out;
  ASSERT_TRUE(openOutStream(out, path.string()));
  EXPECT_EQ(out.file, regularFileAt(path.string()));
  EXPECT_EQ(std::filesystem::file_size(path), 100'000u);
  ASSERT_TRUE(truncateToEmpty(out));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  put(out, "new");
  EXPECT_TRUE(closeOutStream(out));
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
  std::filesystem::remove(path);
}

// A device holds nothing to cut: it is written as it is, and that is no failure.
TEST(OutStreamOpen, EmptyingADeviceLeavesItAsItIs) {
  OutStream out;
  ASSERT_TRUE(openOutStream(out, "/dev/null"));
  EXPECT_FALSE(out.file);
  EXPECT_TRUE(truncateToEmpty(out));
  put(out, "dropped");
  EXPECT_TRUE(closeOutStream(out));
}

TEST(OutStreamOpen, ANameWithANulByteNamesNoFile) {
  OutStream out;
  EXPECT_FALSE(openOutStream(out, std::string("vxas_out\0x", 10)));
  EXPECT_EQ(out.fd, -1);
}

}  // namespace

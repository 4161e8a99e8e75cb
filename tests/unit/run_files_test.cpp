// Claiming the files of a run: a name can come to reach another file between the look at it and
// its opening (a second process renaming links, say). The verdict is taken on the file actually
// open, a refused file is closed as it was, and the console has given way to it before the
// refusal is written. The second process is played by the stream's open call, so nothing races.
#include "driver/run_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "captured_writes.h"
#include "driver/messages.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Where the open call makes the name point just before it opens.
fs::path swapTarget;

int swapThenOpen(const char* fileName) {
  const fs::path link = std::string(fileName) + ".new";
  fs::create_symlink(swapTarget, link);
  fs::rename(link, fileName);
  return openForWriting(fileName);
}

class RunFilesClaim : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAssemblyState();
    dir = fs::temp_directory_path() / ("vxas_run_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directory(dir);
  }
  void TearDown() override {
    if (consoleFile >= 0) ::close(consoleFile);
    resetAssemblyState();
    fs::remove_all(dir);
  }

  // Runs the claim and gives the status of the error exit that ends it, or 0 when none does.
  template <class Claim>
  static int statusOf(Claim claim) {
    try {
      claim();
    } catch (const AssemblyStop& stop) {
      return stop.status;
    }
    return 0;
  }

  fs::path dir;
  int consoleFile = -1;  // standard output's stand-in, when a test has one
};

TEST_F(RunFilesClaim, TheFileActuallyOpenDecidesAndARefusedFileStaysAsItWas) {
  const fs::path source = dir / "p.vxs";
  const fs::path earlier = dir / "earlier.rom";
  const std::string name = (dir / "o.rom").string();
  writeFile(source, "\tnop\n");
  writeFile(earlier, "an earlier output\n");
  fs::create_symlink(earlier, name);
  ASSERT_TRUE(claimSource(source.c_str()));
  swapTarget = source;
  const CapturedWrites console(streams.console);

  OutStream file;
  file.openCall = swapThenOpen;
  EXPECT_EQ(statusOf([&] { claimFiles({{file, name, FileRole::TextMemoryFile}}); }), 1);
  EXPECT_EQ(console.text(), "Write error: Output file \"" + name + "\" is the source file!\n");
  EXPECT_EQ(readFile(source), "\tnop\n");
  EXPECT_EQ(readFile(earlier), "an earlier output\n");
}

// Standard output is appended to the HI file; the LO name comes to reach the HI file as it is
// opened. The console gave way to the HI file when it was opened, so the refusal does not reach
// it, and neither file is emptied.
TEST_F(RunFilesClaim, ByteFilesRefusedOnceOpenKeepTheRefusalOffTheConsoleFile) {
  const std::string hiName = (dir / "HI_x").string();
  const std::string loName = (dir / "LO_x").string();
  writeFile(hiName, "console lines of before\n");
  writeFile(loName, "an old LO file\n");
  consoleFile = ::open(hiName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(consoleFile, 0);
  streams.console.fd = consoleFile;
  streams.console.file = regularFileOf(streams.console.fd);
  allocateBuffer(streams.console);
  swapTarget = hiName;

  OutStream hi;
  OutStream lo;
  lo.openCall = swapThenOpen;
  EXPECT_EQ(statusOf([&] {
              claimFiles({{hi, hiName, FileRole::HiByteFile}, {lo, loName, FileRole::LoByteFile}});
            }),
            1);
  EXPECT_EQ(readFile(hiName), "console lines of before\n");
  EXPECT_EQ(streams.console.fd, -1);
}

TEST_F(RunFilesClaim, FilesThatPassAreEmptiedAndRecordedAndLaterClaimsMeetThem) {
  const std::string name = (dir / "o.rom").string();
  const std::string symbols = (dir / "o.sym").string();
  writeFile(name, "an earlier output\n");
  {
    OutStream file;
    ASSERT_TRUE(claimFiles({{file, name, FileRole::TextMemoryFile}}));
    EXPECT_EQ(fs::file_size(name), 0u);
  }
  // The symbol file's name comes to reach the output file, closed by now, as it is opened.
  writeFile(symbols, "an old symbol file\n");
  swapTarget = name;
  OutStream symbolFile;
  symbolFile.openCall = swapThenOpen;
  const CapturedWrites console(streams.console);
  EXPECT_EQ(statusOf([&] { claimFiles({{symbolFile, symbols, FileRole::SymbolFile}}); }), 1);
  EXPECT_EQ(console.text(), "Write error: Symbol file \"" + symbols + "\" is an output file!\n");
}

TEST_F(RunFilesClaim, ANameThatCannotBeCreatedIsNoFile) {
  OutStream file;
  const std::string name = (dir / "missing" / "o.rom").string();
  EXPECT_FALSE(claimFiles({{file, name, FileRole::TextMemoryFile}}));
  EXPECT_EQ(file.fd, -1);
}

}  // namespace

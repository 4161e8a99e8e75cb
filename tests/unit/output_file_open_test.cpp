// Opening an output file of the run: a name can come to reach another file between the look at
// it and its opening (a second process renaming links, say). The verdict is taken on the file
// actually open, and a refused file is closed as it was. The second process is played by the
// test itself, in order, so nothing races.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/file_conflicts.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the error exit.
struct Refused {};

// What the test is handed, call by call, and where the swap puts the name.
std::vector<std::optional<FileId>> handed;
fs::path swapTarget;

// The look at the name passes; right after it, the name is made to reach `swapTarget`. The open
// file is refused when it is that file, as the source would be.
void passNameThenRefuseSwapped(const std::optional<FileId>& file, const std::string& fileName) {
  handed.push_back(file);
  if (handed.size() == 1) {
    const fs::path link = fileName + ".new";
    fs::create_symlink(swapTarget, link);
    fs::rename(link, fileName);
    return;
  }
  if (sameRegularFile(file, regularFileAt(swapTarget.string()))) throw Refused{};
}

void passAll(const std::optional<FileId>&, const std::string&) {}

class OutputFileOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vxas_output_open_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directory(dir);
    handed.clear();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(OutputFileOpen, TheFileActuallyOpenDecidesAndARefusedFileStaysAsItWas) {
  const fs::path source = dir / "p.vxs";
  const fs::path earlier = dir / "earlier.rom";
  const fs::path name = dir / "o.rom";
  writeFile(source, "\tnop\n");
  writeFile(earlier, "an earlier output\n");
  fs::create_symlink(earlier, name);
  swapTarget = source;

  OutStream file;
  EXPECT_THROW(openOutputFile(file, name.string(), passNameThenRefuseSwapped), Refused);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0], regularFileAt(earlier.string()));
  EXPECT_EQ(handed[1], regularFileAt(source.string()));
  EXPECT_EQ(readFile(source), "\tnop\n");
  EXPECT_EQ(readFile(earlier), "an earlier output\n");
}

TEST_F(OutputFileOpen, AFileThatPassesIsEmptied) {
  const fs::path name = dir / "o.rom";
  writeFile(name, "an earlier output\n");
  OutStream file;
  ASSERT_TRUE(openOutputFile(file, name.string(), passAll));
  EXPECT_EQ(fs::file_size(name), 0u);
}

TEST_F(OutputFileOpen, ANameThatCannotBeCreatedIsNoFile) {
  OutStream file;
  EXPECT_FALSE(openOutputFile(file, (dir / "missing" / "o.rom").string(), passAll));
  EXPECT_EQ(file.fd, -1);
}

}  // namespace

// Line numbers and line counts past 2,147,483,647: a source that long is counted on and named
// by its true line numbers, never by wrapped negative ones. No 2 GB source is needed: the
// counter is set just below the edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "captured_writes.h"
#include "driver/assembly_state.h"
#include "driver/directives.h"
#include "driver/line_messages.h"
#include "driver/messages.h"
#include "driver/output_writers.h"
#include "driver/pass1.h"
#include "shown_text.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t past31Bits = std::int64_t{1} << 31;

fs::path scratch(const std::string& what) {
  return fs::temp_directory_path() / ("vxas_line_count_" + std::to_string(::getpid()) + "_" + what);
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What `step` prints on the console; an error exit ends the step, not the test.
std::string consoleOf(const std::function<void()>& step) {
  const CapturedWrites console(streams.console);
  try {
    step();
  } catch (const AssemblyStop&) {
  }
  return console.text();
}

class LineCountTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAssemblyState(); }
  void TearDown() override { resetAssemblyState(); }
};

TEST_F(LineCountTest, TheCounterGoesOnPast31Bits) {
  state.lineNumber = past31Bits - 1;
  endOfLine();
  EXPECT_EQ(state.lineNumber, past31Bits);
  endOfLine();
  EXPECT_EQ(state.lineNumber, past31Bits + 1);
}

TEST_F(LineCountTest, MessagesNameTheWholeLineNumber) {
  state.lineNumber = past31Bits;
  const std::string end = consoleOf([] { handleDirective("end"); });
  EXPECT_EQ(end, "Stopped assembling at line 2147483648.\n") << shown(end);
  const std::string error = consoleOf([] { lineError(noAddress); });
  EXPECT_EQ(error, "L2147483648\tERROR: Unspecified address\n") << shown(error);
}

TEST_F(LineCountTest, TheSummaryCountsEveryLineRead) {
  const fs::path output = scratch("out.rom");
  state.outputFileName = output.string();
  state.highestAddress = state.startAddress;
  const std::string console = consoleOf([] { runPass5(past31Bits + 2); });
  EXPECT_NE(console.find("\nAssembled file was 2147483650 lines\n"), std::string::npos)
      << shown(console);
  EXPECT_EQ(readFile(output), "M2000=0000\n");
  fs::remove(output);
}

}  // namespace

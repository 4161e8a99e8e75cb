// The count check at the start of pass 2: constant reference names and addresses that differ
// in number end the run. Pass 1 always appends them in pairs, so no source reaches this error;
// the test builds the unequal lists by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "captured_writes.h"
#include "driver/assembly_state.h"
#include "driver/messages.h"
#include "driver/resolution.h"
#include "shown_text.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ConstantCountCheck, UnequalListsEndTheRunWithBothMessages) {
  resetAssemblyState();
  state.labels.append("AssembleAddress", 0x2000, 1);
  state.constants.append("AssembleAddress", 0x2000, 1);
  state.constants.append("size", 5, 0);
  state.constantTokens.names = {"size", "size"};
  state.constantTokens.addresses = {0x2001};

  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vxas_count_check_" + std::to_string(::getpid()));
  const std::filesystem::path logPath = scratch.string() + ".log";
  state.logEnabled = true;
  ASSERT_TRUE(openOutStream(streams.log, logPath.string()));
  const CapturedWrites console(streams.console);

  int status = 0;
  try {
    resolveConstantReferences();
  } catch (const AssemblyStop& stop) {
    status = stop.status;
  }

  EXPECT_EQ(status, 1);
  EXPECT_EQ(streams.log.fd, -1);
  const std::string consoleText = console.text();
  const std::string wantConsole =
      "Starting parse part 2 of 5...\n"
      "ERROR: Number of constant name tokens is different from constant address tokens!\n";
  EXPECT_EQ(consoleText, wantConsole) << shown(consoleText);
  const std::string wantLog =
      "Pass 2/5\n"
      "Constant name tokens 2 is different from constant address tokens 1\n";
  const std::string log = readFile(logPath);
  EXPECT_EQ(log, wantLog) << shown(log);
  // Nothing was resolved: the word the lone address names is untouched.
  EXPECT_EQ(state.memoryImage[0x2001], 0);

  std::filesystem::remove(logPath);
  resetAssemblyState();
}

}  // namespace

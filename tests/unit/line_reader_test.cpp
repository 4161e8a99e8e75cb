// The line reader: lines cut at LF, a CR only before LF part of the line end, at every block
// edge and for lines longer than a block, every byte kept.
#include "fileio/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shown_text.h"

using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

// The long-line cases are sized from this value, to put a line end just before, on, or just after
// a multiple of it.
constexpr std::size_t block = 64 * 1024;

struct ReadCase {
  std::string what;
  std::string content;
  std::vector<std::string> lines;
};

// Every call in one process writes the same path. Each case overwrites the previous file and
// removes it before the next.
fs::path writeScratch(const std::string& content) {
  const fs::path path =
      fs::temp_directory_path() / ("vxas_line_reader_" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Reads until the outcome is no longer `Line`, then requires `End` rather than a failure. Each
// view is copied into a string at once.
std::vector<std::string> readAll(const fs::path& path) {
  LineReader reader;
  EXPECT_TRUE(openLineReader(reader, path.string()));
  std::vector<std::string> lines;
  std::string_view line;
  ReadOutcome outcome;
  while ((outcome = readTextLine(reader, line)) == ReadOutcome::Line) lines.emplace_back(line);
  EXPECT_EQ(outcome, ReadOutcome::End);
  return lines;
}

std::string longLine(std::size_t length, char c) {
  return std::string(length, c);
}

// A CR is dropped only directly before LF; any other CR stays in the line. A last line without LF
// is still returned, and an empty file gives no lines at all.
TEST(LineReader, CutsLinesAsTheSourceLanguageReadsThem) {
  const ReadCase cases[] = {
      {"empty file", "", {}},
      {"one line end", "\n", {""}},
      {"empty lines", "\n\n", {"", ""}},
      {"last line without a line end", "a\nb", {"a", "b"}},
      {"last line with one", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR elsewhere is a character", "a\rb\n\r\rc\r", {"a\rb", "\r\rc\r"}},
      {"only the CR before LF goes", "a\r\r\n", {"a\r"}},
      {"NUL and high bytes", "a\0b\n\xFF\x80\n"s, {"a\0b"s, "\xFF\x80"}},
      {"CR LF split across the block edge",
       longLine(block - 1, 'a') + "\r\nb",
       {longLine(block - 1, 'a'), "b"}},
      {"LF as the block's last byte",
       longLine(block - 1, 'a') + "\nb",
       {longLine(block - 1, 'a'), "b"}},
      {"LF as the next block's first byte",
       longLine(block, 'a') + "\nb",
       {longLine(block, 'a'), "b"}},
      {"a line longer than a block",
       longLine(3 * block + 7, 'z') + "\r\nq\n",
       {longLine(3 * block + 7, 'z'), "q"}},
      {"long last line without a line end",
       "x\n" + longLine(2 * block + 1, 'y'),
       {"x", longLine(2 * block + 1, 'y')}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = writeScratch(c.content);
    const std::vector<std::string> lines = readAll(path);
    // ASSERT on the count first, so the loop below never indexes past either vector.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Only the first 40 characters are shown, so a failing line of several blocks does not flood
      // the output.
      EXPECT_EQ(lines[i], c.lines[i]) << "line " << i << ": " << shown(lines[i].substr(0, 40));
    }
    fs::remove(path);
  }
}

TEST(LineReader, ManyShortLinesAcrossBlocks) {
  std::string content;
  std::vector<std::string> expected;
  // Line lengths vary with `i % 7`, and every third line ends in CR LF. Line ends therefore land
  // at many offsets relative to the block edges.
  for (int i = 0; content.size() < 3 * block; ++i) {
    expected.push_back("line " + std::to_string(i) + std::string(i % 7, '.'));
    content += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  const fs::path path = writeScratch(content);
  EXPECT_EQ(readAll(path), expected);
  fs::remove(path);
}

TEST(LineReader, WhatCannotBeOpenedAsAFile) {
  LineReader reader;
  EXPECT_FALSE(openLineReader(reader, fs::temp_directory_path().string()));  // a directory
  EXPECT_FALSE(openLineReader(reader, "/nonexistent/vxas/source"));
  const fs::path path = writeScratch("x\n");
  // The string keeps the NUL and the bytes after it, so this name differs from the file's. It must
  // be refused, while the same path without the suffix opens on the next line.
  EXPECT_FALSE(openLineReader(reader, path.string() + "\0suffix"s));  // cut at the NUL
  EXPECT_TRUE(openLineReader(reader, path.string()));
  fs::remove(path);
}

}  // namespace

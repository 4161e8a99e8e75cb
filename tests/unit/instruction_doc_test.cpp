// The instruction set table of docs/instructions.md against the assembler's own table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "encoding/instruction_table.h"

namespace {

struct DocRow {
  std::string mnemonic;
  int opcode;
  bool takesOperand;
  int lineNumber;
};

// Every line that begins "| 0x" is a row and must have the form | 0xHH | `name` | yes/no |.
std::vector<DocRow> readDocRows(const std::string& path) {
  std::ifstream file(path);
  // EXPECT rather than ASSERT: a file that cannot be opened yields no rows, so the size check in
  // the test also fails.
  EXPECT_TRUE(file.is_open()) << "cannot open " << path;
  // `regex_match` must cover the whole line. Lower-case hex digits, trailing blanks or an
  // upper-case mnemonic make the line a failure, not a row.
  const std::regex rowForm(R"(\| 0x([0-9A-F]{2}) \| `([a-z0-9]+)` \| (yes|no) \|)");
  std::vector<DocRow> rows;
  std::string line;
  for (int n = 1; std::getline(file, line); ++n) {
    if (!line.starts_with("| 0x")) continue;
    std::smatch m;
    if (!std::regex_match(line, m, rowForm)) {
      ADD_FAILURE() << path << ':' << n << ": not a table row: " << line;
      continue;
    }
    // The captures are 1 for the opcode, read base 16, 2 for the mnemonic and 3 for yes/no. `n` is
    // kept so a message can name the file line.
    rows.push_back({m[2], std::stoi(m[1], nullptr, 16), m[3] == "yes", n});
  }
  return rows;
}

// Builds the exact line the regex accepts, to show what a wrong row should read. Opcode 0x3B with
// "jmp" gives "| 0x3B | `jmp` | yes |".
std::string docRowFor(const Instruction& row) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "| 0x";
  text += digits[row.opcode >> 4];
  text += digits[row.opcode & 0xF];
  text += " | `" + std::string(row.mnemonic) + "` | " + (row.takesOperand ? "yes" : "no") + " |";
  return text;
}

}  // namespace

TEST(InstructionDoc, ListsEveryInstructionInTableOrder) {
  const std::string path = std::string(VXAS_SOURCE_DIR) + "/docs/instructions.md";
  const std::vector<DocRow> doc = readDocRows(path);
  const auto table = instructionTable();
  EXPECT_EQ(doc.size(), table.size()) << "rows in " << path;
  // Rows are compared by position, so a row out of order fails even if its contents are right.
  // Only the overlap is compared; the loops below report the leftovers.
  for (std::size_t i = 0; i < std::min(doc.size(), table.size()); ++i) {
    const Instruction& want = table[i];
    const DocRow& got = doc[i];
    EXPECT_TRUE(got.mnemonic == want.mnemonic && got.opcode == want.opcode &&
                got.takesOperand == want.takesOperand)
        << path << ':' << got.lineNumber << " should read: " << docRowFor(want);
  }
  for (std::size_t i = doc.size(); i < table.size(); ++i)
    ADD_FAILURE() << "missing row: " << docRowFor(table[i]);
  for (std::size_t i = table.size(); i < doc.size(); ++i)
    ADD_FAILURE() << path << ':' << doc[i].lineNumber << ": row beyond the table";
}

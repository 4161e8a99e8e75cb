// The Vexa instruction set table.
#include "encoding/instruction_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The instruction set by opcode, sixteen opcodes to a row; "+" marks an operand word, "|"
// separates two mnemonics that share an opcode, "-" is an unused opcode.
const char* const opcodeRows[16][16] = {
    {"nop", "lda+", "ldb+", "ldx+", "ldy+", "ldan+", "ldbn+", "ldxn+", "ldyn+", "ldai+", "ldbi+",
     "ldxi+", "ldyi+", "sta+", "stb+", "stx+"},
    {"sty+", "sts+", "mova+", "movb+", "movx+", "movy+", "swa+", "swb+", "swx+", "swy+", "add",
     "sub", "adn+", "sun+", "and", "or"},
    {"ngt|not", "xor", "shl", "shr", "rol", "rlc", "ror", "rrc", "tab", "tba", "tax", "txa", "tay",
     "tya", "tsa", "inc"},
    {"dec", "inx", "dex", "iny", "dey", "clc", "cle", "clr", "cls", "cid", "sid", "jmp+", "jti+",
     "jta", "jtb", "jax+"},
    {"jsx+", "jay+", "jsy+", "jia", "jib", "jiax+", "jisx+", "jiay+", "jisy+", "jsr+", "jsi+",
     "cpan+", "cpbn+", "cpxn+", "cpyn+", "cpai+"},
    {"cpbi+", "cpxi+", "cpyi+", "cpb", "cpx", "cpy", "beq+", "bne+", "bei+", "bni+", "bcs+", "bcc+",
     "bso+", "rts", "rti", "psh|psha"},
    {"pop|popa", "pshrt", "poprt", "pshir", "popir", "pshn+", "reset", "wait", "staax+", "staay+",
     "stbax+", "stbay+", "stasx+", "stasy+", "stbsx+", "stbsy+"},
    {"stai+", "stbi+", "stxi+", "styi+", "staiax+", "staiay+", "stbiax+", "stbiay+", "staisx+",
     "staisy+", "stbisx+", "stbisy+", "ldaax+", "ldaay+", "ldbax+", "ldbay+"},
    {"ldasx+", "ldasy+", "ldbsx+", "ldbsy+", "ldaiax+", "ldaiay+", "ldbiax+", "ldbiay+", "ldaisx+",
     "ldaisy+", "ldbisx+", "ldbisy+", "bgt+", "bge+", "blt+", "ble+"},
    {"bnl+", "bzs+", "bzc+", "cpxy", "snda+", "sndb+", "sndx+", "sndy+", "rcva+", "rcvb+", "rcvx+",
     "rcvy+", "inb", "deb", "pshb", "popb"},
    {"pshx", "popx", "pshy", "popy", "jtx", "jty", "tbx", "txb", "tby", "tyb", "txy", "tyx", "in16",
     "de16", "inm+", "dem+"},
    {"rsp", "rvd", "swn", "adm+", "sum+", "adi+", "sui+", "jsph+", "rspop", "sec", "su1", "cu1",
     "su2", "cu2", "b1s+", "b1c+"},
    {"b2s+", "b2c+", "pshs+", "sndn+", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},
    {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "brk", "hlt"},
};

// The opcode and operand flag one mnemonic should have, as read from `opcodeRows`.
struct Expected {
  int opcode;
  bool takesOperand;
};

// Mnemonic -> opcode and operand flag, read off the rows above.
std::map<std::string, Expected> expectedInstructions() {
  std::map<std::string, Expected> out;
  for (int opcode = 0; opcode < 256; ++opcode) {
    // An opcode's row is its high nibble and its column the low nibble. 0x3B is row 3, column 11:
    // "jmp+".
    std::string cell = opcodeRows[opcode / 16][opcode % 16];
    if (cell == "-") continue;
    // A trailing "+" is stripped after it is recorded, so the mnemonic text holds no marker.
    const bool operand = !cell.empty() && cell.back() == '+';
    if (operand) cell.pop_back();
    std::size_t start = 0;
    while (true) {
      // The cell is split at each "|" and every part gets the same opcode and flag. For "ngt|not",
      // both names map to 0x20. When no "|" is left, `substr` with npos takes the rest.
      const std::size_t bar = cell.find('|', start);
      out[cell.substr(start, bar - start)] = {opcode, operand};
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  return out;
}

}  // namespace

TEST(InstructionTable, HoldsEveryInstructionWithItsOpcodeAndSize) {
  const auto expected = expectedInstructions();
  // 198 opcodes are used and three of them carry two names each, giving 201 mnemonics.
  ASSERT_EQ(expected.size(), 201u);
  std::set<std::string> seen;
  // Checks every table row against the expected map; `seen` then lets the loop below find expected
  // names that no row has.
  for (const Instruction& row : instructionTable()) {
    const std::string mnemonic(row.mnemonic);
    const auto it = expected.find(mnemonic);
    if (it == expected.end()) {
      ADD_FAILURE() << "unexpected mnemonic " << mnemonic;
      continue;
    }
    EXPECT_EQ(row.opcode, it->second.opcode) << mnemonic;
    EXPECT_EQ(row.takesOperand, it->second.takesOperand) << mnemonic;
    seen.insert(mnemonic);
  }
  for (const auto& [mnemonic, e] : expected)
    EXPECT_TRUE(seen.count(mnemonic)) << "missing " << mnemonic;
}

TEST(InstructionTable, Counts) {
  const auto table = instructionTable();
  EXPECT_EQ(table.size(), 201u);

  std::map<std::size_t, int> byLength;
  int withOperand = 0;
  for (const Instruction& row : table) {
    ++byLength[row.mnemonic.size()];
    if (row.takesOperand) ++withOperand;
  }
  // The counts add up to 201: 1 + 110 + 52 + 22 + 16. "or" is the only two-character mnemonic.
  const std::map<std::size_t, int> expectedLengths = {{2, 1}, {3, 110}, {4, 52}, {5, 22}, {6, 16}};
  EXPECT_EQ(byLength, expectedLengths);
  EXPECT_EQ(withOperand, 119);
  // Rows that take an operand and rows that do not must together account for every row: 119 + 82 =
  // 201.
  EXPECT_EQ(static_cast<int>(table.size()) - withOperand, 82);
}

TEST(InstructionTable, OpcodesUsed) {
  std::set<int> used;
  for (const Instruction& row : instructionTable()) used.insert(row.opcode);
  std::set<int> expected;
  // Opcodes 0x00 through 0xC3 form one unbroken run of 196. With 0xFE and 0xFF that makes 198.
  for (int opcode = 0x00; opcode <= 0xC3; ++opcode) expected.insert(opcode);
  expected.insert(0xFE);
  expected.insert(0xFF);
  EXPECT_EQ(used, expected);
  EXPECT_EQ(used.size(), 198u);
}

TEST(InstructionTable, ExactlyThreeSharedOpcodes) {
  std::map<int, std::set<std::string>> byOpcode;
  std::map<int, std::set<bool>> flagsByOpcode;
  for (const Instruction& row : instructionTable()) {
    byOpcode[row.opcode].insert(std::string(row.mnemonic));
    flagsByOpcode[row.opcode].insert(row.takesOperand);
  }
  std::map<int, std::set<std::string>> shared;
  for (const auto& [opcode, mnemonics] : byOpcode)
    if (mnemonics.size() > 1) shared[opcode] = mnemonics;
  const std::map<int, std::set<std::string>> expected = {
      {0x20, {"ngt", "not"}}, {0x5F, {"psh", "psha"}}, {0x60, {"pop", "popa"}}};
  EXPECT_EQ(shared, expected);
  // Both names of each shared opcode take no operand, so either spelling encodes to one word.
  for (int opcode : {0x20, 0x5F, 0x60}) EXPECT_EQ(flagsByOpcode[opcode], std::set<bool>{false});
}

TEST(InstructionTable, MnemonicsAreUniqueLowerCaseLettersAndDigits) {
  std::set<std::string_view> seen;
  for (const Instruction& row : instructionTable()) {
    EXPECT_TRUE(seen.insert(row.mnemonic).second) << "twice: " << row.mnemonic;
    EXPECT_GE(row.mnemonic.size(), 2u) << row.mnemonic;
    EXPECT_LE(row.mnemonic.size(), 6u) << row.mnemonic;
    for (char c : row.mnemonic)
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << row.mnemonic;
  }
  // Collects the two-character mnemonics separately, so the test can name the one expected
  // exception to the usual minimum length.
  const std::set<std::string_view> twoCharacters = [] {
    std::set<std::string_view> s;
    for (const Instruction& row : instructionTable())
      if (row.mnemonic.size() == 2) s.insert(row.mnemonic);
    return s;
  }();
  EXPECT_EQ(twoCharacters, std::set<std::string_view>{"or"});
}

TEST(FindInstruction, FindsEveryRowByItsOwnMnemonic) {
  for (const Instruction& row : instructionTable()) {
    const Instruction* found = findInstruction(row.mnemonic);
    ASSERT_NE(found, nullptr) << row.mnemonic;
    EXPECT_EQ(found->mnemonic, row.mnemonic);
    EXPECT_EQ(found->opcode, row.opcode) << row.mnemonic;
    EXPECT_EQ(found->takesOperand, row.takesOperand) << row.mnemonic;
  }
}

// The lookup is exact and case-sensitive: "LDA" and "Nop" are not found, so lower-casing must
// happen before the call. Prefixes, extensions and names with blanks all fail.
TEST(FindInstruction, MatchesOnlyTheSameLengthAndCharacters) {
  for (std::string_view name : {"", "l", "ld", "ldaa", "lda ", " lda", "ldaiaxy", "LDA", "Nop",
                                "foo", "ldaisyx", "o", "orr", "in1", "in166"})
    EXPECT_EQ(findInstruction(name), nullptr) << '"' << name << '"';
  // The explicit length of 4 keeps the NUL in the view. Matching compares the full length, so the
  // name does not stop at the NUL and match "lda".
  const std::string withNul("lda\0", 4);
  EXPECT_EQ(findInstruction(withNul), nullptr);
  ASSERT_NE(findInstruction("or"), nullptr);
  EXPECT_EQ(findInstruction("or")->opcode, 0x1F);
  ASSERT_NE(findInstruction("ldaisy"), nullptr);
  // "ldaisy" is six characters, the longest length allowed. It sits at row 8, column 9 of
  // `opcodeRows`.
  EXPECT_EQ(findInstruction("ldaisy")->opcode, 0x89);
}

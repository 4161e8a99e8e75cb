// The instruction encoder: outcomes, operand forms and the two operand faults.
#include "encoding/encoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "encoding/instruction_table.h"
#include "shown_text.h"

namespace {

// Every field in `dirtyResults` is set beforehand, but the encoder keeps its operand word when a
// call has none, so `expectOutcome` expects this value back whenever a case gives `nullopt`.
constexpr Word kept = 0xBEEF;  // what encOperand holds from an earlier call

// One expected result of `encodeInstruction`, compared field by field in `expectOutcome`.
// `mnemonicLength` is passed to the encoder, so the text at that position is read as the
// separator.
struct EncodeCase {
  std::string text;
  std::size_t mnemonicLength;
  Word opcode;
  bool hasOperand;
  std::optional<Word> operand;  // nullopt: the earlier value stays
  bool symbolic;
  bool constantRef;
  bool invalid;
  std::string referenceName;  // empty unless symbolic
};

// A remark leaves every flag false and the opcode at 0, like a blank result, and keeps the earlier
// operand word.
EncodeCase remark(std::string text, std::size_t length) {
  return {std::move(text), length, 0, false, std::nullopt, false, false, false, {}};
}
// An invalid instruction differs from a remark only in `invalid`. Its opcode is 0 and the operand
// word is not touched.
EncodeCase invalid(std::string text, std::size_t length) {
  return {std::move(text), length, 0, false, std::nullopt, false, false, true, {}};
}
EncodeCase oneWord(std::string text, std::size_t length, Word opcode) {
  return {std::move(text), length, opcode, false, std::nullopt, false, false, false, {}};
}
// `operand` is the 16-bit word the number text converts to. Out-of-range text is cut to its low 16
// bits, so "65537" gives 0x0001.
EncodeCase numeric(std::string text, std::size_t length, Word opcode, Word operand) {
  return {std::move(text), length, opcode, true, operand, false, false, false, {}};
}
// A name reference sets the operand word to 0 and leaves the name to be resolved later. `symbolic`
// is true and `constantRef` stays false.
EncodeCase label(std::string text, std::size_t length, Word opcode, std::string name) {
  return {std::move(text), length, opcode, true, 0, true, false, false, std::move(name)};
}
// A "\" reference is the same as a "/" reference except that `constantRef` is also set.
EncodeCase constant(std::string text, std::size_t length, Word opcode, std::string name) {
  return {std::move(text), length, opcode, true, 0, true, true, false, std::move(name)};
}

class EncoderTest : public ::testing::Test {
 protected:
  EncoderResults results;

  // Every result holds a value that the call must overwrite (or, for encOperand, may keep).
  void dirtyResults() {
    results.encOpcode = 0x1234;
    results.encHasOperand = true;
    results.encOperand = kept;
    results.encSymbolic = true;
    results.encConstantRef = true;
    results.encInvalid = true;
    results.encReferenceName = "stale";
    results.encMissingOperand = true;
    results.encBadNumber = true;
    results.encBadNumberText = "stale";
  }

  void encode(const std::string& text, std::size_t mnemonicLength) {
    encodeInstruction(text, mnemonicLength, results);
  }

  // Both fault flags are expected false because every case here has operand text that converts, or
  // no operand at all. The fault cases are in their own tests below.
  void expectOutcome(const EncodeCase& c) {
    SCOPED_TRACE(shown(c.text) + " with mnemonic length " + std::to_string(c.mnemonicLength));
    dirtyResults();
    encode(c.text, c.mnemonicLength);
    EXPECT_EQ(results.encOpcode, c.opcode);
    EXPECT_EQ(results.encHasOperand, c.hasOperand);
    EXPECT_EQ(results.encOperand, c.operand.value_or(kept));
    EXPECT_EQ(results.encSymbolic, c.symbolic);
    EXPECT_EQ(results.encConstantRef, c.constantRef);
    EXPECT_EQ(results.encInvalid, c.invalid);
    EXPECT_FALSE(results.encMissingOperand);
    EXPECT_FALSE(results.encBadNumber);
    EXPECT_EQ(results.encReferenceName, c.referenceName);
  }
};

}  // namespace

// A mnemonic of length 1 is a remark whatever it is, even "/x" or "\x". So is any text starting
// with "." or ";", whatever length the caller gives.
TEST_F(EncoderTest, Remarks) {
  const EncodeCase cases[] = {
      remark(";", 1),
      remark(".org $2000", 4),
      remark(".include", 8),      // begins with "." : a remark, however long
      remark(";abcdefghij", 11),  // begins with ";" : a remark, however long
      remark("x", 1),             // every one-character mnemonic is a remark
      remark("q 5", 1),
      remark("q /x", 1),
      remark("/x", 1),
      remark("\\x", 1),
  };
  for (const auto& c : cases) expectOutcome(c);
}

// A mnemonic longer than six characters, such as "ldaiaxy", cannot match any table row. "ld" and
// "ldaa" fail because only exact table spellings are accepted.
TEST_F(EncoderTest, InvalidInstructions) {
  const EncodeCase cases[] = {
      invalid("", 0),
      invalid(" lda $5", 0),
      invalid(";", 0),  // an empty mnemonic is invalid before anything else is looked at
      invalid("ldaiaxy", 7),
      invalid("LDAIAXY /x", 7),
      invalid("ld $5", 2),
      invalid("foo", 3),
      invalid("foo /x", 3),  // no name is appended for an invalid instruction
      invalid("foo \\x", 3),
      invalid("ldaisyx $1", 7),
      invalid("ldaa $1", 4),
      invalid("l\xC4"
              "a $1",
              3),
  };
  for (const auto& c : cases) expectOutcome(c);
}

// "ngt"/"not", "psh"/"psha" and "pop"/"popa" share an opcode. Text after a mnemonic that takes no
// operand is never parsed, so "hlt $zz" raises no bad-number fault.
TEST_F(EncoderTest, OneWordInstructions) {
  const EncodeCase cases[] = {
      oneWord("nop", 3, 0x00),     oneWord("or", 2, 0x1F),
      oneWord("brk", 3, 0xFE),     oneWord("hlt", 3, 0xFF),
      oneWord("in16", 4, 0xAC),    oneWord("ngt", 3, 0x20),
      oneWord("not", 3, 0x20),     oneWord("psh", 3, 0x5F),
      oneWord("psha", 4, 0x5F),    oneWord("pop", 3, 0x60),
      oneWord("popa", 4, 0x60),    oneWord("NOP", 3, 0x00),
      oneWord("PshA", 4, 0x5F),    oneWord("RsPoP", 5, 0xB8),
      oneWord("nop /x", 3, 0x00),  // the text after a one-word mnemonic is not read
      oneWord("nop \\x", 3, 0x00), oneWord("rts ;return", 3, 0x5D),
      oneWord("hlt $zz", 3, 0xFF),
  };
  for (const auto& c : cases) expectOutcome(c);
}

// The operand starts one character past the mnemonic. "lda  5" begins its operand with a blank and
// gives 0xFFFF with no fault. Text that is not a "$", "%" or "'" number and has no leading digit,
// such as "abc" or ";load", does the same.
TEST_F(EncoderTest, NumericOperands) {
  const EncodeCase cases[] = {
      numeric("lda $10", 3, 0x01, 0x0010),
      numeric("LDA $10", 3, 0x01, 0x0010),
      numeric("Lda $10", 3, 0x01, 0x0010),
      numeric("b1s %11", 3, 0xBE, 0x0003),
      numeric("lda $10 ;load", 3, 0x01, 0x0010),
      numeric("lda 12 34", 3, 0x01, 12),
      numeric("lda $12;34", 3, 0x01, 0x0012),
      numeric("lda $12\t34", 3, 0x01, 0x0012),
      numeric("lda;5", 3, 0x01, 5),  // the separator may be any one character
      numeric("lda\t$10", 3, 0x01, 0x0010),
      numeric("ldaZ$10", 3, 0x01, 0x0010),
      numeric("lda/x", 3, 0x01, 0xFFFF),  // the "/" was the separator: "x" is no number
      numeric("lda  5", 3, 0x01, 0xFFFF),
      numeric("lda ;load", 3, 0x01, 0xFFFF),
      numeric("lda \t5", 3, 0x01, 0xFFFF),
      numeric("lda  'A", 3, 0x01, 0xFFFF),
      numeric("lda  ", 3, 0x01, 0xFFFF),  // a blank after the separator is operand text
      numeric("lda ' ;blank", 3, 0x01, 0x0020),
      numeric("lda ';", 3, 0x01, 0x003B),
      numeric("lda ';x", 3, 0x01, 0x003B),
      numeric("lda '\t", 3, 0x01, 0x0009),
      numeric("lda ''", 3, 0x01, 0x0027),
      numeric("LDA 'A", 3, 0x01, 0x0041),  // only the mnemonic is lower-cased
      numeric("lda '\xE9", 3, 0x01, 0xFFE9),
      numeric("lda 65537", 3, 0x01, 0x0001),
      numeric("lda 65536", 3, 0x01, 0x0000),
      numeric("lda $-1", 3, 0x01, 0xFFFF),
      numeric("lda %-1", 3, 0x01, 0xFFFF),
      numeric("lda $7fffffff", 3, 0x01, 0xFFFF),
      numeric("lda $-80000000", 3, 0x01, 0x0000),
      numeric("lda -5", 3, 0x01, 0xFFFF),
      numeric("lda abc", 3, 0x01, 0xFFFF),
      numeric("lda $ 12", 3, 0x01, 0x0001),  // the number text is "$", the blank and 1
      numeric("lda $\t12", 3, 0x01, 0x0001),
      numeric("lda $0x1F", 3, 0x01, 0x001F),
      numeric("LDAIAX $5", 6, 0x84, 0x0005),
      numeric("sndn $1", 4, 0xC3, 0x0001),
      numeric("jmp $2000", 3, 0x3B, 0x2000),
  };
  for (const auto& c : cases) expectOutcome(c);
}

// The name runs from just after the "/" or "\" up to the first blank, TAB or ";". It may be empty,
// and it may hold "+", ",", "$" or a second "/".
TEST_F(EncoderTest, ReferencesByName) {
  const EncodeCase cases[] = {
      label("jmp /loop", 3, 0x3B, "loop"),
      label("JMP /Loop", 3, 0x3B, "Loop"),
      label("jmp /Loop;back", 3, 0x3B, "Loop"),
      label("jmp /Loop back", 3, 0x3B, "Loop"),
      label("jmp /Loop\t", 3, 0x3B, "Loop"),
      label("jmp /Loop\tback", 3, 0x3B, "Loop"),
      label("jmp /", 3, 0x3B, ""),
      label("jmp / loop", 3, 0x3B, ""),
      label("jmp /;x", 3, 0x3B, ""),
      label("jmp /table+1", 3, 0x3B, "table+1"),
      label("jmp /a,b", 3, 0x3B, "a,b"),
      label("jmp //x", 3, 0x3B, "/x"),
      label("jmp /\\x", 3, 0x3B, "\\x"),
      label("jmp//x", 3, 0x3B, "x"),  // the first "/" was the separator
      label("jmp /caf\xC9", 3, 0x3B, "caf\xC9"),
      label("jmp /$10", 3, 0x3B, "$10"),
      label("stbisy /t", 6, 0x7B, "t"),
      constant("lda \\count", 3, 0x01, "count"),
      constant("LDA \\Count ;c", 3, 0x01, "Count"),
      constant("lda \\", 3, 0x01, ""),
      constant("ldx \\\tx", 3, 0x03, ""),
      constant("lda \\/x", 3, 0x01, "/x"),
      constant("pshs \\k", 4, 0xC2, "k"),
  };
  for (const auto& c : cases) expectOutcome(c);
}

// Calls that encode no operand keep the previous operand word: here 0xBEEF survives "nop", "foo"
// and ";". A label reference writes 0, and the following "hlt" keeps that 0.
TEST_F(EncoderTest, OperandWordIsKeptByCallsWithoutOne) {
  encode("lda $beef", 3);
  ASSERT_EQ(results.encOperand, 0xBEEF);
  encode("nop", 3);
  EXPECT_EQ(results.encOperand, 0xBEEF);
  EXPECT_FALSE(results.encHasOperand);
  encode("foo", 3);
  EXPECT_EQ(results.encOperand, 0xBEEF);
  EXPECT_TRUE(results.encInvalid);
  encode(";", 1);
  EXPECT_EQ(results.encOperand, 0xBEEF);
  EXPECT_FALSE(results.encInvalid);
  encode("jmp /x", 3);
  EXPECT_EQ(results.encOperand, 0);
  encode("hlt", 3);
  EXPECT_EQ(results.encOperand, 0);
  EXPECT_EQ(results.encOpcode, 0xFF);
}

// The name is the operand's text as written, a view into the caller's text.
TEST_F(EncoderTest, ReferenceNameIsAViewOfTheText) {
  // "jmp /" is five characters long, so the name begins at offset 5 of the caller's buffer. The
  // name must not be used after `text` is gone.
  const std::string text = "jmp /Loop ;back";
  encode(text, 3);
  ASSERT_EQ(results.encReferenceName, "Loop");
  EXPECT_EQ(results.encReferenceName.data(), text.data() + 5);
}

TEST_F(EncoderTest, EveryMnemonicInAnyCase) {
  for (const Instruction& row : instructionTable()) {
    std::string upper(row.mnemonic);
    // Subtracting 32 turns an ASCII lower-case letter into its capital. Digits are left alone, so
    // "in16" becomes "IN16".
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (const std::string& mnemonic : {std::string(row.mnemonic), upper}) {
      SCOPED_TRACE(mnemonic);
      dirtyResults();
      encode(mnemonic + " $1234", mnemonic.size());
      EXPECT_FALSE(results.encInvalid);
      EXPECT_EQ(results.encOpcode, row.opcode);
      EXPECT_EQ(results.encHasOperand, row.takesOperand);
      // "$1234" follows every mnemonic, but it is read only for rows that take an operand. The
      // others keep `kept`.
      EXPECT_EQ(results.encOperand, row.takesOperand ? 0x1234 : kept);
      EXPECT_FALSE(results.encSymbolic);
    }
  }
}

// The operand is missing when the text ends at the mnemonic or just after the separator, whatever
// that separator is ("\t", ";" or ","). A missing operand also leaves no reference name.
TEST_F(EncoderTest, EmptyOperandTextIsAMissingOperand) {
  const std::pair<std::string, std::size_t> cases[] = {{"lda", 3},  {"lda ", 3},   {"LDA\t", 3},
                                                       {"jmp;", 3}, {"ldaiax", 6}, {"sndn,", 4}};
  for (const auto& [text, length] : cases) {
    SCOPED_TRACE(shown(text));
    dirtyResults();
    // `dirtyResults` set this flag to true, so it is cleared here to prove that the call itself
    // raises it.
    results.encMissingOperand = false;
    encode(text, length);
    EXPECT_TRUE(results.encMissingOperand);
    EXPECT_FALSE(results.encBadNumber);
    EXPECT_FALSE(results.encSymbolic);
    EXPECT_EQ(results.encReferenceName, "");
  }
}

// The number text must convert in full and fit a signed 32-bit value. "2147483648" and "$80000000"
// are one past it and are reported. "$-80000000" converts and becomes 0x0000.
TEST_F(EncoderTest, NumberThatDoesNotConvertIsABadNumber) {
  // The text reported is the number text cut before its first blank, TAB or ";".
  const std::pair<std::string, std::string> cases[] = {
      {"lda $g", "$g"},
      {"lda $", "$"},
      {"lda %", "%"},
      {"lda %2 ;two", "%2"},
      {"lda $-\tx", "$-"},
      {"lda $0x", "$0x"},
      {"lda $0x;1", "$0x"},
      {"lda 2147483648", "2147483648"},
      {"lda $80000000 ;big", "$80000000"},
      {"lda $-80000001;c", "$-80000001"},
      {"lda '", "'"},
      {"lda $;12", "$"},
      {"lda $ g", "$"},
      {"lda $ ", "$"},
      {"LDA $G", "$G"},
  };
  for (const auto& [text, token] : cases) {
    SCOPED_TRACE(shown(text));
    dirtyResults();
    results.encBadNumber = false;
    // Every case here starts with the three-letter "lda" or "LDA", so the mnemonic length is fixed
    // at 3.
    encode(text, 3);
    EXPECT_TRUE(results.encBadNumber);
    EXPECT_EQ(results.encBadNumberText, token);
    EXPECT_FALSE(results.encMissingOperand);
    EXPECT_FALSE(results.encSymbolic);
    EXPECT_EQ(results.encReferenceName, "");
  }
}

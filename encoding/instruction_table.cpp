// The Vexa instruction set as data, in opcode order: mnemonic, opcode, operand word.
#include "encoding/instruction_table.h"

#include <array>

namespace {

// Some opcodes have two mnemonics: ngt and not share 0x20, psh and psha share 0x5F, pop and popa
// share 0x60, so mapping an opcode back to a mnemonic is not one-to-one. After sndn at 0xC3 the
// list jumps to brk at 0xFE and hlt at 0xFF.
constexpr std::array<Instruction, 201> kInstructions{{
    {"nop", 0x00, false},   {"lda", 0x01, true},    {"ldb", 0x02, true},    {"ldx", 0x03, true},
    {"ldy", 0x04, true},    {"ldan", 0x05, true},   {"ldbn", 0x06, true},   {"ldxn", 0x07, true},
    {"ldyn", 0x08, true},   {"ldai", 0x09, true},   {"ldbi", 0x0A, true},   {"ldxi", 0x0B, true},
    {"ldyi", 0x0C, true},   {"sta", 0x0D, true},    {"stb", 0x0E, true},    {"stx", 0x0F, true},
    {"sty", 0x10, true},    {"sts", 0x11, true},    {"mova", 0x12, true},   {"movb", 0x13, true},
    {"movx", 0x14, true},   {"movy", 0x15, true},   {"swa", 0x16, true},    {"swb", 0x17, true},
    {"swx", 0x18, true},    {"swy", 0x19, true},    {"add", 0x1A, false},   {"sub", 0x1B, false},
    {"adn", 0x1C, true},    {"sun", 0x1D, true},    {"and", 0x1E, false},   {"or", 0x1F, false},
    {"ngt", 0x20, false},   {"not", 0x20, false},   {"xor", 0x21, false},   {"shl", 0x22, false},
    {"shr", 0x23, false},   {"rol", 0x24, false},   {"rlc", 0x25, false},   {"ror", 0x26, false},
    {"rrc", 0x27, false},   {"tab", 0x28, false},   {"tba", 0x29, false},   {"tax", 0x2A, false},
    {"txa", 0x2B, false},   {"tay", 0x2C, false},   {"tya", 0x2D, false},   {"tsa", 0x2E, false},
    {"inc", 0x2F, false},   {"dec", 0x30, false},   {"inx", 0x31, false},   {"dex", 0x32, false},
    {"iny", 0x33, false},   {"dey", 0x34, false},   {"clc", 0x35, false},   {"cle", 0x36, false},
    {"clr", 0x37, false},   {"cls", 0x38, false},   {"cid", 0x39, false},   {"sid", 0x3A, false},
    {"jmp", 0x3B, true},    {"jti", 0x3C, true},    {"jta", 0x3D, false},   {"jtb", 0x3E, false},
    {"jax", 0x3F, true},    {"jsx", 0x40, true},    {"jay", 0x41, true},    {"jsy", 0x42, true},
    {"jia", 0x43, false},   {"jib", 0x44, false},   {"jiax", 0x45, true},   {"jisx", 0x46, true},
    {"jiay", 0x47, true},   {"jisy", 0x48, true},   {"jsr", 0x49, true},    {"jsi", 0x4A, true},
    {"cpan", 0x4B, true},   {"cpbn", 0x4C, true},   {"cpxn", 0x4D, true},   {"cpyn", 0x4E, true},
    {"cpai", 0x4F, true},   {"cpbi", 0x50, true},   {"cpxi", 0x51, true},   {"cpyi", 0x52, true},
    {"cpb", 0x53, false},   {"cpx", 0x54, false},   {"cpy", 0x55, false},   {"beq", 0x56, true},
    {"bne", 0x57, true},    {"bei", 0x58, true},    {"bni", 0x59, true},    {"bcs", 0x5A, true},
    {"bcc", 0x5B, true},    {"bso", 0x5C, true},    {"rts", 0x5D, false},   {"rti", 0x5E, false},
    {"psh", 0x5F, false},   {"psha", 0x5F, false},  {"pop", 0x60, false},   {"popa", 0x60, false},
    {"pshrt", 0x61, false}, {"poprt", 0x62, false}, {"pshir", 0x63, false}, {"popir", 0x64, false},
    {"pshn", 0x65, true},   {"reset", 0x66, false}, {"wait", 0x67, false},  {"staax", 0x68, true},
    {"staay", 0x69, true},  {"stbax", 0x6A, true},  {"stbay", 0x6B, true},  {"stasx", 0x6C, true},
    {"stasy", 0x6D, true},  {"stbsx", 0x6E, true},  {"stbsy", 0x6F, true},  {"stai", 0x70, true},
    {"stbi", 0x71, true},   {"stxi", 0x72, true},   {"styi", 0x73, true},   {"staiax", 0x74, true},
    {"staiay", 0x75, true}, {"stbiax", 0x76, true}, {"stbiay", 0x77, true}, {"staisx", 0x78, true},
    {"staisy", 0x79, true}, {"stbisx", 0x7A, true}, {"stbisy", 0x7B, true}, {"ldaax", 0x7C, true},
    {"ldaay", 0x7D, true},  {"ldbax", 0x7E, true},  {"ldbay", 0x7F, true},  {"ldasx", 0x80, true},
    {"ldasy", 0x81, true},  {"ldbsx", 0x82, true},  {"ldbsy", 0x83, true},  {"ldaiax", 0x84, true},
    {"ldaiay", 0x85, true}, {"ldbiax", 0x86, true}, {"ldbiay", 0x87, true}, {"ldaisx", 0x88, true},
    {"ldaisy", 0x89, true}, {"ldbisx", 0x8A, true}, {"ldbisy", 0x8B, true}, {"bgt", 0x8C, true},
    {"bge", 0x8D, true},    {"blt", 0x8E, true},    {"ble", 0x8F, true},    {"bnl", 0x90, true},
    {"bzs", 0x91, true},    {"bzc", 0x92, true},    {"cpxy", 0x93, false},  {"snda", 0x94, true},
    {"sndb", 0x95, true},   {"sndx", 0x96, true},   {"sndy", 0x97, true},   {"rcva", 0x98, true},
    {"rcvb", 0x99, true},   {"rcvx", 0x9A, true},   {"rcvy", 0x9B, true},   {"inb", 0x9C, false},
    {"deb", 0x9D, false},   {"pshb", 0x9E, false},  {"popb", 0x9F, false},  {"pshx", 0xA0, false},
    {"popx", 0xA1, false},  {"pshy", 0xA2, false},  {"popy", 0xA3, false},  {"jtx", 0xA4, false},
    {"jty", 0xA5, false},   {"tbx", 0xA6, false},   {"txb", 0xA7, false},   {"tby", 0xA8, false},
    {"tyb", 0xA9, false},   {"txy", 0xAA, false},   {"tyx", 0xAB, false},   {"in16", 0xAC, false},
    {"de16", 0xAD, false},  {"inm", 0xAE, true},    {"dem", 0xAF, true},    {"rsp", 0xB0, false},
    {"rvd", 0xB1, false},   {"swn", 0xB2, false},   {"adm", 0xB3, true},    {"sum", 0xB4, true},
    {"adi", 0xB5, true},    {"sui", 0xB6, true},    {"jsph", 0xB7, true},   {"rspop", 0xB8, false},
    {"sec", 0xB9, false},   {"su1", 0xBA, false},   {"cu1", 0xBB, false},   {"su2", 0xBC, false},
    {"cu2", 0xBD, false},   {"b1s", 0xBE, true},    {"b1c", 0xBF, true},    {"b2s", 0xC0, true},
    {"b2c", 0xC1, true},    {"pshs", 0xC2, true},   {"sndn", 0xC3, true},   {"brk", 0xFE, false},
    {"hlt", 0xFF, false},
}};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const Instruction> instructionTable() {
  return kInstructions;
}

namespace {

// A mnemonic of up to eight bytes packed into one integer, so that a lookup compares integers.
constexpr std::uint64_t packMnemonic(std::string_view mnemonic) {
  std::uint64_t key = 0;
  // Each byte shifts the key left by eight: "or" packs to 0x6F72. Equal keys need not mean equal
  // names, since leading NUL bytes add nothing, so lookups still compare the strings; past eight
  // bytes the first bytes would fall off the top.
  for (char c : mnemonic) key = (key << 8) | static_cast<unsigned char>(c);
  return key;
}

// An open-addressing hash table of the packed mnemonics, built at compile time.
constexpr std::size_t kSlots = 512;

constexpr std::size_t slotOf(std::uint64_t key) {
  // The product wraps modulo 2^64 and the shift keeps its top nine bits, a value from 0 to 511, so
  // the modulo by 512 leaves it unchanged; key 0, for example, gives slot 0.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 55) % kSlots;
}

// Runs once at compile time. Rows are placed in table order by linear probing, each taking the
// first free slot from its home slot onward and wrapping from 511 to 0; the array holds fewer rows
// than there are slots, so at least one slot stays empty, which ends every probe.
constexpr auto kSlotTable = [] {
  std::array<const Instruction*, kSlots> slots{};
  for (const Instruction& row : kInstructions) {
    std::size_t slot = slotOf(packMnemonic(row.mnemonic));
    while (slots[slot] != nullptr) slot = (slot + 1) % kSlots;
    // The slot holds a pointer into kInstructions, whose static storage makes it usable in a
    // constant expression and valid at run time.
    slots[slot] = &row;
  }
  return slots;
}();

}  // namespace

const Instruction* findInstruction(std::string_view mnemonic) {
  // Names over eight bytes are refused before packing, which would drop their leading bytes.
  if (mnemonic.size() > sizeof(std::uint64_t)) return nullptr;
  // The probe follows the same sequence as insertion and stops at the first empty slot: an absent
  // name cannot lie beyond it, since insertion never skips an empty slot.
  for (std::size_t slot = slotOf(packMnemonic(mnemonic)); kSlotTable[slot] != nullptr;
       slot = (slot + 1) % kSlots) {
    // Matching compares exact bytes, so callers must pass the mnemonic already lower-cased.
    if (kSlotTable[slot]->mnemonic == mnemonic) return kSlotTable[slot];
  }
  // Null covers both a name not in the table and one over eight bytes.
  return nullptr;
}

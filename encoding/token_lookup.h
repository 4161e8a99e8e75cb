// Case-insensitive lookup of names in a token table (the label or constant names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/name_list.h"

// "A" to "Z" lowered; every other byte, 0x80 to 0xFF included, is kept.
inline char foldChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Position of the first entry equal to `name` without regard to case, by a scan in index order.
// Sets state.tokenNotFound (and returns 0) when there is none.
std::size_t findToken(const NameList& table, std::string_view name);

// An index of a table's names by their folded form, to the first position of each: the same
// answers as the scan, without scanning and without a copy of any name. Entries added later
// never shadow an earlier one. The table must outlive the index.
class TokenIndex {
 public:
  explicit TokenIndex(const NameList& table);
  // Takes in the table's entry `position`, appended after the index was made.
  void add(std::size_t position);
  std::optional<std::size_t> find(std::string_view name) const;

 private:
  std::size_t slotOf(std::string_view name) const;
  void grow();

  const NameList& table_;
  std::vector<std::uint32_t> slots_;  // a table position + 1; 0 is an empty slot
  std::size_t used_ = 0;
};

// findToken over an index of the same table: same result, same flag.
std::size_t findToken(const TokenIndex& index, std::string_view name);

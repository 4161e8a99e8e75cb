// Case-insensitive lookup of names in a token table (the label or constant names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "encoding/name_list.h"

// An index of a table's names by their folded form, to the first position of each: the answer of
// a scan in index order for the first entry equal to a name without regard to case, without
// scanning and without a copy of any name. Entries added later never shadow an earlier one. The
// table must outlive the index.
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

// Position of the first entry of the indexed table equal to `name` without regard to case.
// Clears `tokenNotFound`, or sets it and returns 0 when there is none.
std::size_t findToken(const TokenIndex& index, std::string_view name, bool& tokenNotFound);

// Case-insensitive lookup of names in a token table (the label or constant names).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// "A" to "Z" lowered; every other byte, 0x80 to 0xFF included, is kept.
inline char foldChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The name with "A" to "Z" lowered; every other byte is kept.
std::string foldCase(std::string_view name);

// Position of the first entry equal to `name` without regard to case, by a scan in index order.
// Sets state.tokenNotFound (and returns 0) when there is none.
std::size_t findToken(const std::vector<std::string>& table, std::string_view name);

// An index of a table's folded names to their first position: the same answers as the scan,
// without scanning. Entries added later never shadow an earlier one.
class TokenIndex {
 public:
  explicit TokenIndex(const std::vector<std::string>& table);
  void add(std::string_view name, std::size_t position);
  const std::size_t* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::size_t> firstPosition_;
};

// findToken over an index of the same table: same result, same flag.
std::size_t findToken(const TokenIndex& index, std::string_view name);

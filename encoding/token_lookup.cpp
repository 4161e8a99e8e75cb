// Case-insensitive lookup of names in a token table.
#include "encoding/token_lookup.h"

#include "driver/assembly_state.h"

namespace {

bool equalFolded(std::string_view folded, std::string_view entry) {
  if (folded.size() != entry.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (foldChar(entry[i]) != folded[i]) return false;
  }
  return true;
}

}  // namespace

std::string foldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = foldChar(c);
  return folded;
}

std::size_t findToken(const std::vector<std::string>& table, std::string_view name) {
  const std::string folded = foldCase(name);
  state.tokenNotFound = false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (equalFolded(folded, table[i])) return i;
  }
  state.tokenNotFound = true;
  return 0;
}

TokenIndex::TokenIndex(const std::vector<std::string>& table) {
  firstPosition_.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) add(table[i], i);
}

void TokenIndex::add(std::string_view name, std::size_t position) {
  firstPosition_.try_emplace(foldCase(name), position);
}

const std::size_t* TokenIndex::find(std::string_view name) const {
  auto it = firstPosition_.find(foldCase(name));
  return it == firstPosition_.end() ? nullptr : &it->second;
}

std::size_t findToken(const TokenIndex& index, std::string_view name) {
  const std::size_t* position = index.find(name);
  state.tokenNotFound = position == nullptr;
  return position ? *position : 0;
}

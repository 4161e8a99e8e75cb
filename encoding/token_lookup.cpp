// Case-insensitive lookup of names in a token table.
#include "encoding/token_lookup.h"

#include <bit>

#include "encoding/letter_case.h"

namespace {

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldChar(a[i]) != foldChar(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded bytes, so that names equal without regard to case hash alike; the
// last multiplication spreads every byte into the high bits, which choose the slot.
std::uint64_t foldedHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(foldChar(c));
    hash *= 0x100000001b3ull;
  }
  return hash * 0x9E3779B97F4A7C15ull;
}

std::size_t firstSlot(std::uint64_t hash, std::size_t slotCount) {
  return static_cast<std::size_t>(hash >> (64 - std::countr_zero(slotCount)));
}

constexpr std::size_t initialSlots = 16;

}  // namespace

TokenIndex::TokenIndex(const NameList& table) : table_(table) {
  std::size_t slots = initialSlots;
  while (slots < table.size() * 2) slots *= 2;
  slots_.assign(slots, 0);
  for (std::size_t i = 0; i < table.size(); ++i) add(i);
}

// The slot that holds `name`, or the empty slot where it would go.
std::size_t TokenIndex::slotOf(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = firstSlot(foldedHash(name), slots_.size());
  while (slots_[slot] != 0 && !equalFolded(name, table_[slots_[slot] - 1])) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void TokenIndex::grow() {
  const std::vector<std::uint32_t> previous = std::move(slots_);
  slots_.assign(previous.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t entry : previous) {
    if (entry == 0) continue;
    std::size_t slot = firstSlot(foldedHash(table_[entry - 1]), slots_.size());
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

void TokenIndex::add(std::size_t position) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const std::size_t slot = slotOf(table_[position]);
  if (slots_[slot] != 0) return;
  slots_[slot] = static_cast<std::uint32_t>(position + 1);
  ++used_;
}

std::optional<std::size_t> TokenIndex::find(std::string_view name) const {
  const std::uint32_t entry = slots_[slotOf(name)];
  if (entry == 0) return std::nullopt;
  return entry - 1;
}

std::size_t findToken(const TokenIndex& index, std::string_view name, bool& tokenNotFound) {
  const std::optional<std::size_t> position = index.find(name);
  tokenNotFound = !position;
  return position.value_or(0);
}

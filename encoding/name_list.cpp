// A sequence of names in one character buffer.
#include "encoding/name_list.h"

#include <limits>
#include <new>

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) push_back(name);
}

void NameList::push_back(std::string_view name) {
  // The ends are 32 bits wide: a table of more characters has run out of room.
  if (name.size() > std::numeric_limits<std::uint32_t>::max() - chars_.size()) {
    throw std::bad_alloc();
  }
  chars_.append(name);
  ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
}

void NameList::pop_back() {
  ends_.pop_back();
  chars_.resize(ends_.empty() ? 0 : ends_.back());
}

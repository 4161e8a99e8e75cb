// A sequence of names stored back to back in one character buffer: a table of many names
// costs two growing buffers instead of one string each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::string_view> names);

  // A view of a name stays valid until the next name is appended or removed.
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(chars_).substr(begin, ends_[i] - begin);
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  void push_back(std::string_view name);
  void pop_back();

  bool operator==(const NameList& other) const = default;

  struct Iterator {
    const NameList* list;
    std::size_t i;
    std::string_view operator*() const { return (*list)[i]; }
    Iterator& operator++() {
      ++i;
      return *this;
    }
    bool operator==(const Iterator& other) const = default;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::string chars_;
  std::vector<std::uint32_t> ends_;  // the end of each name in chars_
};

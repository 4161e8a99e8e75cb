// The name list: names stored back to back come out as they went in, however many and however
// the buffers grew, and a removed name leaves no trace.
#include "encoding/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shown_text.h"

using namespace std::string_literals;

namespace {

TEST(NameList, KeepsEveryNameAsItWasAppended) {
  std::vector<std::string> names = {"", "AssembleAddress", "a\0b"s, "\xFF\x80", " blank ", ""};
  for (int i = 0; i < 50'000; ++i) names.push_back(std::string(i % 37, char('a' + i % 26)));
  NameList list;
  for (const std::string& name : names) list.push_back(name);
  ASSERT_EQ(list.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(list[i], names[i]) << "entry " << i << ": " << shown(names[i]);
  }
  EXPECT_EQ(list.back(), names.back());
  std::size_t i = 0;
  for (std::string_view name : list) EXPECT_EQ(name, names[i++]);
}

TEST(NameList, RemovingTheLastNameUndoesItsAppend) {
  NameList list = {"one", "two"};
  const NameList before = list;
  list.push_back("three");
  list.pop_back();
  EXPECT_EQ(list, before);
  list.push_back("four");
  EXPECT_EQ(list, (NameList{"one", "two", "four"}));
  list.pop_back();
  list.pop_back();
  list.pop_back();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list, NameList{});
  list.push_back("");
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], "");
}

}  // namespace

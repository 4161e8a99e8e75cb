// Case-insensitive lookup of names in a token table through its index, checked against a plain
// scan that says what the lookup must answer.
#include "encoding/token_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "shown_text.h"

using namespace std::string_literals;

namespace {

using Table = NameList;

std::string asciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// The lookup as the language defines it: a scan in index order for the first entry equal to
// the name, the letters A to Z folded. The index must give the same answers.
std::optional<std::size_t> referenceScan(const Table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (asciiLower(std::string(table[i])) == asciiLower(std::string(name))) return i;
  }
  return std::nullopt;
}

class TokenLookupTest : public ::testing::Test {
 protected:
  // The answer, with the flag set beforehand to the opposite of what it should become.
  struct Answer {
    std::size_t position;
    bool notFound;
  };
  static Answer indexed(const TokenIndex& index, const std::string& name, bool flagBefore) {
    bool notFound = flagBefore;
    const std::size_t position = findToken(index, name, notFound);
    return {position, notFound};
  }
  static Answer lookedUp(const Table& table, const std::string& name, bool flagBefore) {
    return indexed(TokenIndex(table), name, flagBefore);
  }

  // Found at `position` with the flag clear, whatever the flag was before.
  static void expectFound(const Table& table, const std::string& name, std::size_t position) {
    for (bool before : {false, true}) {
      const Answer a = lookedUp(table, name, before);
      EXPECT_FALSE(a.notFound) << shown(name);
      EXPECT_EQ(a.position, position) << shown(name);
    }
  }
  static void expectMissing(const Table& table, const std::string& name) {
    for (bool before : {false, true}) {
      const Answer a = lookedUp(table, name, before);
      EXPECT_TRUE(a.notFound) << shown(name);
      EXPECT_EQ(a.position, 0u) << shown(name);
    }
  }

  // Names worth asking of a table: each entry as written, in both cases, with a blank added and
  // with its last byte dropped, and a few that are in no table.
  static std::vector<std::string> queriesFor(const Table& table) {
    std::vector<std::string> q = {"", " ", "missing", "\xC9", "\xE9", "A", "a", "@", "`"};
    for (std::string_view entry : table) {
      const std::string e(entry);
      q.push_back(e);
      q.push_back(asciiUpper(e));
      q.push_back(asciiLower(e));
      q.push_back(e + " ");
      if (!e.empty()) q.push_back(e.substr(0, e.size() - 1));
    }
    return q;
  }

  // The index must answer every query exactly as the reference scan does, position and flag.
  static void expectIndexAgrees(const Table& table, const TokenIndex& index,
                                const std::vector<std::string>& queries) {
    for (const std::string& name : queries) {
      const std::optional<std::size_t> expected = referenceScan(table, name);
      for (bool before : {false, true}) {
        const Answer got = indexed(index, name, before);
        EXPECT_EQ(got.position, expected.value_or(0)) << shown(name);
        EXPECT_EQ(got.notFound, !expected) << shown(name);
      }
      EXPECT_EQ(index.find(name), expected) << shown(name);
    }
  }
  static void expectIndexAgrees(const Table& table) {
    const TokenIndex index(table);
    expectIndexAgrees(table, index, queriesFor(table));
  }
};

}  // namespace

TEST_F(TokenLookupTest, FirstEntryEqualWithoutRegardToCase) {
  const Table table = {"AssembleAddress", "Loop", "loop"};
  expectFound(table, "LOOP", 1);
  expectFound(table, "loop", 1);
  expectFound(table, "assembleaddress", 0);
  expectMissing(table, "missing");
}

TEST_F(TokenLookupTest, EntryZeroShadowsALaterAssembleAddressInAnyCase) {
  const Table table = {"AssembleAddress", "start", "ASSEMBLEADDRESS", "assembleaddress"};
  expectFound(table, "AssembleAddress", 0);
  expectFound(table, "ASSEMBLEADDRESS", 0);
  expectFound(table, "assembleAddress", 0);
}

TEST_F(TokenLookupTest, EmptyTableFindsNothing) {
  const Table table;
  expectMissing(table, "");
  expectMissing(table, "AssembleAddress");
}

TEST_F(TokenLookupTest, BlanksAreSignificant) {
  const Table table = {"AssembleAddress", "loop", "next "};
  expectMissing(table, "loop ");
  expectMissing(table, " loop");
  expectMissing(table, "loop\t");
  expectMissing(table, "next");
  expectFound(table, "NEXT ", 2);
}

TEST_F(TokenLookupTest, OnlyAsciiLettersAreFolded) {
  // Bytes from 0x80 up are compared as they are: 0xC9 and 0xE9 differ only in bit 5.
  const Table high = {"AssembleAddress", "caf\xC9", "\xE0"};
  expectFound(high, "CAF\xC9", 1);
  expectMissing(high, "caf\xE9");
  expectMissing(high, "\xC0");
  // The neighbours of A-Z and a-z are not letters.
  const Table lowerNeighbours = {"`", "{", "~"};
  expectMissing(lowerNeighbours, "@");
  expectMissing(lowerNeighbours, "[");
  expectMissing(lowerNeighbours, "^");
  const Table upperNeighbours = {"@", "[", "^"};
  expectMissing(upperNeighbours, "`");
  expectMissing(upperNeighbours, "{");
  expectMissing(upperNeighbours, "~");
  expectFound(upperNeighbours, "[", 1);
}

TEST_F(TokenLookupTest, EmptyNamesAndNulBytesAreOrdinaryNames) {
  const Table table = {"a", "", "", "a\0b"s, "A\0B"s};
  expectFound(table, "", 1);
  expectFound(table, "A\0b"s, 3);
  expectMissing(table, "a\0c"s);
  expectMissing(table, "a\0"s);
  const Table noEmpty = {"a"};
  expectMissing(noEmpty, "");
}

TEST_F(TokenLookupTest, TableAndNameKeepTheirCase) {
  Table table = {"AssembleAddress", "MiXeD", "caf\xC9"};
  const Table before = table;
  std::string name = "mIxEd";
  const TokenIndex index(table);
  bool notFound = true;
  EXPECT_EQ(findToken(index, name, notFound), 1u);
  EXPECT_EQ(table, before);
  EXPECT_EQ(name, "mIxEd");
}

TEST_F(TokenLookupTest, ASuccessfulLookupClearsTheFlagOfAFailedOne) {
  const Table table = {"AssembleAddress", "loop"};
  const TokenIndex index(table);
  bool notFound = false;
  (void)findToken(index, "gone", notFound);
  ASSERT_TRUE(notFound);
  EXPECT_EQ(findToken(index, "LOOP", notFound), 1u);
  EXPECT_FALSE(notFound);
}

TEST_F(TokenLookupTest, IndexAgreesWithTheReferenceScanOnTrickyTables) {
  const std::vector<Table> tables = {
      {},
      {"AssembleAddress", "Loop", "loop", "LOOP", "lOoP"},
      {"abc", "ABC", "Abc", "abd", "ABD"},
      {"caf\xC9", "caf\xE9", "CAF\xC9", "\xFF", "\x80x", "\x80X", "\xC0", "\xE0"},
      {"loop ", "loop", " loop", "loop\t", "LOOP  ", "LOOP"},
      {"", "x", "", "X"},
      {"@", "`", "[", "{", "Z", "z", "^", "~"},
      {"a\0b"s, "A\0B"s, "a", "a\0"s},
      {"AssembleAddress", "start", "ASSEMBLEADDRESS", "Start", "assembleaddress"},
  };
  for (const Table& table : tables) expectIndexAgrees(table);
}

TEST_F(TokenLookupTest, IndexAgreesAfterEntriesAreAdded) {
  Table table = {"AssembleAddress", "start"};
  TokenIndex index(table);
  const std::vector<std::string> later = {
      "Start", "next", "NEXT", "assembleaddress", "", "\xC9t\xE9", "\xE9T\xC9", "", "end ", "END"};
  std::vector<std::string> queries = queriesFor(table);
  for (const std::string& name : later) {
    for (const std::string& q : queriesFor({name})) queries.push_back(q);
  }
  expectIndexAgrees(table, index, queries);
  for (const std::string& name : later) {
    table.push_back(name);
    index.add(table.size() - 1);
    SCOPED_TRACE("after adding " + shown(name));
    expectIndexAgrees(table, index, queries);
  }

  Table grown;
  TokenIndex fromEmpty(grown);
  for (const std::string& name : later) {
    grown.push_back(name);
    fromEmpty.add(grown.size() - 1);
  }
  expectIndexAgrees(grown, fromEmpty, queries);
}

TEST_F(TokenLookupTest, IndexAgreesOnManyDuplicatesOverASmallAlphabet) {
  // Every name of up to three characters over a small alphabet is asked of a table full of
  // near-duplicates; half of the table is in the index from the start, half is added later.
  const std::string alphabet = "aAbB\xC1\xE1 ";
  std::vector<std::string> names = {""};
  for (std::size_t length = 1, from = 0; length <= 3; ++length) {
    const std::size_t to = names.size();
    for (std::size_t i = from; i < to; ++i)
      for (char c : alphabet) names.push_back(names[i] + c);
    from = to;
  }
  std::mt19937 generator(12345);
  std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
  Table table;
  for (int i = 0; i < 150; ++i) table.push_back(names[pick(generator)]);
  TokenIndex index(table);
  for (int i = 0; i < 150; ++i) {
    table.push_back(names[pick(generator)]);
    index.add(table.size() - 1);
  }
  expectIndexAgrees(table, index, names);
}

// Passes 2 and 3 patch the recorded references, last recorded first, and report the symbols
// that nothing used; pass 4 only announces the breakpoints.
#include "driver/resolution.h"

#include <string>
#include <vector>

#include "driver/messages.h"
#include "encoding/token_lookup.h"

namespace {

// What tells the two kinds of symbol apart: their lists, tables and words.
struct SymbolKind {
  int pass;
  std::string_view kind;       // "constant" or "label"
  std::string_view valueWord;  // "value" or "address"
  std::string_view tableWord;  // "constants" or "labels"
  NameList& tokenNames;
  std::vector<Word>& tokenAddresses;
  const NameList& names;
  const std::vector<Word>& values;
  std::vector<std::int32_t>& useCounts;
};

SymbolKind constants() {
  return {2,
          "constant",
          "value",
          "constants",
          state.constantTokenNames,
          state.constantTokenAddresses,
          state.constantNames,
          state.constantValues,
          state.constantUseCounts};
}

SymbolKind labels() {
  return {3,
          "label",
          "address",
          "labels",
          state.labelTokenNames,
          state.labelTokenAddresses,
          state.labelNames,
          state.labelAddresses,
          state.labelUseCounts};
}

void announce(int pass) {
  toConsole("Starting parse part ", pass, " of 5...");
  toLog("Pass ", pass, "/5");
}

[[noreturn]] void undefinedSymbol(std::string_view kind, std::string_view name) {
  const std::string quotedName = "\"" + std::string(name) + "\"";
  const std::string kindText(kind);
  errorExit({"Error: Undefined " + kindText + " " + quotedName},
            "No " + kindText + " named " + quotedName + " could be found in the token table.");
}

void resolveReferences(const SymbolKind& k) {
  if (k.tokenNames.empty()) toLog("No ", k.kind, " tokens to be processed");
  const TokenIndex index(k.names);
  while (!k.tokenNames.empty()) {
    const std::string_view name = k.tokenNames.back();
    const Word address = k.tokenAddresses.back();
    const std::size_t position = findToken(index, name);
    if (state.tokenNotFound) undefinedSymbol(k.kind, name);
    ++k.useCounts[position];
    const Word value = k.values[position];
    toLog("Found ", k.kind, " \"", name, "\" with ", k.valueWord, ' ', value, " in position ",
          position, " of the ", k.tableWord, " token table.");
    state.memoryImage[address] = value;
    // The name is a view into the list: it goes only once it has been used.
    k.tokenNames.pop_back();
    k.tokenAddresses.pop_back();
  }
}

// Unused symbols are always counted and logged; only the console line obeys warnings off.
void reportUnused(const SymbolKind& k) {
  for (std::size_t p = 0; p < k.names.size(); ++p) {
    if (k.useCounts[p] != 0) continue;
    ++state.warningCount;
    if (!state.warningsOff) toConsole("WARN: Unused ", k.kind, " \"", k.names[p], "\"!");
    toLog("WARN: Unused ", k.kind, " \"", k.names[p], "\" with ID ", p, " and value ",
          Dollar{k.values[p]});
  }
}

void resolvePass(const SymbolKind& k) {
  resolveReferences(k);
  reportUnused(k);
}

}  // namespace

void resolveConstantReferences() {
  const SymbolKind k = constants();
  announce(k.pass);
  if (k.tokenNames.size() != k.tokenAddresses.size()) {
    errorExit({"ERROR: Number of constant name tokens is different from constant address tokens!"},
              "Constant name tokens " + std::to_string(k.tokenNames.size()) +
                  " is different from constant address tokens " +
                  std::to_string(k.tokenAddresses.size()));
  }
  resolvePass(k);
}

void resolveLabelReferences() {
  const SymbolKind k = labels();
  announce(k.pass);
  resolvePass(k);
}

void processBreakpoints() {
  announce(4);
  if (state.breakpoints.empty()) toLog("No breakpoints to be processed");
}

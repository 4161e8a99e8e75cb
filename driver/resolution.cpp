// Passes 2 and 3 patch the recorded references, last recorded first, and report the symbols
// that nothing used; pass 4 only announces the breakpoints.
#include "driver/resolution.h"

#include <string_view>

#include "driver/assembly_state.h"
#include "driver/messages.h"
#include "encoding/token_lookup.h"

namespace {

// The words that tell the two kinds of symbol apart in the messages.
struct KindWords {
  std::string_view kind;       // "constant" or "label"
  std::string_view valueWord;  // "value" or "address"
  std::string_view tableWord;  // "constants" or "labels"
};

constexpr KindWords constantWords{"constant", "value", "constants"};
constexpr KindWords labelWords{"label", "address", "labels"};

void announce(int pass) {
  toConsole("Starting parse part ", pass, " of 5...");
  toLog("Pass ", pass, "/5");
}

void resolveReferences(const KindWords& w, TokenList& tokens, SymbolTable& table) {
  if (tokens.names.empty()) toLog("No ", w.kind, " tokens to be processed");
  const TokenIndex index(table.names);
  while (!tokens.names.empty()) {
    const std::string_view name = tokens.names.back();
    const Word address = tokens.addresses.back();
    const std::size_t position = findToken(index, name, state.tokenNotFound);
    if (state.tokenNotFound) undefinedSymbolError(w.kind, name);
    ++table.useCounts[position];
    const Word value = table.values[position];
    toLog("Found ", w.kind, " \"", name, "\" with ", w.valueWord, ' ', value, " in position ",
          position, " of the ", w.tableWord, " token table.");
    state.memoryImage[address] = value;
    // The name is a view into the list: it goes only once it has been used.
    tokens.names.pop_back();
    tokens.addresses.pop_back();
  }
}

void reportUnused(const KindWords& w, const SymbolTable& table) {
  for (std::size_t p = 0; p < table.names.size(); ++p) {
    if (table.useCounts[p] == 0) unusedSymbolWarning(w.kind, table.names[p], p, table.values[p]);
  }
}

void resolvePass(const KindWords& w, TokenList& tokens, SymbolTable& table) {
  resolveReferences(w, tokens, table);
  reportUnused(w, table);
}

}  // namespace

void resolveConstantReferences() {
  announce(2);
  const TokenList& tokens = state.constantTokens;
  if (tokens.names.size() != tokens.addresses.size()) {
    tokenCountError(tokens.names.size(), tokens.addresses.size());
  }
  resolvePass(constantWords, state.constantTokens, state.constants);
}

void resolveLabelReferences() {
  announce(3);
  resolvePass(labelWords, state.labelTokens, state.labels);
}

void processBreakpoints() {
  announce(4);
  if (state.breakpoints.empty()) toLog("No breakpoints to be processed");
}

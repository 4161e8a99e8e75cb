// Symbol files: "L,$hhhh,name" and "C,$hhhh,name" lines, written in pass 5 and loaded by the
// symbols directive. The fields are positional: nothing searches for the commas.
#include "driver/symbol_files.h"

#include "driver/assembly_state.h"
#include "driver/line_messages.h"
#include "driver/messages.h"
#include "driver/run_files.h"
#include "encoding/hex_text.h"
#include "encoding/number_syntax.h"
#include "encoding/separators.h"
#include "encoding/token_lookup.h"
#include "fileio/line_reader.h"

namespace {

constexpr std::size_t shortestSymbolLine = 9;
constexpr std::size_t valueFieldStart = 2;
constexpr std::size_t valueFieldLength = 5;
constexpr std::size_t nameStart = 8;

// What the loader holds of one of the two tables while it reads a file.
struct LoadTarget {
  std::string_view kind;       // "label" or "constant", in the duplicate warnings
  std::string_view tableWord;  // "label" or "constants"
  SymbolTable& table;
  TokenIndex index;
};

Word readValue(std::string_view line, const std::string& fileName) {
  const std::string_view field = line.substr(valueFieldStart, valueFieldLength);
  const auto value = parseNumber(field);
  if (!value) invalidSymbolFileNumberError(untilSeparator(field), fileName);
  return static_cast<Word>(*value);
}

void loadSymbol(LoadTarget& target, std::string_view name, Word value) {
  SymbolTable& table = target.table;
  const std::size_t position = findToken(target.index, name, state.tokenNotFound);
  if (state.tokenNotFound) {
    table.append(name, value, 1);
    target.index.add(table.names.size() - 1);
    return;
  }
  // Duplicates are warned about while warnings are on, and never counted.
  if (state.warningsOff) return;
  duplicateSymbolWarning(target.kind, target.tableWord, name, table.values[position], value);
  table.values[position] = value;
}

void readSymbols(LineReader& file, const std::string& fileName) {
  LoadTarget labels{"label", "label", state.labels, TokenIndex(state.labels.names)};
  LoadTarget constants{"constant", "constants", state.constants, TokenIndex(state.constants.names)};
  std::string_view line;
  for (;;) {
    const ReadOutcome outcome = readTextLine(file, line);
    if (outcome == ReadOutcome::End) return;
    if (outcome == ReadOutcome::Failed) readError(fileName);
    if (line.size() < shortestSymbolLine || (line[0] != 'L' && line[0] != 'C')) continue;
    const Word value = readValue(line, fileName);
    loadSymbol(line[0] == 'L' ? labels : constants, line.substr(nameStart), value);
  }
}

// Entry 0 of each table, the predefined symbol, is not counted.
std::size_t symbolCount() {
  return state.labels.names.size() - 1 + state.constants.names.size() - 1;
}

std::string symbolFilePath() {
  return state.symbolFileNameSet ? state.symbolFileName : state.outputFileName + ".SYM";
}

// Entry 0, the predefined symbol, is never written.
void writeEntries(OutStream& file, char kind, const SymbolTable& table) {
  for (std::size_t i = 1; i < table.names.size(); ++i) {
    put(file, kind);
    put(file, ",$");
    put(file, toHex4(table.values[i]));
    put(file, ',');
    put(file, table.names[i]);
    put(file, '\n');
  }
}

}  // namespace

void loadSymbolFile(const std::string& fileName) {
  LineReader file;
  if (!openLineReader(file, fileName)) {
    loadError(fileName);
  }
  yieldConsoleTo(file.file);
  readSymbols(file, fileName);
}

SymbolFileOutput prepareSymbolFile() {
  SymbolFileOutput output;
  output.wanted = state.symbolFileEnabled && symbolCount() > 0;
  if (!output.wanted) return output;
  output.path = symbolFilePath();
  allocateBuffer(output.file);
  return output;
}

void writeSymbolFile(SymbolFileOutput& output) {
  const std::size_t count = symbolCount();
  if (count == 0) {
    toLog("No symbols for generation.");
    return;
  }
  if (!output.wanted) return;
  const std::string& path = output.path;
  OutStream& file = output.file;
  if (!claimFiles({{file, path, FileRole::SymbolFile}})) createError(path);
  toConsole("Generating symbols file...");
  toLog("Writing ", count, " symbols to file ", path);
  writeEntries(file, 'L', state.labels);
  writeEntries(file, 'C', state.constants);
  put(file, '\n');
  if (!closeOutStream(file)) writeError(path);
  toConsole("Done generating.");
}

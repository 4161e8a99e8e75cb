// Symbol files: "L,$hhhh,name" and "C,$hhhh,name" lines, written in pass 5 and loaded by the
// symbols directive. The fields are positional: nothing searches for the commas.
#include "driver/symbol_files.h"

#include <vector>

#include "driver/file_conflicts.h"
#include "driver/files.h"
#include "driver/messages.h"
#include "encoding/encoder.h"

namespace {

constexpr std::size_t shortestSymbolLine = 9;
constexpr std::size_t valueFieldStart = 2;
constexpr std::size_t valueFieldLength = 5;
constexpr std::size_t nameStart = 8;

// One of the two tables, as the loader sees it.
struct SymbolTable {
  std::string_view duplicateConsole;
  std::string_view duplicateLog;
  NameList& names;
  std::vector<Word>& values;
  void (*append)(std::string_view, Word, std::int32_t);
};

SymbolTable labelTable() {
  return {"\tWARN: Duplicate label \"", "\tA duplicate symbol in the label table \"",
          state.labelNames, state.labelAddresses, appendLabel};
}

SymbolTable constantTable() {
  return {"\tWARN: Duplicate constant \"", "\tA duplicate symbol in the constants table \"",
          state.constantNames, state.constantValues, appendConstant};
}

// Duplicate warnings are never counted.
void warnDuplicate(const SymbolTable& table, std::string_view name, Word oldValue, Word newValue) {
  toConsole(LineTag{}, table.duplicateConsole, name, "\" loaded! Updating value from $",
            Hex4{oldValue}, " to $", Hex4{newValue}, '.');
  toLog(LineTag{}, table.duplicateLog, name, "\" was loaded, and it's value was changed from $",
        Hex4{oldValue}, " to $", Hex4{newValue}, '.');
}

Word readValue(std::string_view line, const std::string& fileName) {
  const std::string_view field = line.substr(valueFieldStart, valueFieldLength);
  const auto value = parseNumber(field);
  if (!value) invalidNumberError(untilSeparator(field), " in symbol file \"" + fileName + "\"");
  return static_cast<Word>(*value);
}

void loadSymbol(SymbolTable& table, TokenIndex& index, std::string_view name, Word value) {
  const std::size_t position = findToken(index, name);
  if (state.tokenNotFound) {
    table.append(name, value, 1);
    index.add(table.names.size() - 1);
    return;
  }
  if (state.warningsOff) return;
  warnDuplicate(table, name, table.values[position], value);
  table.values[position] = value;
}

void readSymbols(LineReader& file, const std::string& fileName) {
  SymbolTable labels = labelTable();
  SymbolTable constants = constantTable();
  TokenIndex labelIndex(state.labelNames);
  TokenIndex constantIndex(state.constantNames);
  std::string_view line;
  for (;;) {
    const ReadOutcome outcome = readTextLine(file, line);
    if (outcome == ReadOutcome::End) return;
    if (outcome == ReadOutcome::Failed) readError(fileName);
    if (line.size() < shortestSymbolLine || (line[0] != 'L' && line[0] != 'C')) continue;
    const Word value = readValue(line, fileName);
    const std::string_view name = line.substr(nameStart);
    if (line[0] == 'L') {
      loadSymbol(labels, labelIndex, name, value);
    } else {
      loadSymbol(constants, constantIndex, name, value);
    }
  }
}

std::string symbolFilePath() {
  return state.symbolFileNameSet ? state.symbolFileName : state.outputFileName + ".SYM";
}

void writeEntries(OutStream& file, char kind, const NameList& names,
                  const std::vector<Word>& values) {
  for (std::size_t i = 1; i < names.size(); ++i) {
    put(file, kind);
    put(file, ",$");
    put(file, toHex4(values[i]));
    put(file, ',');
    put(file, names[i]);
    put(file, '\n');
  }
}

}  // namespace

void loadSymbolFile(const std::string& fileName) {
  LineReader file;
  if (!openLineReader(file, fileName)) {
    loadError(fileName);
  }
  readSymbols(file, fileName);
}

void writeSymbolFile() {
  const std::size_t count = state.labelNames.size() - 1 + state.constantNames.size() - 1;
  if (count == 0) {
    toLog("No symbols for generation.");
    return;
  }
  if (!state.symbolFileEnabled) return;
  const std::string path = symbolFilePath();
  refuseSymbolFileOverRunFiles(path);
  OutStream file;
  if (!openOutStream(file, path)) {
    createError(path);
  }
  toConsole("Generating symbols file...");
  toLog("Writing ", count, " symbols to file ", path);
  writeEntries(file, 'L', state.labelNames, state.labelAddresses);
  writeEntries(file, 'C', state.constantNames, state.constantValues);
  put(file, '\n');
  if (!closeOutStream(file)) {
    writeError(path);
  }
  toConsole("Done generating.");
}

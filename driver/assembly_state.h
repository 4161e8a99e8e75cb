// The process-wide state of one assembly: memory image, location counter, symbol tables,
// reference lists, encoder results, run settings and the streams of the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/files.h"
#include "driver/name_list.h"
#include "driver/out_stream.h"

using Word = std::uint16_t;

inline constexpr Word defaultOrigin = 0x2000;
inline constexpr std::size_t addressSpaceWords = 65536;

struct AssemblyState {
  // No initializer of its own: every instance has static storage or is value-initialized
  // (AssemblyState{}), so the image starts as zeros without being written at start-up, and
  // untouched pages of it cost nothing.
  std::array<Word, addressSpaceWords> memoryImage;
  Word currentAddress = defaultOrigin;
  Word startAddress = defaultOrigin;
  Word highestAddress = 0;
  Word wordLimit = 0xFFFF;
  bool vectorStorage = true;
  bool romOutput = true;
  Word resetVector = defaultOrigin;
  Word interrupt1Vector = defaultOrigin;
  Word interrupt2Vector = defaultOrigin;
  Word softwareInterruptVector = defaultOrigin;
  bool counterRunning = false;
  Word counterStart = 0;
  Word counterValue = 0;

  // Label and constant tables: parallel sequences, always appended together.
  NameList labelNames;
  std::vector<Word> labelAddresses;
  std::vector<std::int32_t> labelUseCounts;
  NameList constantNames;
  std::vector<Word> constantValues;
  std::vector<std::int32_t> constantUseCounts;

  // References to patch: entry k of a name list belongs to entry k of its address list.
  NameList labelTokenNames;
  std::vector<Word> labelTokenAddresses;
  NameList constantTokenNames;
  std::vector<Word> constantTokenAddresses;

  std::vector<Word> breakpoints;

  // Encoder results, written by every call of the encoder.
  Word encOpcode = 0;
  bool encHasOperand = false;
  Word encOperand = 0;
  bool encSymbolic = false;
  bool encConstantRef = false;
  bool encInvalid = false;
  // Operand faults the instruction table cannot express: pass 1 turns them into errors.
  bool encMissingOperand = false;
  bool encBadNumber = false;
  std::string encBadNumberText;

  bool tokenNotFound = false;

  std::string inputFileName;
  std::string outputFileName;
  std::string versionString = VXAS_VERSION;

  // Run settings and counters.
  bool logEnabled = false;
  bool warningsOff = false;
  bool literalMode = true;
  bool symbolFileEnabled = false;
  std::string symbolFileName;
  bool symbolFileNameSet = false;
  std::int32_t warningCount = 0;
  // 64 bits, so that a source of more than 2,147,483,647 lines is still counted right.
  std::int64_t lineNumber = 1;
};

// The log is always this file of the working directory.
inline constexpr const char* logFileName = "asm.log";

// The streams that stay open for the whole run.
struct RunStreams {
  OutStream console{1};
  OutStream log;
  LineReader source;
};

extern AssemblyState state;
extern RunStreams streams;

// Back to the initial values and closed streams, so that each assembly starts clean.
void resetAssemblyState();

// Appends an entry to the label or constant table, to all three sequences at once.
void appendLabel(std::string_view name, Word address, std::int32_t useCount);
void appendConstant(std::string_view name, Word value, std::int32_t useCount);

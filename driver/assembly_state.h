// The process-wide state of one assembly: memory image, location counter, symbol tables,
// reference lists, encoder results, run settings and the streams of the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/encoder_results.h"
#include "encoding/name_list.h"
#include "encoding/word.h"
#include "fileio/file_identity.h"
#include "fileio/line_reader.h"
#include "fileio/out_stream.h"

inline constexpr Word defaultOrigin = 0x2000;
inline constexpr std::size_t addressSpaceWords = 65536;

// Every word of the address space, indexed by address.
using MemoryImage = std::array<Word, addressSpaceWords>;

// A label or a constant table: entry k is a name, its address or value, and the number of
// references resolved to it. Entry 0 of both tables is "AssembleAddress".
struct SymbolTable {
  NameList names;
  std::vector<Word> values;
  std::vector<std::int32_t> useCounts;

  // Appends to the three sequences at once, so that they never drift apart.
  void append(std::string_view name, Word value, std::int32_t useCount);
};

// References to patch: entry k of the names belongs to entry k of the addresses, the word that
// receives the symbol's value.
struct TokenList {
  NameList names;
  std::vector<Word> addresses;

  void append(std::string_view name, Word address);
};

// The part a file plays in a run; the text memory file and the byte files are never both written.
enum class FileRole { Source, Log, TextMemoryFile, HiByteFile, LoByteFile, SymbolFile, Count };

// One entry per role: the regular file that has it, or none while no file has it, or when its
// file is a device, a pipe or a socket.
using RunFiles = std::array<std::optional<FileId>, static_cast<std::size_t>(FileRole::Count)>;

struct AssemblyState {
  // No initializer of its own: every instance has static storage or is value-initialized
  // (AssemblyState{}), so the image starts as zeros without being written at start-up, and
  // untouched pages of it cost nothing.
  MemoryImage memoryImage;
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

  SymbolTable labels;     // values are addresses
  SymbolTable constants;  // values are the constants' values

  TokenList labelTokens;     // "/" references
  TokenList constantTokens;  // "\" references

  std::vector<Word> breakpoints;

  EncoderResults encoder;
  bool tokenNotFound = false;  // set by the latest lookup that found nothing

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

  // The files of this run by role, as they were while open: every file the run writes is compared
  // with them, whatever their names reach by then.
  RunFiles runFiles;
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

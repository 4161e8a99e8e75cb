// How the assembler writes to the console and the log: the number forms, the line tag, the
// log line prefix, the one error exit, and the errors and warnings that are not about a source
// line (those are in line_messages.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/assembly_state.h"

// "$", the value in hexadecimal at least four wide with the stream's fill, " [", the value in
// decimal, "]". A negative value shows the eight digits of its 32-bit two's complement.
struct Dollar {
  std::int64_t value;
};
// The hexadecimal part of the dollar form alone; the stream is decimal again afterwards.
struct Hex4 {
  std::int64_t value;
};
// A decimal value right-aligned in a field of `width`, filled with the stream's fill.
struct Padded {
  std::int64_t value;
  int width;
};
// "L", the number of the source line being processed and a TAB: the tag that opens every
// message about a source line, on the console and in the log.
struct LineTag {
  LineTag();
  std::string_view text() const { return {chars, size}; }

  char chars[24];
  std::size_t size;
};

void put(OutStream& out, Dollar d);
void put(OutStream& out, Hex4 h);
void put(OutStream& out, Padded p);
void put(OutStream& out, const LineTag& tag);

// One console line; the line end flushes.
template <class... Parts>
void toConsole(const Parts&... parts) {
  (put(streams.console, parts), ...);
  endLine(streams.console);
}

// One log line when logging; the line end flushes.
template <class... Parts>
void toLog(const Parts&... parts) {
  if (!state.logEnabled) return;
  (put(streams.log, parts), ...);
  endLine(streams.log);
}

// "A" + address + " " + the line tag, opening the log line of a source line.
void writeLogPrefix();

// Thrown by the error exit; the run's entry point turns it into the exit status.
struct AssemblyStop {
  int status;
};

// Ends the run with status 1 once an error has written its console lines and its log line:
// closes the log and the source and stops the run.
[[noreturn]] void errorExit();
// Memory that has run out: drops the lines still being built on the console and in the log,
// writes "Error: Out of memory" to both, closes the log and the source and ends the process with
// status 1. It allocates nothing and throws nothing, so it serves as the allocator's
// new-handler, before any exception would have to be made.
[[noreturn]] void outOfMemoryExit() noexcept;

// A source or symbol file that cannot be opened, or that could not be read to its end.
[[noreturn]] void loadError(const std::string& fileName);
[[noreturn]] void readError(const std::string& fileName);

// An output or symbol file that cannot be created, or whose writing failed; the two-name forms
// are for the byte files, each of which is named.
[[noreturn]] void createError(const std::string& fileName);
[[noreturn]] void createErrors(const std::string& first, const std::string& second);
[[noreturn]] void writeError(const std::string& fileName);
[[noreturn]] void writeErrors(const std::string& first, const std::string& second);

// A file of the run that would be written over another file of the run, which it is: the source
// as the log, an output file (text, byte or symbol file) as the source or the log, the symbol
// file as an output file, and the two byte files as one file.
[[noreturn]] void sourceIsLogError(const std::string& fileName);
[[noreturn]] void outputIsSourceError(const std::string& fileName);
[[noreturn]] void outputIsLogError(const std::string& fileName);
[[noreturn]] void byteFilesAreOneError(const std::string& hiName, const std::string& loName);
[[noreturn]] void symbolFileIsOutputError(const std::string& fileName);

// Errors and warnings of the resolution passes.
[[noreturn]] void tokenCountError(std::size_t names, std::size_t addresses);
[[noreturn]] void undefinedSymbolError(std::string_view kind, std::string_view name);
// An unused symbol is always counted and logged; its console line obeys warnings off.
void unusedSymbolWarning(std::string_view kind, std::string_view name, std::size_t position,
                         Word value);

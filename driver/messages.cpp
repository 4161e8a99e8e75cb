// How the assembler writes to the console and the log.
#include "driver/messages.h"

#include <charconv>
#include <cstdlib>

void put(OutStream& out, Hex4 h) {
  putHex(out, static_cast<std::uint32_t>(h.value), 4);
}

// With the fill at '0', a value of 26 comes out as "$001A [26]": the hex part goes through Hex4,
// then the decimal part follows inside the brackets.
void put(OutStream& out, Dollar d) {
  put(out, '$');
  put(out, Hex4{d.value});
  put(out, " [");
  putDecimal(out, d.value);
  put(out, ']');
}

void put(OutStream& out, Padded p) {
  putPadded(out, p.value, p.width);
}

LineTag::LineTag() {
  chars[0] = 'L';
  char* const end = std::to_chars(chars + 1, chars + sizeof chars - 1, state.lineNumber).ptr;
  *end = '\t';
  // The size counts the "L", the digits and the TAB.
  size = static_cast<std::size_t>(end + 1 - chars);
}

void put(OutStream& out, const LineTag& tag) {
  put(out, tag.text());
}

void writeLogPrefix() {
  if (!state.logEnabled) return;
  OutStream& log = streams.log;
  log.fill = '0';
  put(log, 'A');
  put(log, Hex4{state.currentAddress});
  put(log, ' ');
  put(log, LineTag{});
}

namespace {

// Only the run's log and source streams are closed. The output files of pass 5 are streams local
// to their writers.
void closeRunFiles() {
  closeOutStream(streams.log);
  closeLineReader(streams.source);
}

}  // namespace

// Throwing, not exiting, lets runAssembler catch the stop, put back the previous new-handler and
// return the status.
void errorExit() {
  closeRunFiles();
  throw AssemblyStop{1};
}

// Lines still being built are dropped first, so the error line does not follow a half line.
// std::_Exit ends the process without destructors or exit handlers, so nothing more runs.
void outOfMemoryExit() noexcept {
  discardPending(streams.console);
  discardPending(streams.log);
  toConsole("Error: Out of memory");
  toLog("Error: Out of memory");
  closeRunFiles();
  std::_Exit(1);
}

// The console line names the file; the log line does not.
void loadError(const std::string& fileName) {
  toConsole("Load error: No such file \"", fileName, "\" exists!");
  toLog("Error: Specified input file could not be accessed");
  errorExit();
}

void readError(const std::string& fileName) {
  toConsole("Read error: Couldn't read file \"", fileName, "\"!");
  toLog("Error: Specified input file could not be read");
  errorExit();
}

namespace {

// "Write error: Couldn't create file "NAME"!" and the like.
void couldNot(std::string_view verb, const std::string& fileName) {
  toConsole("Write error: Couldn't ", verb, " file \"", fileName, "\"!");
}

// "Write error: Output file "NAME" is the source file!" and the like.
void fileIs(std::string_view error, const std::string& fileName, std::string_view what) {
  toConsole(error, " \"", fileName, "\" is ", what, "!");
}

}  // namespace

void createError(const std::string& fileName) {
  couldNot("create", fileName);
  toLog("Error: Specified output file could not be created");
  errorExit();
}

// This writes two console lines, one per name, and a single log line.
void createErrors(const std::string& first, const std::string& second) {
  couldNot("create", first);
  couldNot("create", second);
  toLog("Error: Specified output files could not be created");
  errorExit();
}

void writeError(const std::string& fileName) {
  couldNot("write", fileName);
  toLog("Error: Specified output file could not be written");
  errorExit();
}

// As with createErrors, both names reach the console under one log line.
void writeErrors(const std::string& first, const std::string& second) {
  couldNot("write", first);
  couldNot("write", second);
  toLog("Error: Specified output files could not be written");
  errorExit();
}

// The source is the log, which is neither emptied nor the run's log stream yet: the error has no
// log line, and the file is left as it was.
void sourceIsLogError(const std::string& fileName) {
  fileIs("Load error: Source file", fileName, "the log file");
  errorExit();
}

void outputIsSourceError(const std::string& fileName) {
  fileIs("Write error: Output file", fileName, "the source file");
  toLog("Error: Specified output file is the source file");
  errorExit();
}

void outputIsLogError(const std::string& fileName) {
  fileIs("Write error: Output file", fileName, "the log file");
  toLog("Error: Specified output file is the log file");
  errorExit();
}

void byteFilesAreOneError(const std::string& hiName, const std::string& loName) {
  toConsole("Write error: Byte files \"", hiName, "\" and \"", loName, "\" are the same file!");
  toLog("Error: Specified output files are the same file");
  errorExit();
}

void symbolFileIsOutputError(const std::string& fileName) {
  fileIs("Write error: Symbol file", fileName, "an output file");
  toLog("Error: Specified symbol file is an output file");
  errorExit();
}

void tokenCountError(std::size_t names, std::size_t addresses) {
  toConsole("ERROR: Number of constant name tokens is different from constant address tokens!");
  toLog("Constant name tokens ", names, " is different from constant address tokens ", addresses);
  errorExit();
}

void undefinedSymbolError(std::string_view kind, std::string_view name) {
  toConsole("Error: Undefined ", kind, " \"", name, "\"");
  toLog("No ", kind, " named \"", name, "\" could be found in the token table.");
  errorExit();
}

// The count rises even with warnings off, so the final summary still counts this warning. The log
// line adds the table position and the value in the dollar form.
void unusedSymbolWarning(std::string_view kind, std::string_view name, std::size_t position,
                         Word value) {
  ++state.warningCount;
  if (!state.warningsOff) toConsole("WARN: Unused ", kind, " \"", name, "\"!");
  toLog("WARN: Unused ", kind, " \"", name, "\" with ID ", position, " and value ", Dollar{value});
}

// Start-up from the command line, the order of the passes, and the end of a complete run.
#include "driver/run.h"

#include <new>
#include <span>
#include <utility>

#include "driver/messages.h"
#include "driver/output_writers.h"
#include "driver/pass1.h"
#include "driver/resolution.h"
#include "driver/run_files.h"
#include "driver/symbol_files.h"
#include "fileio/line_reader.h"

namespace {

using Arguments = std::span<const char* const>;

void printUsage() {
  toConsole(
      "\nNo input file specified, nothing to assemble!\nUsage:\n\tvxas.exe infile outfile bin/rom "
      "log");
}

// Only the presence of the arguments after the output name counts, never their text.
void readCommandLine(Arguments args) {
  state.inputFileName = args[1];
  if (args.size() == 2) {
    toConsole("\nNo output file specified.");
    state.outputFileName = "output.rom";
    state.romOutput = true;
    state.logEnabled = true;
    state.warningsOff = false;
    return;
  }
  state.outputFileName = args[2];
  state.romOutput = args.size() > 3;
  state.logEnabled = args.size() > 4;
  state.warningsOff = args.size() > 5;
}

void writeLogHeader(Arguments args) {
  streams.log.fill = '0';
  toLog("Kestrel Vexa Assembler v", state.versionString);
  toLog("Argument count: ", args.size());
  put(streams.log, "Command line: ");
  for (const char* word : args) {
    put(streams.log, word);
    put(streams.log, ' ');
  }
  toLog();
  toLog("Input file:\t", state.inputFileName);
  toLog("Output file:\t", state.outputFileName);
}

// The log is written only once it is known not to be the source and has been emptied: until
// then it stays out of the run's log stream, so that even an error exit leaves the file as it
// was. A log that cannot be created or emptied is not reported: its lines are lost and the run
// goes on. A source that could not be opened is reported after the header, which the log then
// holds with the error line.
void startLog(Arguments args) {
  if (!state.logEnabled) return;
  OutStream log;
  const std::string name = logFileName;
  if (claimFiles({{log, name, FileRole::Log}})) streams.log = std::move(log);
  writeLogHeader(args);
}

void endRun() {
  toLog(state.warningCount, " warnings during assembly.");
  toLog("Done.");
  closeOutStream(streams.log);
  closeLineReader(streams.source);
}

void assemble(Arguments args) {
  readCommandLine(args);
  startLog(args);
  if (streams.source.fd < 0) loadError(state.inputFileName);
  const std::int64_t linesRead = runPass1();
  endPass1();
  resolveConstantReferences();
  resolveLabelReferences();
  processBreakpoints();
  // Made before pass 5 creates any file, so that nothing is allocated once one exists.
  SymbolFileOutput symbolFile = prepareSymbolFile();
  runPass5(linesRead);
  writeSymbolFile(symbolFile);
  endRun();
}

// Before anything is allocated or written, the console knows the source: standard output's
// identity is read and the source opened by its name as it stands, so that the console gives way
// to it before any line, an out-of-memory line included. Only then does the console get its
// buffer, before its first line.
int runWith(Arguments args) {
  streams.console.file = regularFileOf(streams.console.fd);
  if (args.size() >= 2) claimSource(args[1]);
  allocateBuffer(streams.console);
  toConsole("Kestrel Vexa Assembler v", state.versionString);
  if (args.size() < 2) {
    printUsage();
    return 1;
  }
  assemble(args);
  return 0;
}

}  // namespace

int runAssembler(int argc, const char* const* argv) {
  const std::new_handler previous = std::set_new_handler(outOfMemoryExit);
  int status = 0;
  try {
    status = runWith(Arguments(argv, static_cast<std::size_t>(argc)));
  } catch (const AssemblyStop& stop) {
    status = stop.status;
  } catch (const std::bad_alloc&) {
    outOfMemoryExit();  // thrown by hand: a table too large for its index, say
  }
  std::set_new_handler(previous);
  return status;
}

int runAssembler(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& word : args) argv.push_back(word.c_str());
  return runAssembler(static_cast<int>(argv.size()), argv.data());
}

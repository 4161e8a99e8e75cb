// Start-up from the command line, the order of the passes, and the end of a complete run.
#include "driver/run.h"

#include <new>

#include "driver/file_conflicts.h"
#include "driver/messages.h"
#include "driver/output_writers.h"
#include "driver/pass1.h"
#include "driver/resolution.h"
#include "driver/symbol_files.h"
#include "fileio/line_reader.h"

namespace {

void printUsage() {
  toConsole(
      "\nNo input file specified, nothing to assemble!\nUsage:\n\tvxas.exe infile outfile bin/rom "
      "log");
}

// Only the presence of the arguments after the output name counts, never their text.
void readCommandLine(const std::vector<std::string>& args) {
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

// A log that cannot be created is not reported: its lines are lost and the run goes on. It is
// opened as it is, and emptied only once it is known not to be the source.
void openLog() {
  if (state.logEnabled) openOutStream(streams.log, logFileName);
}

// A log that cannot be emptied is as one that cannot be created: its old lines are kept whole.
void emptyLog() {
  if (!emptyOutStream(streams.log)) closeOutStream(streams.log);
}

void writeLogHeader(const std::vector<std::string>& args) {
  if (!state.logEnabled) return;
  streams.log.fill = '0';
  toLog("Kestrel Vexa Assembler v", state.versionString);
  toLog("Argument count: ", args.size());
  put(streams.log, "Command line: ");
  for (const std::string& word : args) {
    put(streams.log, word);
    put(streams.log, ' ');
  }
  toLog();
  toLog("Input file:\t", state.inputFileName);
  toLog("Output file:\t", state.outputFileName);
}

// The source is opened before the log is emptied, so that a source that turns out to be the
// log finds it as it was; a source that cannot be opened is reported after the header, which
// the log then holds with the error line.
void openFiles(const std::vector<std::string>& args) {
  refuseSourceNamedAsLog();
  openLog();
  const bool sourceOpen = openLineReader(streams.source, state.inputFileName);
  refuseSourceOpenAsLog();
  emptyLog();
  writeLogHeader(args);
  if (!sourceOpen) loadError(state.inputFileName);
}

void endRun() {
  toLog(state.warningCount, " warnings during assembly.");
  toLog("Done.");
  closeOutStream(streams.log);
  closeLineReader(streams.source);
}

// The allocation that failed was refused whole, so these short messages still find room.
int outOfMemory() {
  try {
    errorExit({"Error: Out of memory"}, "Error: Out of memory");
  } catch (const AssemblyStop& stop) {
    return stop.status;
  }
}

void assemble(const std::vector<std::string>& args) {
  readCommandLine(args);
  openFiles(args);
  const std::int64_t linesRead = runPass1();
  endPass1();
  resolveConstantReferences();
  resolveLabelReferences();
  processBreakpoints();
  runPass5(linesRead);
  writeSymbolFile();
  endRun();
}

// The banner, the argument check and the run.
int runWith(const std::vector<std::string>& args) {
  toConsole("Kestrel Vexa Assembler v", state.versionString);
  if (args.size() < 2) {
    printUsage();
    return 1;
  }
  assemble(args);
  return 0;
}

// Every step of a run ends in its status, an error exit and memory that runs out included.
template <class Run>
int guarded(Run run) {
  try {
    return run();
  } catch (const AssemblyStop& stop) {
    return stop.status;
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

}  // namespace

int runAssembler(const std::vector<std::string>& args) {
  return guarded([&args] { return runWith(args); });
}

int runAssembler(int argc, const char* const* argv) {
  return guarded([argc, argv] { return runWith(std::vector<std::string>(argv, argv + argc)); });
}

// Start-up from the command line, the order of the passes, and the end of a complete run.
#include "driver/run.h"

#include <new>
#include <utility>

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

// Opened as it is, and written only once it is known not to be the source and has been emptied:
// until then it stays out of the run's log stream, so that even an error exit leaves the file as
// it was. A log that cannot be created or emptied is not reported: its lines are lost and the
// run goes on.
OutStream openLog() {
  OutStream log;
  if (state.logEnabled) openOutStream(log, logFileName);
  return log;
}

// The console gives way to the log before the log is emptied; a log that cannot be emptied is
// closed as it was.
void startLog(OutStream& log) {
  yieldConsoleTo(log.file);
  if (truncateToEmpty(log)) streams.log = std::move(log);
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

// The source is open already (see openSource): a source that turns out to be the log finds it as
// it was, and a source that could not be opened is reported after the header, which the log then
// holds with the error line.
void openFiles(const std::vector<std::string>& args) {
  refuseSourceNamedAsLog();
  OutStream log = openLog();
  refuseSourceOpenAsLog(log);
  startLog(log);
  writeLogHeader(args);
  if (streams.source.fd < 0) loadError(state.inputFileName);
}

// Everything that writing the output files allocates is allocated before the first of them is
// created, so that memory that runs out creates no file: the record of their identities, and the
// symbol file's name and buffer.
SymbolFileOutput prepareOutputFiles() {
  state.outputFiles.reserve(outputFileCount());
  return prepareSymbolFile();
}

void endRun() {
  toLog(state.warningCount, " warnings during assembly.");
  toLog("Done.");
  closeOutStream(streams.log);
  closeLineReader(streams.source);
}

// A line still being built on the console or in the log is dropped, so that the message stands
// on a line of its own. Neither writing nor the error exit allocates, so this works when no
// allocation at all can succeed.
int outOfMemory() {
  discardPending(streams.console);
  discardPending(streams.log);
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
  SymbolFileOutput symbolFile = prepareOutputFiles();
  runPass5(linesRead);
  writeSymbolFile(symbolFile);
  endRun();
}

// Standard output may be a regular file that the run is about to read or write: its identity is
// read before anything is written.
void startConsole() {
  OutStream& console = streams.console;
  console.file = regularFileOf(console.fd);
  reserveOutStream(console);
}

// The source is opened before the banner and the console judged against the open file, so that
// no console line reaches the file the run reads, whatever its name reaches by then. Its buffer
// is allocated before the log is created, so that memory that runs out leaves no new empty log.
void openSource(const std::vector<std::string>& args) {
  if (args.size() < 2) return;
  openLineReader(streams.source, args[1]);
  yieldConsoleTo(streams.source.file);
}

// The banner, the argument check and the run.
int runWith(const std::vector<std::string>& args) {
  startConsole();
  openSource(args);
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

// Memory that runs out at any allocation of a run, the first included, ends the run as any error
// ends: status 1, "Error: Out of memory" as a console line of its own after whole lines only,
// the same line closing a log that holds this run's lines, and no file harmed: an old file is
// left as it was and no new file is left behind, but for a log of this run. A run that does
// without the failed allocation is complete, its files the same as without a failure.
//
// Each allocation of a run in turn is made to fail, either alone or with every later one, for
// runs of several kinds, with old files in place and without, and with standard output on a
// file of its own, appended to the source, over the source from its start, and emptied onto the
// log: a console on the source leaves it byte for byte as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "driver/run.h"
#include "support/file_bytes.h"

namespace {

// While counting: the allocations made so far in this run. One fails when its number is
// `failAt`, or from `failAt` on when `failFromThereOn`.
bool counting = false;
long allocationsMade = 0;
long failAt = -1;
bool failFromThereOn = false;

bool injectedFailure() {
  if (!counting) return false;
  const long number = allocationsMade++;
  return failAt >= 0 && (number == failAt || (failFromThereOn && number > failAt));
}

// As the library's own allocation functions do: while there is no memory, the new-handler runs
// when there is one, and without one the allocation fails.
void* allocate(std::size_t size) {
  bool fails = injectedFailure();
  for (;;) {
    if (!fails) {
      if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
    fails = fails && failFromThereOn;
  }
}

void* allocateOrNull(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

const std::string outOfMemoryLine = "Error: Out of memory\n";

std::string manyLabels() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "lab" + std::to_string(i) + ":\n\tnop\n";
  for (int i = 0; i < 2000; i += 3) text += "\tjmp /lab" + std::to_string(i) + "\n";
  return text;
}

struct RunCase {
  const char* name;
  std::string source;
  std::vector<std::string> args;     // after the program's name
  std::vector<std::string> outputs;  // the files the run writes, the log aside
};

const RunCase runCases[] = {
    {"TextMemoryFileAndLog",
     "start:\n\tnop\nUNUSED = 5\n\tjmp /start\n",
     {"p.vxs", "o.rom", "rom", "log"},
     {"o.rom"}},
    {"ByteFilesSymbolFileAndLog",
     ".binary\n.dosym\nstart:\n\tnop\nUNUSED = 5\n\tjmp /start\n",
     {"p.vxs", "x", "rom", "log"},
     {"HI_x", "LO_x", "x.SYM"}},
    {"ByteFilesWithoutLog", "start:\n\tnop\n\tjmp /start\n", {"p.vxs", "x"}, {"HI_x", "LO_x"}},
    {"SourceAlone", "start:\n\tnop\n\tjmp /start\n", {"p.vxs"}, {"output.rom"}},
    {"TwoThousandLabels", manyLabels(), {"p.vxs", "o.rom", "rom", "log"}, {"o.rom"}},
};

// Where standard output goes: a file of its own outside the working directory, or a file of the
// working directory opened as a shell opens it for `>>`, `1<>` or `>`.
struct Console {
  const char* name;
  const char* file;  // in the working directory; none for a file of its own
  int flags;
};

const Console consoles[] = {
    {"OwnFile", nullptr, 0},
    {"AppendedToSource", "p.vxs", O_WRONLY | O_APPEND},
    {"OverSource", "p.vxs", O_RDWR},
    {"EmptiedOntoLog", "asm.log", O_WRONLY | O_CREAT | O_TRUNC},
};

using Param = std::tuple<RunCase, Console>;

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

void PrintTo(const Console& c, std::ostream* os) {
  *os << "console on " << c.name;
}

// What one run leaves: its status, its console when it has a file of its own, and every file of
// its working directory.
struct Outcome {
  int status;
  std::string console;
  Files files;
};

// Whole lines from the start of `complete`, none of them cut.
bool isWholeLinesOf(const std::string& lines, const std::string& complete) {
  return complete.compare(0, lines.size(), lines) == 0 && (lines.empty() || lines.back() == '\n');
}

// `text` is whole lines of a complete run's `complete`, then the out-of-memory line.
bool endsInOutOfMemory(const std::string& text, const std::string& complete) {
  if (text.size() < outOfMemoryLine.size()) return false;
  const std::size_t cut = text.size() - outOfMemoryLine.size();
  return text.compare(cut, std::string::npos, outOfMemoryLine) == 0 &&
         isWholeLinesOf(text.substr(0, cut), complete);
}

class OutOfMemory : public ::testing::TestWithParam<Param> {
 protected:
  const RunCase& runCase() const { return std::get<0>(GetParam()); }
  const Console& console() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    home = fs::current_path();
    const std::string id = std::to_string(::getpid());
    dir = fs::temp_directory_path() / ("vxas_out_of_memory_" + id);
    consoleFile = fs::temp_directory_path() / ("vxas_out_of_memory_console_" + id);
    errorFile = fs::temp_directory_path() / ("vxas_out_of_memory_errors_" + id);
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
    fs::remove(consoleFile);
    fs::remove(errorFile);
  }

  // The source, and with `oldFiles` an old log and an old file of each output's name; a log that
  // standard output empties is empty before the run.
  Files prepare(bool oldFiles) {
    const RunCase& c = runCase();
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove(entry);
    writeFile("p.vxs", c.source);
    if (oldFiles) {
      writeFile("asm.log", "an old log line\nand another\n");
      for (const std::string& output : c.outputs) writeFile(output, "an old " + output + "\n");
    }
    if (console().flags & O_TRUNC) writeFile(console().file, "");
    return filesNow();
  }

  Files filesNow() const {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
  }

  int openConsole(const Console& where) const {
    if (where.file == nullptr) {
      return ::open(consoleFile.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    return ::open(where.file, where.flags | O_CLOEXEC, 0600);
  }

  // One run in a process of its own, as fresh as a new one (this process never runs the
  // assembler), with the console where `where` says and the error stream in a file of its own.
  // `made` receives the number of allocations the run made.
  Outcome run(const Console& where, long failing, bool fromThereOn, long* made = nullptr) {
    std::vector<const char*> argv{"vxas"};
    for (const std::string& word : runCase().args) argv.push_back(word.c_str());
    const int console = openConsole(where);
    const int errors = ::open(errorFile.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int counted[2];
    if (console < 0 || errors < 0 || ::pipe(counted) != 0) throw std::runtime_error("no files");
    const pid_t child = ::fork();
    if (child == 0) runAsChild(argv, console, errors, counted[1], failing, fromThereOn);
    ::close(counted[1]);
    long count = -1;
    if (::read(counted[0], &count, sizeof count) != sizeof count) count = -1;
    ::close(counted[0]);
    int waited = 0;
    ::waitpid(child, &waited, 0);
    ::close(console);
    ::close(errors);
    if (made != nullptr) *made = count;
    EXPECT_EQ(readFile(errorFile), "") << "on the error stream";
    const int status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
    return {status, where.file == nullptr ? readFile(consoleFile) : "", filesNow()};
  }

  // The child's side of a run: its allocations fail as asked, and their count goes up the pipe.
  [[noreturn]] static void runAsChild(const std::vector<const char*>& argv, int console, int errors,
                                      int countPipe, long failing, bool fromThereOn) {
    ::dup2(console, 1);
    ::dup2(errors, 2);
    failAt = failing;
    failFromThereOn = fromThereOn;
    counting = true;
    const int status = runAssembler(static_cast<int>(argv.size()), argv.data());
    counting = false;
    if (::write(countPipe, &allocationsMade, sizeof allocationsMade) < 0) ::_exit(100);
    ::_exit(status);
  }

  // A run ended by memory that ran out: its console and every file, old or new. The log is this
  // run's: its header at least, then the out-of-memory line. On a log that standard output
  // empties, the console's lines come first, until the log takes the file over.
  void expectEndedCleanly(const Outcome& run, const Outcome& complete, const Outcome& ownConsole,
                          const Files& before) const {
    if (console().file == nullptr) {
      EXPECT_TRUE(endsInOutOfMemory(run.console, complete.console)) << run.console;
    }
    const bool consoleOnLog =
        console().file != nullptr && console().file == std::string_view("asm.log");
    for (const auto& [name, bytes] : run.files) {
      const auto old = before.find(name);
      if (old != before.end() && old->second == bytes) continue;
      if (name == "asm.log") {
        const auto log = complete.files.find(name);
        const bool ofLog = log != complete.files.end() && bytes != outOfMemoryLine &&
                           endsInOutOfMemory(bytes, log->second);
        EXPECT_TRUE(ofLog || (consoleOnLog && endsInOutOfMemory(bytes, ownConsole.console)))
            << bytes;
        continue;
      }
      ADD_FAILURE() << (old == before.end() ? "new file " : "changed file ") << name << ":\n"
                    << bytes.substr(0, 200);
    }
    for (const auto& [name, bytes] : before) {
      EXPECT_TRUE(run.files.count(name)) << name << " is gone";
    }
  }

  fs::path home;
  fs::path dir;
  fs::path consoleFile;
  fs::path errorFile;
};

TEST_P(OutOfMemory, EndsAsAnyErrorEndsOrCompletes) {
  for (bool oldFiles : {false, true}) {
    prepare(oldFiles);
    const Outcome ownConsole = run(consoles[0], -1, false);
    prepare(oldFiles);
    long allocations = 0;
    const Outcome complete = run(console(), -1, false, &allocations);
    ASSERT_EQ(complete.status, 0) << ownConsole.console;
    ASSERT_GT(allocations, 0);
    for (bool fromThereOn : {false, true}) {
      for (long failing = 0; failing <= allocations; ++failing) {
        SCOPED_TRACE(std::string(oldFiles ? "old files, " : "no old files, ") + "allocation " +
                     std::to_string(failing) + (fromThereOn ? " and every later one" : " alone") +
                     " failing");
        const Files before = prepare(oldFiles);
        const Outcome outcome = run(console(), failing, fromThereOn);
        if (outcome.status == 0) {
          EXPECT_EQ(outcome.console, complete.console);
          EXPECT_EQ(outcome.files, complete.files);
        } else {
          ASSERT_EQ(outcome.status, 1);
          expectEndedCleanly(outcome, complete, ownConsole, before);
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

std::string paramName(const ::testing::TestParamInfo<Param>& param) {
  return std::string(std::get<0>(param.param).name) + "_ConsoleOn" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory,
                         ::testing::Combine(::testing::ValuesIn(runCases),
                                            ::testing::ValuesIn(consoles)),
                         paramName);

}  // namespace

// Memory that runs out at any allocation of a run, the copy of the command line included, ends
// the run as any error ends: status 1, "Error: Out of memory" as a console line of its own after
// whole lines only, the same line closing a log that holds this run's lines, and no file harmed:
// an old file is left as it was and no new file is left behind, but for a log of this run. A run
// that does without the failed allocation is complete, its files the same as without a failure.
//
// Each allocation of a run in turn is made to fail, either alone or with every later one, for
// runs of several kinds, with old files in place and without.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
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

void* allocate(std::size_t size) {
  if (counting) {
    const long number = allocationsMade++;
    if (failAt >= 0 && (number == failAt || (failFromThereOn && number > failAt))) {
      throw std::bad_alloc();
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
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

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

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

// What one run leaves: its status, its console and every file of its working directory.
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

class OutOfMemory : public ::testing::TestWithParam<RunCase> {
 protected:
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

  // The source, and with `oldFiles` an old log and an old file of each output's name.
  Files prepare(bool oldFiles) {
    const RunCase& c = GetParam();
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove(entry);
    writeFile("p.vxs", c.source);
    if (oldFiles) {
      writeFile("asm.log", "an old log line\nand another\n");
      for (const std::string& output : c.outputs) writeFile(output, "an old " + output + "\n");
    }
    return filesNow();
  }

  Files filesNow() const {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
  }

  // One run in a process of its own, as fresh as a new one (this process never runs the
  // assembler), with the console and the error stream in files of their own. `made` receives
  // the number of allocations the run made.
  Outcome run(long failing, bool fromThereOn, long* made = nullptr) {
    std::vector<const char*> argv{"vxas"};
    for (const std::string& word : GetParam().args) argv.push_back(word.c_str());
    const int console = ::open(consoleFile.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
    return {status, readFile(consoleFile), filesNow()};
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

  fs::path home;
  fs::path dir;
  fs::path consoleFile;
  fs::path errorFile;
};

// A run ended by memory that ran out: its console and its log, and every other file, old or new.
void expectEndedCleanly(const Outcome& run, const Outcome& complete, const Files& before) {
  EXPECT_TRUE(endsInOutOfMemory(run.console, complete.console)) << run.console;
  for (const auto& [name, bytes] : run.files) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    if (name == "asm.log") {
      // The log is this run's: its header at least, then the out-of-memory line.
      EXPECT_NE(bytes, outOfMemoryLine);
      EXPECT_TRUE(endsInOutOfMemory(bytes, complete.files.at("asm.log"))) << bytes;
      continue;
    }
    ADD_FAILURE() << (old == before.end() ? "new file " : "changed file ") << name << ":\n"
                  << bytes.substr(0, 200);
  }
  for (const auto& [name, bytes] : before) {
    EXPECT_TRUE(run.files.count(name)) << name << " is gone";
  }
}

TEST_P(OutOfMemory, EndsAsAnyErrorEndsOrCompletes) {
  for (bool oldFiles : {false, true}) {
    prepare(oldFiles);
    long allocations = 0;
    const Outcome complete = run(-1, false, &allocations);
    ASSERT_EQ(complete.status, 0) << complete.console;
    ASSERT_GT(allocations, 0);
    for (bool fromThereOn : {false, true}) {
      for (long failing = 0; failing <= allocations; ++failing) {
        SCOPED_TRACE(std::string(oldFiles ? "old files, " : "no old files, ") + "allocation " +
                     std::to_string(failing) + (fromThereOn ? " and every later one" : " alone") +
                     " failing");
        const Files before = prepare(oldFiles);
        const Outcome outcome = run(failing, fromThereOn);
        if (outcome.status == 0) {
          EXPECT_EQ(outcome.console, complete.console);
          EXPECT_EQ(outcome.files, complete.files);
        } else {
          ASSERT_EQ(outcome.status, 1);
          expectEndedCleanly(outcome, complete, before);
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

std::string caseName(const ::testing::TestParamInfo<RunCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory, ::testing::ValuesIn(runCases), caseName);

}  // namespace

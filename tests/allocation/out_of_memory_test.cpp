// Memory that runs out at any of a run's large allocations (the buffers of the log, the source,
// the output files and the symbol file) ends the run without harm to the files: the old log is
// either kept whole or replaced by this run's lines alone, and no output file is left behind
// that was not there before. Each large allocation in turn is made to fail, one run per
// allocation, until a run needs none to fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "driver/assembly_state.h"
#include "driver/run.h"
#include "support/file_bytes.h"

namespace {

constexpr std::size_t largeAllocation = 64 * 1024;
// While zero or more: the number of large allocations still to succeed before one fails.
long largeAllocationsLeft = -1;

void* allocate(std::size_t size) {
  if (size >= largeAllocation && largeAllocationsLeft >= 0 && largeAllocationsLeft-- == 0) {
    throw std::bad_alloc();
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

std::string oldLog() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "old log line number " + std::to_string(i) + "\n";
  return text;
}

struct RunCase {
  const char* name;
  std::string source;
  std::vector<std::string> args;
  std::vector<std::string> outputs;  // none of them exists before the run
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class OutOfMemory : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    home = fs::current_path();
    dir = fs::temp_directory_path() / ("vxas_out_of_memory_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    largeAllocationsLeft = -1;
    fs::current_path(home);
    fs::remove_all(dir);
  }

  // One run in which the large allocation numbered `failing` (from 0) fails.
  int runFailingAt(long failing) {
    const RunCase& c = GetParam();
    writeFile("p.vxs", c.source);
    writeFile("asm.log", oldLog());
    for (const std::string& output : c.outputs) fs::remove(output);
    resetAssemblyState();
    streams.console.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    largeAllocationsLeft = failing;
    const int status = runAssembler(c.args);
    largeAllocationsLeft = -1;
    ::close(streams.console.fd);
    return status;
  }

  fs::path home;
  fs::path dir;
};

TEST_P(OutOfMemory, LeavesTheOldLogWholeOrReplacedAndCreatesNoOutputFile) {
  const RunCase& c = GetParam();
  const std::string old = oldLog();
  int status = 1;
  long failing = 0;
  for (; status != 0 && failing < 20; ++failing) {
    status = runFailingAt(failing);
    const std::string log = readFile("asm.log");
    EXPECT_TRUE(log == old || log.find("old log line") == std::string::npos)
        << "allocation " << failing << " left the log as:\n"
        << log.substr(0, 300);
    if (status == 0) break;
    EXPECT_EQ(log.find("Done."), std::string::npos) << "allocation " << failing;
    for (const std::string& output : c.outputs) {
      EXPECT_FALSE(fs::exists(output)) << "allocation " << failing << " left " << output;
    }
  }
  EXPECT_EQ(status, 0) << "a run without a failing allocation must be complete";
  EXPECT_GE(failing, 3) << "the log, the source and an output file each allocate a buffer";
  for (const std::string& output : c.outputs) EXPECT_TRUE(fs::exists(output)) << output;
}

const RunCase runCases[] = {
    {"TextMemoryFile",
     "start:\n\tnop\n\tjmp /start\n",
     {"vxas", "p.vxs", "o.rom", "rom", "log"},
     {"o.rom"}},
    {"ByteFilesAndSymbolFile",
     ".binary\n.dosym\nstart:\n\tnop\n\tjmp /start\n",
     {"vxas", "p.vxs", "x", "rom", "log"},
     {"HI_x", "LO_x", "x.SYM"}},
};

std::string caseName(const ::testing::TestParamInfo<RunCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory, ::testing::ValuesIn(runCases), caseName);

}  // namespace

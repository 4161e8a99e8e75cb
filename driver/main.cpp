// The entry point of vxas, and what the process needs before the run.
#include <csignal>

#include "driver/run.h"
#include "fileio/file_identity.h"

namespace {

// A console whose reader has gone, or a file-size limit, would otherwise kill the process
// without a word: a failed console write is dropped and the run goes on, and a file that
// cannot grow is a write error like a full disk.
void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  occupyClosedStandardDescriptors();
  ignoreWriteSignals();
  return runAssembler(argc, argv);
}

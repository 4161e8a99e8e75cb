// The one instance of the assembly state and its reset.
#include "driver/assembly_state.h"

AssemblyState state;
RunStreams streams;

void resetAssemblyState() {
  static const AssemblyState initial{};
  state = initial;
  closeOutStream(streams.log);
  closeLineReader(streams.source);
  // Pass 5 leaves the console zero-filled; the next assembly starts blank-filled again.
  streams.console.fd = 1;
  streams.console.fill = ' ';
  streams.console.failed = false;
  streams.console.pending.clear();
}

void appendLabel(std::string_view name, Word address, std::int32_t useCount) {
  state.labelNames.push_back(name);
  state.labelAddresses.push_back(address);
  state.labelUseCounts.push_back(useCount);
}

void appendConstant(std::string_view name, Word value, std::int32_t useCount) {
  state.constantNames.push_back(name);
  state.constantValues.push_back(value);
  state.constantUseCounts.push_back(useCount);
}

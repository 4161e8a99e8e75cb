// The one instance of the assembly state and its reset.
#include "driver/assembly_state.h"

#include <iostream>

AssemblyState state;
RunStreams streams;

void resetAssemblyState() {
  static const AssemblyState initial;
  state = initial;
  if (streams.log.is_open()) streams.log.close();
  if (streams.source.is_open()) streams.source.close();
  streams.log.clear();
  streams.source.clear();
  // Pass 5 leaves the console zero-filled; the next assembly starts blank-filled again.
  std::cout.fill(' ');
}

void appendLabel(const std::string& name, Word address, std::int32_t useCount) {
  state.labelNames.push_back(name);
  state.labelAddresses.push_back(address);
  state.labelUseCounts.push_back(useCount);
}

void appendConstant(const std::string& name, Word value, std::int32_t useCount) {
  state.constantNames.push_back(name);
  state.constantValues.push_back(value);
  state.constantUseCounts.push_back(useCount);
}

// The one instance of the assembly state and its reset.
#include "driver/assembly_state.h"

#include <unistd.h>

AssemblyState state;
RunStreams streams;

void SymbolTable::append(std::string_view name, Word value, std::int32_t useCount) {
  names.push_back(name);
  values.push_back(value);
  useCounts.push_back(useCount);
}

void TokenList::append(std::string_view name, Word address) {
  names.push_back(name);
  addresses.push_back(address);
}

void resetAssemblyState() {
  static const AssemblyState initial{};
  state = initial;
  closeOutStream(streams.log);
  closeLineReader(streams.source);
  // Pass 5 leaves the console zero-filled; the next assembly starts blank-filled again.
  streams.console.fd = 1;
  streams.console.file.reset();
  streams.console.writeCall = ::write;
  streams.console.fill = ' ';
  streams.console.failed = false;
  discardPending(streams.console);
}

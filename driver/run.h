// One whole run of the assembler, from the banner to the exit status.
#pragma once

#include <string>
#include <vector>

// `args` are the process's argument words, its own name first. Returns the exit status.
// The assembly state must hold its initial values (a fresh process, or resetAssemblyState()).
int runAssembler(const std::vector<std::string>& args);
// The same from the process's own arguments; copying them is part of the run, so that memory
// that runs out even there ends in the run's own message and status.
int runAssembler(int argc, const char* const* argv);

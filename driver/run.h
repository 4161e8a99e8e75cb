// One whole run of the assembler, from the banner to the exit status.
#pragma once

#include <string>
#include <vector>

// `argv` holds the process's `argc` argument words, its own name first. Returns the exit status;
// memory that runs out ends the process itself with status 1. Nothing is allocated before the
// source is open and the console has given way to it. The assembly state must hold its initial
// values (a fresh process, or resetAssemblyState()).
int runAssembler(int argc, const char* const* argv);
// The same for words held as strings, for a run inside another program; a word is used up to its
// first NUL byte, as a process's own arguments are.
int runAssembler(const std::vector<std::string>& args);

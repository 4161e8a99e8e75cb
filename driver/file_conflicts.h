// The files of one run stay apart: the source, the log, the output files and the symbol file
// are never one and the same file, by whatever name or link they are reached.
#pragma once

#include <string>

// With logging on, before the log is opened and emptied: the source named as the log ends the
// run, and the file is left untouched.
void refuseSourceNamedAsLog();
// Once both are open: the same test on the open files, which also catches a log that this run
// has just created and that the source name reaches (a dangling link, say).
void refuseSourceOpenAsLog();

// Before an output file (the text memory file, a byte file or the symbol file) is created:
// the source and the log are never written over.
void refuseOutputOverRunFiles(const std::string& fileName);
// Before the symbol file is created: nor are the output files this run has just written.
void refuseSymbolFileOverRunFiles(const std::string& fileName);

// Pass 1: the one loop over the source lines.
#pragma once

#include <cstdint>

// Reads and assembles the source until its end, the end directive or the word limit; returns
// the number of lines read.
std::int64_t runPass1();

// The step after every line that is done: the next line number, and the counter brought up to
// the location counter while it runs.
void endOfLine();

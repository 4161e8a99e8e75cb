// The directives of the source language: lines that begin with ".".
#pragma once

#include <string_view>

enum class DirectiveOutcome { Done, EndPass };

// `text` is the line without its leading ".". Errors end the run; the end directive ends pass 1.
DirectiveOutcome handleDirective(std::string_view text);

// The first token of an argument: up to its first blank, TAB or ";" after position 0, keeping a
// separator that is the argument's last character; empty when the argument begins with a
// separator and goes on after it.
std::string_view valueToken(std::string_view argument);

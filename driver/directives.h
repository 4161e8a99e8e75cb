// The directives of the source language: lines that begin with ".".
#pragma once

#include <string_view>

enum class DirectiveOutcome { Done, EndPass };

// `text` is the line without its leading ".". Errors end the run; the end directive ends pass 1.
DirectiveOutcome handleDirective(std::string_view text);

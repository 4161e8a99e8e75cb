// The data directives d, a, z, s and c, recognised by their first letter alone.
#pragma once

#include <string_view>

// `text` is the directive line without its "."; false, with nothing done, for a letter that
// is no data directive.
bool assembleDataDirective(std::string_view text);

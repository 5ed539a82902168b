#pragma once
// How the display layer reports a name that does not exist: one clear console line naming
// it, then the stack, and the program goes on with a harmless empty object.
#include <string_view>

namespace bw::display {

// Prints `display: no <what> named "<name>"` (with ` in <where>` when given) and the stack.
void reportMissing(std::string_view what, std::string_view name, std::string_view where = {});

}  // namespace bw::display

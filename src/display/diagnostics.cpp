/*
 * Logs one line for a name that was not found, adds the place when given, then prints the stack.
 */
#include "display/diagnostics.h"

#include <string>

#include "core/console.h"

namespace bw::display {

void reportMissing(std::string_view what, std::string_view name, std::string_view where) {
  std::string line = "display: no " + std::string(what) + " named \"" + std::string(name) + "\"";
  if (!where.empty()) line += " in " + std::string(where);
  console::log(line);
  console::traceback();
}

}  // namespace bw::display

// String tables (locales/LANG/language.json, ui.json): any bytes parsed as a table, and
// every text it holds filled with arguments of each kind, placeholders among them.
#include <limits>
#include <map>

#include "fuzz_support.h"
#include "locales/strings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<std::string, std::string, std::less<>> table;
  std::string why;
  if (!bw::strings::parseTable(bw::fuzz::text(data, size), table, &why)) return 0;
  const std::vector<bw::Value> args = {bw::Value(1500.0), bw::Value(0.99), bw::Value(std::string("{2}{1}")),
                                       bw::Value(std::numeric_limits<double>::quiet_NaN()), bw::Value(true),
                                       bw::Value()};
  for (const auto& [key, text] : table) (void)bw::strings::fill(text, args);
  return 0;
}

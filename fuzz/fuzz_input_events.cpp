// Input-event lists (--input-events FILE): any bytes parsed.
#include "fuzz_support.h"
#include "platform/sdl/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)bw::sdl::parseInputScript(std::string(bw::fuzz::text(data, size)), &error);
  return 0;
}

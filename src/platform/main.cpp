// Entry point of the brindlewick program.
#include <cstdio>

#include "platform/headless/headless_loop.h"
#include "platform/options.h"

int main(int argc, char** argv) {
  const bw::ParsedOptions parsed = bw::parseOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "brindlewick: %s\nTry 'brindlewick --help' for the options.\n", parsed.error.c_str());
    return bw::kUsageExitCode;
  }
  const bw::Options& options = parsed.options;
  if (options.help) {
    std::fputs(bw::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("brindlewick %s\n", BW_VERSION);
    return 0;
  }
  bw::headless::runFrames(options.frames.value_or(0));
  return 0;
}

// Replay files (--replay FILE) and the packed inputs of the history table: any bytes
// parsed. What parses must write back to text that parses to the same replay, and packed
// inputs must unpack to what was packed.
#include <cstdlib>

#include "fuzz_support.h"
#include "history/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = bw::fuzz::text(data, size);
  const bw::history::ParsedReplay parsed = bw::history::parseReplay(bytes);
  if (parsed.game) {
    const std::string again = bw::history::replayText(*parsed.game);
    const auto reparsed = bw::history::parseReplay(again);
    if (!reparsed.game || bw::history::replayText(*reparsed.game) != again) std::abort();
    const auto unpacked = bw::history::unpackEvents(bw::history::packEvents(parsed.game->events));
    if (!unpacked || unpacked->size() != parsed.game->events.size()) std::abort();
  }
  // The same bytes as a damaged row's packed inputs.
  (void)bw::history::unpackEvents(bytes);
  return 0;
}

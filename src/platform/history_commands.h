#pragma once
// The command-line faces of the history: --stats (with --csv), --export-replay, and the
// set-up of --replay.
#include <optional>

#include "platform/options.h"

namespace bw {

// --stats or --export-replay: runs it on the saved-game file (read only, never changed)
// and gives the exit status; none when neither was asked for.
std::optional<int> runHistoryCommand(const Options& options);

// --replay: reads the file (a bad one is said on stderr with status 2, returned) and makes
// the replay the next game screen plays; none when all is well.
std::optional<int> prepareReplay(const Options& options);

}  // namespace bw

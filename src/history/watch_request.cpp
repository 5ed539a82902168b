/*
 * Holds at most one pending request: a new one replaces the one waiting, and taking it empties the
 * slot.
 */
#include "history/watch_request.h"

#include <utility>

namespace bw::history {
namespace {
std::optional<WatchRequest>& pending() {
  static std::optional<WatchRequest> request;
  return request;
}
}  // namespace

void requestWatch(WatchRequest request) { pending() = std::move(request); }
std::optional<WatchRequest> takeWatchRequest() { return std::exchange(pending(), std::nullopt); }

}  // namespace bw::history

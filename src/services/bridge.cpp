/*
 * Keeps one process-wide bridge pointer without owning it, null until setBridge installs one.
 */
#include "services/bridge.h"

namespace bw {
namespace {
HostBridge*& slot() {
  static HostBridge* installed = nullptr;
  return installed;
}
}  // namespace

HostBridge* bridge() { return slot(); }
void setBridge(HostBridge* b) { slot() = b; }

}  // namespace bw

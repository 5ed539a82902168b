#include "display/back_key.h"

#include <utility>

namespace bw {

namespace {
BackHandler& current() {
  static BackHandler handler;
  return handler;
}
}  // namespace

void setBackHandler(BackHandler handler) { current() = std::move(handler); }

bool handleBackKey() {
  // A copy, so a handler may replace itself while it runs.
  BackHandler handler = current();
  return handler && handler();
}

}  // namespace bw

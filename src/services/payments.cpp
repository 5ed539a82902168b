/*
 * Keeps purchase callbacks in a map under rising handles, from registration until completion takes
 * them out.
 */
#include "services/payments.h"

#include <map>
#include <string>

#include "core/console.h"

namespace bw {
namespace {

struct Payments {
  std::map<int, Handler> pending;
  int nextHandle = 1;
};

Payments& payments() {
  static Payments p;
  return p;
}

}  // namespace

void completePayment(int callbackHandle) {
  auto& p = payments();
  auto it = p.pending.find(callbackHandle);
  if (it == p.pending.end()) {
    console::log("payment completion for unknown or already completed purchase " + std::to_string(callbackHandle) +
                 "; ignored");
    return;
  }
  // The callback leaves the map before it runs, so completing the same handle from inside it finds
  // nothing, and registering another purchase there cannot disturb this entry.
  Handler callback = std::move(it->second);
  p.pending.erase(it);
  execute_handler(callback, Value(callbackHandle));
}

int registerPaymentCallback(Handler callback) {
  auto& p = payments();
  int handle = p.nextHandle++;
  p.pending.emplace(handle, std::move(callback));
  return handle;
}

bool isPaymentPending(int callbackHandle) { return payments().pending.count(callbackHandle) != 0; }

}  // namespace bw

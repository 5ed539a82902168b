#pragma once
// The host bridge: the app's native part that takes payments, shows advertisements and
// opens the feedback form. The desktop build has none by default (bridge() is null), so
// callers test for it first, as the game does before any advertisement request.
#include <string>

namespace bw {

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // "payment": product code, 1, and the handle of the callback to run once per successful
  // purchase (see services/payments.h).
  virtual void payment(const std::string& productCode, int quantity, int callbackHandle) = 0;
  // "showAds": the placement number.
  virtual void showAds(int placement) = 0;
  // "startFeedback": 1.
  virtual void startFeedback(int flag) = 0;
};

// The installed bridge, or nullptr when the host has none.
HostBridge* bridge();
void setBridge(HostBridge* bridge);

}  // namespace bw

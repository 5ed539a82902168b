#pragma once
// The host bridges this program can install in place of a phone's native part:
//   LoggingBridge   prints every call and keeps the purchases waiting until someone
//                   completes them (the automation runner's "pay" command);
//   SandboxBridge   prints every call and completes each purchase on the next frame, as a
//                   store that always says yes (--bridge sandbox), and hands every
//                   advertisement to its ad player (the program's shows the reward video's
//                   stand-in and then reports the video watched);
//   RecordingBridge keeps the calls for tests to inspect.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/bridge.h"

namespace bw {

class LoggingBridge : public HostBridge {
 public:
  void payment(const std::string& productCode, int quantity, int callbackHandle) override;
  void showAds(int placement) override;
  void startFeedback(int flag) override;
  // Purchases asked for and not yet completed through completeLatest().
  const std::vector<int>& pendingPayments() const { return pending_; }
  // Completes the most recent waiting purchase; false when none waits.
  bool completeLatest();

 protected:
  std::vector<int>& pendingPaymentsMutable() { return pending_; }

 private:
  std::vector<int> pending_;
};

class SandboxBridge final : public LoggingBridge {
 public:
  SandboxBridge() = default;
  ~SandboxBridge() override;
  SandboxBridge(const SandboxBridge&) = delete;
  SandboxBridge& operator=(const SandboxBridge&) = delete;
  void payment(const std::string& productCode, int quantity, int callbackHandle) override;
  void showAds(int placement) override;
  // What plays an advertisement, by its placement; none by default (only printed).
  void setAdPlayer(std::function<void(int placement)> player) { adPlayer_ = std::move(player); }

 private:
  std::vector<std::uint64_t> scheduled_;  // frame callbacks not run yet
  std::function<void(int)> adPlayer_;
};

class RecordingBridge final : public HostBridge {
 public:
  struct Call {
    std::string name;  // "payment", "showAds", "startFeedback"
    std::string productCode;
    int value = 0;  // quantity, placement or flag
    int callbackHandle = 0;
    friend bool operator==(const Call&, const Call&) = default;
  };
  void payment(const std::string& productCode, int quantity, int callbackHandle) override {
    calls.push_back({"payment", productCode, quantity, callbackHandle});
  }
  void showAds(int placement) override { calls.push_back({"showAds", {}, placement, 0}); }
  void startFeedback(int flag) override { calls.push_back({"startFeedback", {}, flag, 0}); }
  std::vector<Call> calls;
};

// "none" (null), "log" or "sandbox"; null with *known = false for any other name.
std::unique_ptr<HostBridge> makeBridge(std::string_view name, bool* known = nullptr);

}  // namespace bw

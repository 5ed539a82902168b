#include "services/bridges.h"

#include <algorithm>

#include "core/console.h"
#include "core/frame_update.h"
#include "services/payments.h"

namespace bw {

void LoggingBridge::payment(const std::string& productCode, int quantity, int callbackHandle) {
  console::log("bridge: payment " + productCode + " " + std::to_string(quantity) + " " + std::to_string(callbackHandle));
  pending_.push_back(callbackHandle);
}

void LoggingBridge::showAds(int placement) { console::log("bridge: showAds " + std::to_string(placement)); }

void LoggingBridge::startFeedback(int flag) { console::log("bridge: startFeedback " + std::to_string(flag)); }

bool LoggingBridge::completeLatest() {
  if (pending_.empty()) return false;
  int handle = pending_.back();
  // Removed before the completion runs, so a purchase started from there joins a list that no
  // longer holds this one.
  pending_.pop_back();
  console::log("bridge: purchase " + std::to_string(handle) + " completed");
  completePayment(handle);
  return true;
}

void SandboxBridge::payment(const std::string& productCode, int quantity, int callbackHandle) {
  LoggingBridge::payment(productCode, quantity, callbackHandle);
  // A real store answers later, on the engine's thread; so does this one, one frame on.
  auto id = std::make_shared<FrameUpdate::Id>(0);
  *id = engineUpdate().add(FramePhase::Host, [this, id, callbackHandle](double) {
    // The id is shared because add returns it only after this callback has been built; removing it
    // here makes the callback run once.
    engineUpdate().remove(*id);
    std::erase(scheduled_, *id);
    // Only if the purchase was not completed some other way meanwhile.
    if (auto& p = pendingPaymentsMutable(); std::find(p.begin(), p.end(), callbackHandle) != p.end()) {
      std::erase(p, callbackHandle);
      console::log("bridge: purchase " + std::to_string(callbackHandle) + " completed");
      completePayment(callbackHandle);
    }
  });
  scheduled_.push_back(*id);
}

void SandboxBridge::showAds(int placement) {
  LoggingBridge::showAds(placement);
  if (adPlayer_) adPlayer_(placement);
}

SandboxBridge::~SandboxBridge() {
  // The callbacks capture this bridge, so those still waiting must not run after it is gone.
  for (auto id : scheduled_) engineUpdate().remove(id);
}

std::unique_ptr<HostBridge> makeBridge(std::string_view name, bool* known) {
  if (known) *known = true;
  if (name == "none") return nullptr;
  if (name == "log") return std::make_unique<LoggingBridge>();
  if (name == "sandbox") return std::make_unique<SandboxBridge>();
  if (known) *known = false;
  return nullptr;
}

}  // namespace bw

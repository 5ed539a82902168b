#pragma once
// The calls the host makes into the game, besides the scene-loaded entry. The host (and
// the automation runner) deliver them on the engine's thread.
#include <string>

#include "core/handler.h"
#include "core/value.h"

namespace bw {

// Replaces the store channel of this run ("paypal", "cy", "xiaomi", "mm", "yz", "free").
void setGameChannel(const std::string& channel);

// A reward video was watched: the world map's waiting coin callback gets 500 and is
// cleared, or, with none waiting, 500 coins are credited. The argument is ignored.
void rewardVideoCoin(const Value& argument = {});

// The host reports a successful purchase by the handle it was given with "payment". The
// callback runs once; a second report for the same handle (or an unknown one) is
// ignored with a console line, so one purchase never credits twice.
void completePayment(int callbackHandle);

// Keeps the callback of a purchase until the host completes it; the handle goes to the
// host's "payment" call. The callback receives the handle.
int registerPaymentCallback(Handler callback);
// Purchases registered and not yet completed.
bool isPaymentPending(int callbackHandle);

}  // namespace bw

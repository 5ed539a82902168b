#pragma once
// The calls the host makes into the game, besides the scene-loaded entry. The host (and
// the automation runner) deliver them on the engine's thread.
#include <string>

#include "core/handler.h"
#include "core/value.h"
#include "services/payments.h"  // the payment completion, the third entry point

namespace bw {

// Replaces the store channel of this run ("paypal", "cy", "xiaomi", "mm", "yz", "free").
void setGameChannel(const std::string& channel);

// A reward video was watched: the world map's waiting coin callback gets 500 and is
// cleared, or, with none waiting, 500 coins are credited. The argument is ignored.
void rewardVideoCoin(const Value& argument = {});

}  // namespace bw

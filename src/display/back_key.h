#pragma once
// The back key (Escape on the desktop, the back button on a phone). A screen that wants it
// installs a handler; the handler returns true when it used the key. Unused, the platform
// closes the game, as a phone does on its first screen.
#include <functional>

namespace bw {

using BackHandler = std::function<bool()>;

// Replaces the handler; an empty one removes it.
void setBackHandler(BackHandler handler);
// Offers the key to the handler; false when there is none or it did not use the key.
bool handleBackKey();

}  // namespace bw

#pragma once
// The program ending, both ways round. The platform tells the screen on show that the
// program closes now (the window manager's close, SIGTERM): a level in play is left as
// the pause panel leaves it, its heart written before the program exits. And a screen asks
// the platform to close the program (the player said yes to the quit question); the
// platform ends at its next pass.
#include <functional>

namespace bw {

using QuitHandler = std::function<void()>;
// Replaces the handler; an empty one removes it.
void setQuitHandler(QuitHandler handler);
// The platform: the program closes now.
void handleQuit();

// A screen: close the program. Stays asked until clearQuitRequest (tests, a new run).
void requestQuit();
bool quitRequested();
void clearQuitRequest();

}  // namespace bw

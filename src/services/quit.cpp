/*
 * Keeps the closing handler and, apart from it, a flag for a requested close; raising the flag
 * does not run the handler.
 */
#include "services/quit.h"

#include <utility>

namespace bw {
namespace {
QuitHandler& quitHandler() {
  static QuitHandler handler;
  return handler;
}
bool asked = false;
}  // namespace

void setQuitHandler(QuitHandler handler) { quitHandler() = std::move(handler); }

void handleQuit() {
  // Called through a copy, so the handler may replace itself while running.
  QuitHandler handler = quitHandler();
  if (handler) handler();
}

void requestQuit() { asked = true; }
bool quitRequested() { return asked; }
void clearQuitRequest() { asked = false; }

}  // namespace bw

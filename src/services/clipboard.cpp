/*
 * Puts a recording wrapper in front of a replaceable clipboard, so the last text is known
 * whichever one receives it.
 */
#include "services/clipboard.h"

#include "services/service_slot.h"

namespace bw {

namespace {
ServiceSlot<Clipboard, MemoryClipboard>& slot() {
  static ServiceSlot<Clipboard, MemoryClipboard> s;
  return s;
}
std::string& last() {
  static std::string text;
  return text;
}
// Remembers what was put there, whichever clipboard took it.
class Remembering final : public Clipboard {
 public:
  bool setText(const std::string& text) override {
    // Recorded before the real clipboard answers, so text the system refused is kept too.
    last() = text;
    return slot().get().setText(text);
  }
};
}  // namespace

Clipboard& clipboard() {
  static Remembering remembering;
  return remembering;
}
void setClipboard(Clipboard* replacement) { slot().set(replacement); }
const std::string& lastClipboardText() { return last(); }

}  // namespace bw

#pragma once
// The system clipboard, as the game uses it: it puts one line of text there. The window
// program sets the platform's clipboard; without one (headless runs, tests) the text is
// kept in memory, where tests and the automation read it back.
#include <string>

namespace bw {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts the text on the clipboard; false when the system refused it.
  virtual bool setText(const std::string& text) = 0;
};

// The built-in clipboard: keeps the last text.
class MemoryClipboard final : public Clipboard {
 public:
  bool setText(const std::string& text) override {
    text_ = text;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

Clipboard& clipboard();
// nullptr goes back to the built-in one.
void setClipboard(Clipboard* replacement);
// The last text any clipboard was given in this run (what tests and scripts check).
const std::string& lastClipboardText();

}  // namespace bw

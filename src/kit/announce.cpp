/*
 * Turns nodes and string-table keys into spoken lines and hands them to the speech service. The
 * button, dialog and screen calls first build a text, by walking the node tree or looking up a
 * key, then pass it to say, which tidies the blanks and speaks. Each entry point checks speaking()
 * itself, so no text is built while speech is off. Nothing is stored here between calls.
 */
#include "kit/announce.h"

#include <memory>

#include "display/label.h"
#include "locales/strings.h"
#include "services/preferences.h"
#include "services/speech.h"

namespace bw::announce {
namespace {

// The first text shown at or under the node (a label or a bitmap label with a text).
std::string firstText(const Node& node) {
  // A hidden node ends the search for its whole subtree, so a visible label inside a hidden parent
  // is not read.
  if (!node.visible()) return {};
  if (const auto* text = dynamic_cast<const TextNode*>(&node); text && !text->text().empty()) return text->text();
  for (const NodePtr& child : node.children()) {
    if (!child) continue;
    if (std::string found = firstText(*child); !found.empty()) return found;
  }
  return {};
}

void collectTexts(const Node& node, std::string& out) {
  if (!node.visible()) return;
  if (const auto* text = dynamic_cast<const TextNode*>(&node); text && !text->text().empty()) {
    // The separator goes in only before a later text, so "Pause" and "Resume" give "Pause. Resume"
    // with nothing at either end.
    if (!out.empty()) out += ". ";
    out += text->text();
  }
  for (const NodePtr& child : node.children()) {
    if (child) collectTexts(*child, out);
  }
}

}  // namespace

bool speaking() { return prefs::on(prefs::Switch::Speech) && speech().available(); }

void say(const std::string& text, bool interrupt) {
  if (text.empty() || !speaking()) return;
  // One line: the blank lines between a help's points are pauses enough as spaces.
  std::string line;
  for (char c : text) {
    const bool blank = c == '\n' || c == '\t' || c == ' ';
    // Drops leading blanks and all but the first of a run: "a\n\n b" becomes "a b".
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line.push_back(blank ? ' ' : c);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  speech().say(line, interrupt);
}

void sayKey(std::string_view key, const std::vector<Value>& args, bool interrupt) {
  if (!speaking()) return;
  say(strings::replace(key, args), interrupt);
}

std::string buttonText(const Button& button) {
  const std::string shown = firstText(button);
  const std::string key = "SPEAK_BUTTON_" + button.name();
  // A key of its own wins even when the button shows no text; the placeholder is then filled with
  // an empty string.
  if (strings::has(key)) return strings::replace(key, {Value(shown)});
  if (!shown.empty()) return shown;
  // A switch of the options panel: its row's caption, and on or off.
  if (const Node* row = button.parent()) {
    if (NodePtr caption = row->findChild("txt")) {
      if (const auto* text = dynamic_cast<const TextNode*>(caption.get()); text && !text->text().empty()) {
        // The state is read from the image name, so renaming the switch images would make every
        // switch say off.
        const bool on = button.normalImage().find("switch_on") != std::string::npos;
        std::string said = strings::replace("SPEAK_SWITCH", {text->text(), strings::replace(on ? "SPEAK_ON" : "SPEAK_OFF")});
        // The same two-part pattern is used again, with the finished caption and state as its
        // first part.
        if (!button.isEnabled()) said = strings::replace("SPEAK_SWITCH", {said, strings::replace("SPEAK_UNAVAILABLE")});
        return said;
      }
    }
  }
  return {};
}

void button(const Button& b) {
  if (speaking()) say(buttonText(b), true);
}

std::string dialogText(const Node& panel) {
  std::string out;
  collectTexts(panel, out);
  return out;
}

void dialog(const Node& panel) {
  if (speaking()) say(dialogText(panel));
}

void screen(const std::string& name) {
  const std::string key = "SPEAK_SCREEN_" + name;
  if (speaking() && strings::has(key)) say(strings::replace(key));
}

}  // namespace bw::announce

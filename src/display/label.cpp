/*
 * Keeps a label's text, font and box, and derives its content size from them. Changes to text,
 * font size or dimensions go through refreshSize, which takes a positive dimension as given and
 * estimates the others from the text. A text set by key is looked up at the moment it is set,
 * through the installed source.
 */
#include "display/label.h"

#include <algorithm>

#include "display/scene_revision.h"

namespace bw {
namespace {

// Width of a text in em units: narrow Latin glyphs about half an em, CJK glyphs a full em.
double estimateEms(std::string_view text, double& lines) {
  double widest = 0, current = 0;
  lines = 1;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      widest = std::max(widest, current);
      current = 0;
      lines += 1;
      ++i;
      continue;
    }
    // The lead byte gives the UTF-8 length: 0xe4 >> 4 is 0xe, so 3 bytes and one full em; one- and
    // two-byte characters count 0.55.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
    current += length >= 3 ? 1.0 : 0.55;
    i += static_cast<std::size_t>(length);
  }
  // The last line has no newline after it, so it is compared here.
  return std::max(widest, current);
}

}  // namespace

// On an unknown name out is left untouched, so a default set beforehand survives.
bool parseTextAlign(std::string_view name, TextAlign& out) {
  if (name == "left") {
    out = TextAlign::Left;
  } else if (name == "center" || name == "centre") {
    out = TextAlign::Center;
  } else if (name == "right") {
    out = TextAlign::Right;
  } else {
    return false;
  }
  return true;
}

bool parseVerticalAlign(std::string_view name, VerticalAlign& out) {
  if (name == "top") {
    out = VerticalAlign::Top;
  } else if (name == "middle" || name == "center" || name == "centre") {
    out = VerticalAlign::Middle;
  } else if (name == "bottom") {
    out = VerticalAlign::Bottom;
  } else {
    return false;
  }
  return true;
}

TextNode::TextNode() { setAnchor(0.5, 0.5); }

namespace {
TextSource& textSource() {
  static TextSource source;
  return source;
}
}  // namespace

void setTextSource(TextSource source) { textSource() = std::move(source); }

void TextNode::setTextKey(std::string_view key) {
  const TextSource& source = textSource();
  std::string text = source ? source(key) : std::string(key);
  setString(text);
  // Stored last because setString clears the key.
  textKey_ = std::string(key);
}

void TextNode::setString(std::string_view text) {
  // Cleared before the equality test, so a literal equal to the shown text still drops the key.
  textKey_.clear();
  if (text_ == text) return;
  text_ = std::string(text);
  refreshSize();
  display::markChanged();
}

void TextNode::setHorizontalAlignment(TextAlign a) {
  hAlign_ = a;
  display::markChanged();
}

void TextNode::setVerticalAlignment(VerticalAlign a) {
  vAlign_ = a;
  display::markChanged();
}

void TextNode::setDimensions(double width, double height) {
  dimensions_ = {width, height};
  refreshSize();
}

void TextNode::setFontSize(double size) {
  fontSize_ = size > 0 ? size : 1;
  refreshSize();
}

void TextNode::setFitWidth(double width) {
  fitWidth_ = width > 0 ? width : 0;
  display::markChanged();
}

void TextNode::refreshSize() {
  if (dimensions_.width > 0 && dimensions_.height > 0) {
    setContentSize(dimensions_);
    return;
  }
  double lines = 1;
  // estimateEms also fills in lines, so it runs before the height is worked out. "Hi\nYou" at size
  // 20 gives 3 * 0.55 * 20 = 33 wide and 2 * 20 * 1.2 = 48 high.
  double ems = estimateEms(text_, lines);
  setContentSize(dimensions_.width > 0 ? dimensions_.width : ems * fontSize_,
                 dimensions_.height > 0 ? dimensions_.height : lines * fontSize_ * 1.2);
}

std::shared_ptr<Label> Label::create(std::string_view text, std::string_view font, double fontSize) {
  auto label = std::make_shared<Label>();
  label->setFont(font);
  label->setFontSize(fontSize);
  label->setString(text);
  return label;
}

void Label::setFont(std::string_view font) {
  font_ = font.empty() ? "default" : std::string(font);
  display::markChanged();
}

std::shared_ptr<BitmapLabel> BitmapLabel::create(std::string_view text, std::string_view font) {
  auto label = std::make_shared<BitmapLabel>();
  label->setFont(font);
  label->setString(text);
  return label;
}

void BitmapLabel::setFont(std::string_view font) {
  // An empty name selects scorefont.fnt; the size set below is 48 for bigfont.fnt and 28 for any
  // other name.
  font_ = font.empty() ? "scorefont.fnt" : std::string(font);
  // The two styles differ in size; the estimate follows them.
  setFontSize(font_ == "bigfont.fnt" ? 48 : 28);
}

}  // namespace bw

#pragma once
// Text labels. Label draws a text in a TrueType font style; BitmapLabel draws it with one of
// the game's bitmap fonts ("scorefont.fnt", "bigfont.fnt"). The node's colour is the text
// colour. Without explicit dimensions the content size is an estimate from the text
// length and font size (the renderer measures the real glyphs); with dimensions the text
// is laid out in that box with the given alignment.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/node.h"

namespace bw {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// "left"/"center"/"right" and "top"/"middle"/"bottom"; false for anything else.
bool parseTextAlign(std::string_view name, TextAlign& out);
bool parseVerticalAlign(std::string_view name, VerticalAlign& out);

// Where texts named by a key come from (the string table of the chosen language); the
// program installs it at start-up. Without one a key shows as itself.
using TextSource = std::function<std::string(std::string_view key)>;
void setTextSource(TextSource source);

class TextNode : public Node {
 public:
  const std::string& text() const { return text_; }
  void setString(std::string_view text);
  // Shows the text of a key of the string table ("BUY_TIP"), so one layout serves every
  // language. setString afterwards replaces it with a literal.
  void setTextKey(std::string_view key);
  const std::string& textKey() const { return textKey_; }
  void setText(std::string_view text) { setString(text); }
  TextAlign horizontalAlignment() const { return hAlign_; }
  void setHorizontalAlignment(TextAlign a);
  VerticalAlign verticalAlignment() const { return vAlign_; }
  void setVerticalAlignment(VerticalAlign a);
  // A fixed text box; (0, 0) fits the box to the text.
  Size dimensions() const { return dimensions_; }
  void setDimensions(double width, double height);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  // Fit to a box: the widest the text may be drawn, in the label's points (before its
  // scale); a wider text is drawn on one line, made smaller until it fits. 0 (the
  // default) lets the text be as wide as it is.
  double fitWidth() const { return fitWidth_; }
  void setFitWidth(double width);

 protected:
  TextNode();
  void refreshSize();

 private:
  std::string text_;
  std::string textKey_;
  TextAlign hAlign_ = TextAlign::Center;
  VerticalAlign vAlign_ = VerticalAlign::Middle;
  Size dimensions_;
  double fontSize_ = 20;
  double fitWidth_ = 0;
};

class Label : public TextNode {
 public:
  Label() = default;
  static std::shared_ptr<Label> create(std::string_view text, std::string_view font = "default", double fontSize = 20);
  NodeKind kind() const override { return NodeKind::Label; }
  // The font style: "default" (the game's sans-serif) or a font file under fonts/.
  const std::string& font() const { return font_; }
  void setFont(std::string_view font);

 private:
  std::string font_ = "default";
};

class BitmapLabel : public TextNode {
 public:
  BitmapLabel() = default;
  static std::shared_ptr<BitmapLabel> create(std::string_view text, std::string_view font);
  NodeKind kind() const override { return NodeKind::BitmapLabel; }
  // "scorefont.fnt" or "bigfont.fnt".
  const std::string& font() const { return font_; }
  void setFont(std::string_view font);

 private:
  std::string font_ = "scorefont.fnt";
};

using LabelPtr = std::shared_ptr<Label>;
using BitmapLabelPtr = std::shared_ptr<BitmapLabel>;

}  // namespace bw

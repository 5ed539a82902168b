#pragma once
// Finding the installed fonts through fontconfig, by family, weight and language, instead of
// by fixed paths: a system that keeps its fonts elsewhere, or has other font packages, still
// gets a face, and a missing one is said by name. The game and its art tool both ask here.
#include <optional>
#include <string>
#include <string_view>

namespace bw::fonts {

struct FontWish {
  std::string family;  // "DejaVu Sans"
  bool bold = false;
  std::string lang;    // "en", "zh-cn": the face must cover this language's letters
};

struct FontFace {
  std::string file;    // the font file
  int index = 0;       // the face inside it (a .ttc holds several)
  std::string family;  // the family found: another than the one wished for when it is missing
  bool operator==(const FontFace&) const = default;
};

// Reads fontconfig's configuration now (some fifty files: tens of milliseconds), on any
// thread, so that the first look-up finds it ready; the look-ups do it themselves otherwise.
void load();

// The face fontconfig picks for the wish; null when it knows no font at all.
std::optional<FontFace> find(const FontWish& wish);

// The installed font file of this name ("DejaVuSerif.ttf"), wherever it lies.
std::optional<std::string> findFile(std::string_view fileName);

// The console line for a wish fontconfig answered with another family ("" when it found
// the family asked for); `found` null when it found nothing at all.
std::string substituteNote(const FontWish& wish, const std::optional<FontFace>& found);

// The faces the game's text is set in: DejaVu Sans (regular, bold) for Latin and Cyrillic
// text, WenQuanYi Micro Hei for Chinese.
FontWish latinWish(bool bold);
FontWish chineseWish();

// The face a text of `language` is set in when the Latin face lacks one of its characters:
// Noto Sans CJK JP (regular, bold) for Japanese, whose kanji take their Japanese forms
// there and whose kana are drawn by a Japanese type designer; WenQuanYi Micro Hei
// (regular only: a bold label is emboldened) for Chinese and every other language.
FontWish cjkWish(std::string_view language, bool bold);

}  // namespace bw::fonts

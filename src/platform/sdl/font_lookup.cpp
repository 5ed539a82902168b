/*
 * Looks up installed fonts through fontconfig, either by the closest match to a wish or by exact
 * file name, and words the console note for a font that was replaced or not found. The lookups
 * share one configuration, which the first call loads. The desktop loop calls load on a thread of
 * its own, so that this work overlaps with the opening of the window.
 */
#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace bw::fonts {

namespace {

// The configuration, loaded once and kept for the life of the process; destroyed at its
// end, as fontconfig keeps some of its allocations where only that frees them.
FcConfig* config() {
  // Initialising a local static is thread-safe, so a lookup made while the loading thread is still
  // at work waits for it here. A failed load stays null and is not tried again; find and findFile
  // then return nothing.
  static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> loaded(FcInitLoadConfigAndFonts(),
                                                                            FcConfigDestroy);
  return loaded.get();
}

std::string lower(std::string s) {
  // tolower is undefined for negative values, which the bytes of non-ASCII names can be where char
  // is signed; hence the unsigned parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Every family name of the face (a face may carry its name in several languages).
bool hasFamily(FcPattern* face, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (lower(reinterpret_cast<const char*>(name)) == lower(family)) return true;
  }
  return false;
}

}  // namespace

void load() { config(); }

// fontconfig answers with the nearest font it has, so a result may be of another family than the
// one asked for; the returned family tells which.
std::optional<FontFace> find(const FontWish& wish) {
  FcConfig* fc = config();
  if (!fc) return std::nullopt;
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wish.family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, wish.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  if (!wish.lang.empty()) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(wish.lang.c_str()));
  // Only files SDL_ttf can open: outline fonts.
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  // Both substitutions have to come before FcFontMatch: the first applies the configuration's
  // rules, such as family aliases, and the second fills in what the pattern leaves open.
  FcConfigSubstitute(fc, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(fc, pattern.get(), &result), FcPatternDestroy);
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFace face;
  // The string belongs to the matched pattern, so it is copied before that is destroyed on return.
  face.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
  // The wish's own spelling is returned when any of the face's names matches it without regard to
  // case. substituteNote compares exactly, and would otherwise report a replacement for a mere
  // difference in case or language.
  if (hasFamily(match.get(), wish.family)) {
    face.family = wish.family;
  } else if (FcChar8* family = nullptr; FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch) {
    face.family = reinterpret_cast<const char*>(family);
  }
  return face;
}

std::optional<std::string> findFile(std::string_view fileName) {
  FcConfig* fc = config();
  if (!fc || fileName.empty()) return std::nullopt;
  // An empty pattern matches every font, and the object set limits what is listed to the file
  // path.
  Pattern any(FcPatternCreate(), FcPatternDestroy);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(FcObjectSetBuild(FC_FILE, nullptr),
                                                                      FcObjectSetDestroy);
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> all(FcFontList(fc, any.get(), fields.get()),
                                                              FcFontSetDestroy);
  if (!all) return std::nullopt;
  for (int i = 0; i < all->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(all->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    const std::string path = reinterpret_cast<const char*>(file);
    const auto slash = path.rfind('/');
    // Compares only what follows the last slash, case included: in "/fonts/a.ttf" the slash is at
    // 6, so "a.ttf" is compared from 7. The first match wins.
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, fileName) == 0) return path;
  }
  return std::nullopt;
}

std::string substituteNote(const FontWish& wish, const std::optional<FontFace>& found) {
  const std::string asked = wish.family + (wish.bold ? " Bold" : "");
  if (!found) return "font: no font for " + asked + " (" + wish.lang + "): its text is not shown";
  // An empty note means that the family asked for was found.
  if (found->family == wish.family) return "";
  return "font: " + asked + " is not installed; using " + found->family + " (" + found->file + ") instead";
}

FontWish latinWish(bool bold) { return {"DejaVu Sans", bold, "en"}; }
FontWish chineseWish() { return {"WenQuanYi Micro Hei", false, "zh-cn"}; }

// Every language other than "ja" gets the Chinese wish, which is for the regular weight whatever
// `bold` says.
FontWish cjkWish(std::string_view language, bool bold) {
  if (language == "ja") return {"Noto Sans CJK JP", bold, "ja"};
  return chineseWish();
}

}  // namespace bw::fonts

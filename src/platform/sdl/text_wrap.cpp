#include "platform/sdl/text_wrap.h"

#include <algorithm>

#include "platform/sdl/bitmap_font.h"

namespace bw::sdl {
namespace {

// The text ahead is measured this many characters at a time (more while all of them
// fit): TTF_MeasureUTF8 lays out all of the text it is given, so it is never given the
// whole rest of a long text, only a little more than one line of it.
constexpr std::size_t kWindowCodePoints = 256;

bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Chinese and Japanese are written without spaces: a line may break between any two of
// their characters (ideographs, kana, their punctuation and full-width forms).
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// What may not start a line (closing marks, small kana, the long-vowel mark) and what may
// not end one (opening marks), as Chinese and Japanese typesetting keeps them.
bool noBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー）」』】〕〉》〙〗〟’”）］｝〜～…‥゛゜ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U",.:;!?)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool noBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖〝‘“（［｛([{$";
  return kOpening.find(c) != std::u32string_view::npos;
}

// The character that starts at byte `i`.
char32_t codePointAt(std::string_view s, std::size_t i) { return nextCodePoint(s, i); }

// The start of the character that ends just before byte `i` (> 0).
std::size_t previousStart(std::string_view s, std::size_t i) {
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

// The byte length of the first `count` UTF-8 characters of `s` (all of it when shorter).
std::size_t bytesOf(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < s.size() && n < count; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

class Wrapper {
 public:
  Wrapper(TTF_Font* font, int width) : font_(font), width_(width) {}

  // Breaks the text into lines as SDL_ttf does: as many characters as fit; a "\n" among
  // them ends the line there; else, unless the text ends, back to the last space or tab
  // among them (which goes); with none, the characters that fit (at least one).
  // `breaks` gets, per line, the space or tab it broke at ('\0' for none): the line is
  // aligned as wide as it is with that character, as SDL_ttf aligns it.
  void lines(std::string_view text, std::vector<std::string>& out, std::vector<char>& breaks) {
    while (!text.empty()) {
      const std::size_t newline = text.find('\n');
      const std::size_t fit = width_ > 0 ? fittingBytes(text) : text.size();
      if (newline != std::string_view::npos && newline < fit) {
        out.emplace_back(text.substr(0, newline));
        breaks.push_back('\0');
        text.remove_prefix(newline + 1);
        continue;
      }
      if (fit >= text.size()) {
        out.emplace_back(text);
        breaks.push_back('\0');
        return;
      }
      // The last place among them where the line may break: after a space or tab (which
      // goes), or between two characters of which one is Chinese or Japanese (nothing goes).
      std::size_t cut = fit;
      bool between = false;
      while (cut > 0 && !isDelimiter(text[cut - 1])) {
        const std::size_t before = previousStart(text, cut);
        const char32_t a = codePointAt(text, before), b = codePointAt(text, cut);
        if ((isCjk(a) || isCjk(b)) && !noBreakBefore(b) && !noBreakAfter(a) && b != U'\n' && b != U' ' &&
            b != U'\t' && b != U'\r') {
          between = true;
          break;
        }
        cut = before;
      }
      if (between) {
        out.emplace_back(text.substr(0, cut));
        breaks.push_back('\0');
        text.remove_prefix(cut);
      } else if (cut > 0) {
        out.emplace_back(text.substr(0, cut - 1));
        breaks.push_back(text[cut - 1]);
        text.remove_prefix(cut);
      } else {
        out.emplace_back(text.substr(0, fit));
        breaks.push_back('\0');
        text.remove_prefix(fit);
      }
    }
  }

 private:
  // The bytes of the characters at the start of `text` that fit the width (at least one).
  std::size_t fittingBytes(std::string_view text) {
    for (std::size_t window = kWindowCodePoints;; window *= 2) {
      const std::size_t bytes = bytesOf(text, window);
      scratch_.assign(text.substr(0, bytes));
      int extent = 0, count = 0;
      if (TTF_MeasureUTF8(font_, scratch_.c_str(), width_, &extent, &count) != 0) count = 0;
      const std::size_t fit = bytesOf(text, static_cast<std::size_t>(std::max(count, 1)));
      // All of the window fits and there is more: the line may go on beyond it.
      if (fit < bytes || bytes >= text.size()) return fit;
    }
  }

  TTF_Font* font_;
  int width_;
  std::string scratch_;
};

// Puts a line's pixels on the text's surface, both of one colour: where lines overlap (a
// tall glyph reaching into the next line) the stronger coverage stays, as when SDL_ttf
// draws every glyph into one surface.
void composeLine(SDL_Surface* line, SDL_Surface* out, int x, int y) {
  SDL_Surface* src = line->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? line
                         : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return;
  const int fromX = std::max(0, -x), toX = std::min(src->w, out->w - x);
  const int fromY = std::max(0, -y), toY = std::min(src->h, out->h - y);
  for (int row = fromY; row < toY; ++row) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + row * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (y + row) * out->pitch) + x;
    for (int col = fromX; col < toX; ++col) {
      if ((s[col] >> 24) > (d[col] >> 24)) d[col] = s[col];
    }
  }
  if (src != line) SDL_FreeSurface(src);
}

}  // namespace

std::vector<std::string> wrapLines(TTF_Font* font, std::string_view text, int wrapWidth) {
  std::vector<std::string> lines;
  std::vector<char> breaks;
  Wrapper(font, wrapWidth).lines(text, lines, breaks);
  return lines;
}

SDL_Surface* renderWrapped(TTF_Font* font, std::string_view text, SDL_Color colour, int wrapWidth, int align) {
  std::vector<std::string> lines;
  std::vector<char> breaks;
  Wrapper(font, wrapWidth).lines(text, lines, breaks);
  std::vector<SDL_Surface*> drawn;
  drawn.reserve(lines.size());
  int widest = 0;
  for (const std::string& line : lines) {
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), colour);
    if (s) widest = std::max(widest, s->w);
    drawn.push_back(s);
  }
  const int skip = TTF_FontLineSkip(font);
  // As SDL_ttf's: as wide as the wrap width once the text takes more than one line or
  // is aligned other than left.
  const int width = wrapWidth > 0 && (lines.size() > 1 || align != 0) ? wrapWidth : widest;
  // As SDL_ttf's: the lines above the last one skip apart, and the last as tall as the
  // whole text measures (the tallest of its glyphs).
  int textWidth = 0, textHeight = 0;
  if (!lines.empty()) {
    const std::string whole(text);
    if (TTF_SizeUTF8(font, whole.c_str(), &textWidth, &textHeight) != 0) textHeight = TTF_FontHeight(font);
  }
  const int height = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * skip + textHeight;
  SDL_Surface* out = width > 0 && height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                                             : nullptr;
  if (out) {
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, colour.r, colour.g, colour.b, 0));
    std::string measured;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (!drawn[i]) continue;
      int x = 0;
      if (align != 0) {
        measured.assign(lines[i]);
        if (breaks[i]) measured.push_back(breaks[i]);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, measured.c_str(), &w, &h);
        x = align == 1 ? width / 2 - w / 2 : width - w;
      }
      composeLine(drawn[i], out, x, static_cast<int>(i) * skip);
    }
  }
  for (SDL_Surface* s : drawn) SDL_FreeSurface(s);
  return out;
}

}  // namespace bw::sdl

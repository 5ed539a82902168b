// Fonts and text for the renderer: bitmap fonts with their atlases, the system's TrueType
// faces by style and language, and textures of rendered text, cached by what they show.
#include "platform/sdl/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/console.h"
#include "services/assets.h"
#include "locales/strings.h"
#include "platform/sdl/text_wrap.h"

namespace bw::sdl {

namespace {

// The bytes of the first `count` UTF-8 characters of `text` (all of it when shorter).
std::size_t bytesOfCodePoints(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

const LoadedBitmapFont* Resources::bitmapFont(std::string_view name) {
  if (auto it = bitmapFonts_.find(name); it != bitmapFonts_.end()) return it->second.get();
  std::unique_ptr<LoadedBitmapFont> loaded;
  if (const auto text = assets::readText("fonts/" + std::string(name))) {
    std::string why;
    if (auto font = parseBitmapFont(*text, &why)) {
      auto candidate = std::make_unique<LoadedBitmapFont>();
      candidate->font = std::move(*font);
      // Decoded already with the first screen's images, or now.
      const std::string page = "fonts/" + candidate->font.page;
      SDL_Surface* decoded = decoder_->started(page) ? decoder_->take(page) : ImageDecoder::decode(page);
      if (SDL_Surface* surface = decoded) {
        candidate->atlas.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        candidate->atlas.width = surface->w;
        candidate->atlas.height = surface->h;
        SDL_FreeSurface(surface);
      }
      if (candidate->atlas.texture) {
        SDL_SetTextureBlendMode(candidate->atlas.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(candidate->atlas.texture, SDL_ScaleModeLinear);
        loaded = std::move(candidate);
      } else {
        const std::string refused = ImageDecoder::refusal(page);
        reportOnce("bitmap font " + std::string(name) + ": cannot load its image " + candidate->font.page +
                   (refused.empty() ? "" : " (" + refused + ")"));
      }
    } else {
      reportOnce("bitmap font " + std::string(name) + " is malformed: " + why);
    }
  } else {
    reportOnce("bitmap font not found: " + std::string(name));
  }
  auto [it, added] = bitmapFonts_.emplace(std::string(name), std::move(loaded));
  return it->second.get();
}

TTF_Font* Resources::ttf(const fonts::FontFace& face, int pixelSize) {
  const auto key = std::make_tuple(face.file, face.index, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else if (!face.file.empty()) {
    reportOnce("font not found: " + face.file);
  }
  fonts_[key] = font;
  return font;
}

// The faces of the text, asked of fontconfig once each (the CJK ones again when the
// language changes); a face it answers with another family (the one asked for is not
// installed) is said once on the console.
const fonts::FontFace& Resources::systemFace(Face which) {
  const bool cjk = which == Face::Cjk || which == Face::CjkBold;
  if (cjk && facesLanguage_ != strings::language()) {
    facesLanguage_ = strings::language();
    faces_[static_cast<int>(Face::Cjk)].reset();
    faces_[static_cast<int>(Face::CjkBold)].reset();
  }
  auto& slot = faces_[static_cast<int>(which)];
  if (!slot) {
    const fonts::FontWish wish =
        cjk ? fonts::cjkWish(facesLanguage_, which == Face::CjkBold) : fonts::latinWish(which == Face::Bold);
    const std::optional<fonts::FontFace> found = fonts::find(wish);
    if (const std::string note = fonts::substituteNote(wish, found); !note.empty()) reportOnce(note);
    slot = found.value_or(fonts::FontFace{});
  }
  return *slot;
}

// The font for a style; text with characters that font lacks (Chinese or Japanese in the
// Latin faces) falls back to the language's CJK face, in bold for the bold style.
fonts::FontFace Resources::fontFor(std::string_view style, std::string_view text, int pixelSize) {
  std::optional<fonts::FontFace> face;
  if (style.empty() || style == "default") {
    face = systemFace(Face::Regular);
  } else if (style == "bold") {
    face = systemFace(Face::Bold);
  } else if (style.find('/') == std::string_view::npos && style.find("..") == std::string_view::npos) {
    if (const auto own = assets::find("fonts/" + std::string(style))) {
      face = fonts::FontFace{own->string(), 0, std::string(style)};
    } else if (const auto installed = fonts::findFile(style)) {
      face = fonts::FontFace{*installed, 0, std::string(style)};
    }
  }
  if (!face) {
    reportOnce("font style not found, using the default: " + std::string(style));
    face = systemFace(Face::Regular);
  }
  const fonts::FontFace& cjk = systemFace(style == "bold" ? Face::CjkBold : Face::Cjk);
  if (*face == cjk) return *face;
  TTF_Font* font = ttf(*face, pixelSize);
  if (!font) return cjk;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (c >= 0x80 && c != U'\n' && !TTF_GlyphIsProvided32(font, c)) return cjk;
  }
  return *face;
}

// A CJK face without a bold of its own (the Chinese one) emboldens a bold label; every
// other face is drawn as it is.
void Resources::setStyle(TTF_Font* font, std::string_view style, const fonts::FontFace& face) {
  const bool embolden = style == "bold" && face == systemFace(Face::CjkBold) &&
                        systemFace(Face::CjkBold) == systemFace(Face::Cjk);
  const int wanted = embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(font) != wanted) TTF_SetFontStyle(font, wanted);
}

// The largest pixel size up to `pixelSize` at which the text's widest line is at most
// `width` pixels (1 at the least). Sizes do not scale a text's width exactly (hinting), so
// the size found from the ratio is checked and stepped down until it fits.
int Resources::fittingSize(const fonts::FontFace& face, std::string_view style, std::string_view text, int pixelSize,
                           int width) {
  const std::string whole(text);
  const auto widest = [&](int size) {
    TTF_Font* font = ttf(face, size);
    if (!font) return 0;
    setStyle(font, style, face);
    int most = 0;
    for (std::size_t from = 0; from <= whole.size();) {
      const std::size_t end = std::min(whole.find('\n', from), whole.size());
      int w = 0, h = 0;
      if (end > from && TTF_SizeUTF8(font, whole.substr(from, end - from).c_str(), &w, &h) == 0) most = std::max(most, w);
      from = end + 1;
    }
    return most;
  };
  int size = pixelSize;
  int w = widest(size);
  if (w <= width) return size;
  size = std::max(1, std::min(size - 1, static_cast<int>(static_cast<long long>(size) * width / w)));
  while (size > 1 && widest(size) > width) --size;
  return size;
}

const TextImage* Resources::text(const TextRequest& request) {
  if (request.text.empty() || request.pixelSize <= 0) return nullptr;
  const CachedText& cached = textEntry(request);
  return cached.image.texture ? &cached.image : nullptr;
}

const TextImage* Resources::text(TextRef& ref, const TextRequest& request) {
  if (request.text.empty() || request.pixelSize <= 0) return nullptr;
  const std::string& language = strings::language();
  if (!ref.cached_ || ref.generation_ != textGeneration_ || ref.text_ != request.text || ref.style_ != request.style ||
      ref.pixelSize_ != request.pixelSize || ref.wrapWidth_ != request.wrapWidth || ref.align_ != request.align ||
      ref.fitWidth_ != request.fitWidth || ref.language_ != language) {
    ref.cached_ = &textEntry(request);
    ref.generation_ = textGeneration_;
    ref.text_.assign(request.text);
    ref.style_.assign(request.style);
    ref.language_ = language;
    ref.pixelSize_ = request.pixelSize;
    ref.wrapWidth_ = request.wrapWidth;
    ref.align_ = request.align;
    ref.fitWidth_ = request.fitWidth;
  }
  ref.cached_->lastUsed = frame_;
  return ref.cached_->image.texture ? &ref.cached_->image : nullptr;
}

Resources::CachedText& Resources::textEntry(const TextRequest& request) {
  TextRequest r = request;
  // One label draws a bounded text: a toast or a help text of any length would otherwise
  // make a texture as tall as the text is long.
  if (const std::size_t cut = bytesOfCodePoints(r.text, kMaxLabelCodePoints); cut < r.text.size()) {
    const std::string_view start = r.text.substr(0, bytesOfCodePoints(r.text, 40));
    reportOnce("text: a label's text of " + std::to_string(r.text.size()) + " bytes (\"" + std::string(start) +
               "...\") is longer than " + std::to_string(kMaxLabelCodePoints) + " characters; only they are drawn");
    r.text = r.text.substr(0, cut);
  }
  // The language too: it chooses the CJK face.
  if (r.fitWidth > 0) r.wrapWidth = 0;
  std::string key = strings::language() + '\x1f' + std::string(r.style) + '\x1f' + std::to_string(r.pixelSize) + '\x1f' +
                    std::to_string(r.wrapWidth) + '\x1f' + std::to_string(r.align) + '\x1f' +
                    std::to_string(r.fitWidth) + '\x1f' + std::string(r.text);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  TextImage image;
  const fonts::FontFace face = fontFor(r.style, r.text, r.pixelSize);
  int pixelSize = r.pixelSize;
  if (r.fitWidth > 0) pixelSize = fittingSize(face, r.style, r.text, r.pixelSize, r.fitWidth);
  if (TTF_Font* font = ttf(face, pixelSize)) {
    setStyle(font, r.style, face);
    const SDL_Color white{255, 255, 255, 255};
    const std::string text(r.text);
    SDL_Surface* surface = renderWrapped(font, text, white, std::max(0, r.wrapWidth), r.align);
    if (surface) {
      image.texture = textureOf(surface);
      image.width = surface->w;
      image.height = surface->h;
      SDL_FreeSurface(surface);
      if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    }
  }
  auto [it, added] = texts_.emplace(std::move(key), CachedText{image, frame_});
  return it->second;
}

}  // namespace bw::sdl

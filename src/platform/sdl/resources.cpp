#include "platform/sdl/resources.h"

#include <SDL_image.h>

#include <filesystem>

#include "core/console.h"
#include "host/assets.h"

namespace bw::sdl {

namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kSystemFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/wqy/"};

// Text is cached this many frames after it was last drawn.
constexpr std::uint64_t kTextKeepFrames = 120;

}  // namespace

Resources::Resources(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit()) ttfStarted_ = TTF_Init() == 0;
}

Resources::~Resources() {
  for (auto& [name, image] : images_) SDL_DestroyTexture(image.texture);
  for (auto& [name, surface] : pixels_) SDL_FreeSurface(surface);
  for (auto& [name, font] : bitmapFonts_) {
    if (font) SDL_DestroyTexture(font->atlas.texture);  // a font that was not found is kept as null
  }
  for (auto& [key, text] : texts_) SDL_DestroyTexture(text.image.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

void Resources::reportOnce(const std::string& what) {
  if (reported_.insert(what).second) console::log(what);
}

namespace {

// An image file as RGBA32 pixels; null when it cannot be found or read.
SDL_Surface* loadRgba(std::string_view name) {
  const auto path = assets::imagePath(name);
  if (!path) return nullptr;
  SDL_Surface* loaded = IMG_Load(path->string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

}  // namespace

// Kept only for the images that serve as stencils; textures do not keep their pixels.
SDL_Surface* Resources::pixels(std::string_view name) {
  if (auto it = pixels_.find(name); it != pixels_.end()) return it->second;
  SDL_Surface* rgba = loadRgba(name);
  if (!rgba) reportOnce("image not found: " + std::string(name));
  pixels_.emplace(std::string(name), rgba);
  return rgba;
}

const Image* Resources::image(std::string_view name) {
  if (auto it = images_.find(name); it != images_.end()) return it->second.texture ? &it->second : nullptr;
  Image image;
  if (SDL_Surface* surface = loadRgba(name)) {
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (image.texture) {
      SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    } else {
      reportOnce("cannot make a texture of " + std::string(name) + ": " + SDL_GetError());
    }
  } else {
    reportOnce("image not found: " + std::string(name));
  }
  auto [it, added] = images_.emplace(std::string(name), image);
  return it->second.texture ? &it->second : nullptr;
}

const LoadedBitmapFont* Resources::bitmapFont(std::string_view name) {
  if (auto it = bitmapFonts_.find(name); it != bitmapFonts_.end()) return it->second.get();
  std::unique_ptr<LoadedBitmapFont> loaded;
  if (const auto text = assets::readText("fonts/" + std::string(name))) {
    std::string why;
    if (auto font = parseBitmapFont(*text, &why)) {
      auto candidate = std::make_unique<LoadedBitmapFont>();
      candidate->font = std::move(*font);
      const auto atlas = assets::find("fonts/" + candidate->font.page);
      if (SDL_Surface* surface = atlas ? IMG_Load(atlas->string().c_str()) : nullptr) {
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
        reportOnce("bitmap font " + std::string(name) + ": cannot load its image " + candidate->font.page);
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

TTF_Font* Resources::ttf(const std::string& file, int pixelSize) {
  const auto key = std::make_pair(file, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else {
    reportOnce("font not found: " + file);
  }
  fonts_[key] = font;
  return font;
}

// The font for a style; text with characters that font lacks (Chinese in the Latin
// faces) falls back to the CJK face.
std::string Resources::fontFileFor(std::string_view style, std::string_view text, int pixelSize) {
  std::string file;
  if (style.empty() || style == "default") {
    file = kSans;
  } else if (style == "bold") {
    file = kSansBold;
  } else if (style.find('/') == std::string_view::npos && style.find("..") == std::string_view::npos) {
    if (const auto own = assets::find("fonts/" + std::string(style))) {
      file = own->string();
    } else {
      for (const char* dir : kSystemFontDirs) {
        if (std::filesystem::exists(std::string(dir) + std::string(style))) file = std::string(dir) + std::string(style);
      }
    }
  }
  if (file.empty()) {
    reportOnce("font style not found, using the default: " + std::string(style));
    file = kSans;
  }
  if (file == kCjk) return file;
  TTF_Font* font = ttf(file, pixelSize);
  if (!font) return kCjk;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (c >= 0x80 && c != U'\n' && !TTF_GlyphIsProvided32(font, c)) return kCjk;
  }
  return file;
}

const TextImage* Resources::text(const TextRequest& r) {
  if (r.text.empty() || r.pixelSize <= 0) return nullptr;
  std::string key = std::string(r.style) + '\x1f' + std::to_string(r.pixelSize) + '\x1f' +
                    std::to_string(r.wrapWidth) + '\x1f' + std::to_string(r.align) + '\x1f' + std::string(r.text);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image.texture ? &it->second.image : nullptr;
  }
  TextImage image;
  const std::string file = fontFileFor(r.style, r.text, r.pixelSize);
  if (TTF_Font* font = ttf(file, r.pixelSize)) {
    // The Chinese face has no bold of its own: a bold label in Chinese is emboldened.
    const int style = r.style == "bold" && file == kCjk ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    const SDL_Color white{255, 255, 255, 255};
    const std::string text(r.text);
    TTF_SetFontWrappedAlign(font, r.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                  : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, std::max(0, r.wrapWidth));
    if (surface) {
      image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      image.width = surface->w;
      image.height = surface->h;
      SDL_FreeSurface(surface);
      if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    }
  }
  auto [it, added] = texts_.emplace(std::move(key), CachedText{image, frame_});
  return it->second.image.texture ? &it->second.image : nullptr;
}

void Resources::endFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.image.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bw::sdl

#include "platform/sdl/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "core/console.h"
#include "services/assets.h"
#include "display/image_holds.h"
#include "display/image_info.h"
#include "locales/strings.h"
#include "platform/sdl/text_wrap.h"

namespace bw::sdl {

namespace {

// Text is cached this many frames after it was last drawn.
constexpr std::uint64_t kTextKeepFrames = 120;
// A size of an image not drawn for this many frames goes when the image has another; an
// image that no node holds goes after as many frames undrawn.
constexpr std::uint64_t kSizeKeepFrames = 90;
// Sizes kept of one image (the least recently drawn goes first), unless each of them was
// drawn in the last kRecurFrames frames drawn; then up to kMaxDrawnSizes, and further
// sizes are stretched from the nearest larger one. A map in sight draws its trees at a
// dozen scales in every frame, and a breathing button comes back to each of its sizes
// every pass: each needs its texture, or the frame never settles and every change of the
// scene (a chest's frame, a step of the breath) is drawn twice more.
constexpr std::size_t kMaxSizes = 3;
constexpr std::size_t kMaxDrawnSizes = 16;
constexpr std::uint64_t kRecurFrames = 30;
// Over the budget, an image that nodes hold goes after this many frames undrawn.
constexpr std::uint64_t kHeldKeepFrames = 30;
// Textures are made in the layout of a window's pixels, so drawing copies without
// reordering the channels.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// The opaque run of a row around column cx, [x0, x1); empty when (cx, y) is not opaque.
std::pair<int, int> opaqueRun(const SDL_Surface* s, int y, int cx) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  auto solid = [&](int x) { return (row[x] >> 24) == 0xFF; };
  if (!solid(cx)) return {cx, cx};
  int x0 = cx, x1 = cx + 1;
  while (x0 > 0 && solid(x0 - 1)) --x0;
  while (x1 < s->w && solid(x1)) ++x1;
  return {x0, x1};
}

// A large rectangle of fully opaque pixels about the middle: the middle row's opaque run,
// as many rows up and down as are opaque all along it.
SDL_Rect findOpaqueRect(const SDL_Surface* s) {
  if (s->format->format != kTextureFormat || s->w <= 0 || s->h <= 0) return {0, 0, 0, 0};
  const int cy = s->h / 2;
  const auto [x0, x1] = opaqueRun(s, cy, s->w / 2);
  if (x1 <= x0) return {0, 0, 0, 0};
  auto spans = [&](int y) {
    const auto [a, b] = opaqueRun(s, y, s->w / 2);
    return a <= x0 && b >= x1;
  };
  int y0 = cy, y1 = cy + 1;
  while (y0 > 0 && spans(y0 - 1)) --y0;
  while (y1 < s->h && spans(y1)) ++y1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// The colour mod of drawing, done once: each channel times the tint's, as SDL rounds it.
void multiplyColour(SDL_Surface* s, Color3 tint) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = ((p >> 16) & 0xFF) * tint.r / 255, g = ((p >> 8) & 0xFF) * tint.g / 255, b = (p & 0xFF) * tint.b / 255;
      row[x] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
    }
  }
}

}  // namespace

Resources::Resources(SDL_Renderer* renderer, std::unique_ptr<ImageDecoder> decoder)
    : renderer_(renderer), decoder_(decoder ? std::move(decoder) : std::make_unique<ImageDecoder>()) {
  if (!TTF_WasInit()) ttfStarted_ = TTF_Init() == 0;
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// On the software renderer a streaming texture is a plain one that can be locked, at no
// cost in memory: the renderer blends it at an opacity itself (renderer_blend.h).
SDL_Texture* Resources::textureOf(SDL_Surface* pixels) {
  if (!software_ || pixels->format->format != kTextureFormat) return SDL_CreateTextureFromSurface(renderer_, pixels);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

Resources::~Resources() {
  for (auto& [name, e] : images_) release(e);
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

void Resources::reportNotDecoded(std::string_view name) {
  const std::string refused = ImageDecoder::refusal(name);
  reportOnce(refused.empty() ? "image not found: " + std::string(name) : refused);
}

// Kept only for the images that serve as stencils; textures do not keep their pixels.
SDL_Surface* Resources::pixels(std::string_view name) {
  if (auto it = pixels_.find(name); it != pixels_.end()) return it->second;
  SDL_Surface* rgba = ImageDecoder::decode(name, SDL_PIXELFORMAT_RGBA32);
  if (!rgba) reportNotDecoded(name);
  pixels_.emplace(std::string(name), rgba);
  return rgba;
}

Resources::Entry& Resources::entry(std::string_view name) {
  auto it = images_.find(name);
  if (it == images_.end()) it = images_.emplace(std::string(name), Entry{}).first;
  return it->second;
}

void Resources::release(Entry& e) {
  for (auto& sized : e.sizes) SDL_DestroyTexture(sized.image.texture);
  e.sizes.clear();
  if (e.file) SDL_FreeSurface(e.file);
  if (e.prescaled) SDL_FreeSurface(e.prescaled);
  e.file = e.prescaled = nullptr;
}

// The file's pixels in the texture layout: decoded already (this frame, or by a batch),
// or null and asked for. Without `wait`, null too while its decoding goes on.
SDL_Surface* Resources::filePixels(std::string_view name, Entry& e, bool wait) {
  if (e.file) return e.file;
  if (!decoder_->started(name)) {
    if (!e.asked) {
      e.asked = true;
      asked_.emplace_back(name);
    }
    return nullptr;
  }
  if (!wait && !decoder_->ready(name)) return nullptr;
  e.asked = false;
  e.file = decoder_->take(name, &e.prescaled);  // decoded in the texture layout
  if (!e.file) {
    e.failed = true;
    reportNotDecoded(name);
  }
  return e.file;
}

namespace {

// Whether every row (`rows`) or every column of the surface is of one colour.
bool sameAlong(SDL_Surface* s, bool rows) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const auto* base = static_cast<const std::uint8_t*>(s->pixels);
  const int bpp = s->format->BytesPerPixel;
  auto at = [&](int x, int y) {
    Uint32 v = 0;
    std::memcpy(&v, base + static_cast<std::ptrdiff_t>(y) * s->pitch + x * bpp, static_cast<std::size_t>(std::min(bpp, 4)));
    return v;
  };
  bool same = true;
  for (int y = 0; y < s->h && same; ++y)
    for (int x = 0; x < s->w && same; ++x) same = rows ? at(x, y) == at(0, y) : at(x, y) == at(x, 0);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return same;
}

}  // namespace

const Image* Resources::makeSized(std::string_view name, Entry& e, int w, int h, Color3 tint, bool wait) {
  auto oldest = std::min_element(e.sizes.begin(), e.sizes.end(),
                                 [](const Sized& a, const Sized& b) { return a.lastUsed < b.lastUsed; });
  const bool evict = e.sizes.size() >= kMaxSizes && oldest->lastUsed + kRecurFrames < frame_;
  if (e.sizes.size() >= kMaxDrawnSizes && !evict) return nullptr;
  SDL_Surface* file = filePixels(name, e, wait);
  if (!file) return nullptr;
  SDL_Surface* scaled = file;
  if (e.prescaled && e.prescaled->w == w && e.prescaled->h == h && tint == Color3{}) {
    // Scaled to this size already, on the decoding thread.
    scaled = std::exchange(e.prescaled, nullptr);
  } else if (file->w != w || file->h != h || tint != Color3{}) {
    // Scaled once with SDL's own linear filter, the one it would apply when drawing.
    scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
    const bool copied = scaled && (file->w == w && file->h == h ? SDL_BlitSurface(file, nullptr, scaled, nullptr) == 0
                                                                 : SDL_SoftStretchLinear(file, nullptr, scaled, nullptr) == 0);
    if (!copied) {
      if (scaled) SDL_FreeSurface(scaled);
      return nullptr;
    }
    if (tint != Color3{}) multiplyColour(scaled, tint);
  }
  Image image;
  image.texture = textureOf(scaled);
  image.width = w;
  image.height = h;
  image.opaque = findOpaqueRect(scaled);
  image.tint = tint;
  if (scaled != file) SDL_FreeSurface(scaled);
  if (!image.texture) {
    reportOnce("cannot make a texture of " + std::string(name) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  if (evict) {
    SDL_DestroyTexture(oldest->image.texture);
    e.sizes.erase(oldest);
  }
  e.sizes.push_back({image, frame_});
  return &e.sizes.back().image;
}

bool Resources::steadyWant(Entry& e, int w, int h, Color3 tint) {
  for (Want& want : e.wants) {
    if (want.w != w || want.h != h || want.tint != tint) continue;
    if (want.last + 1 == frame_) want.last = frame_;  // a run of frames goes on
    if (want.last != frame_) want.since = want.last = frame_;
    return want.since < frame_;
  }
  // Sizes not drawn in the previous frame or this one are forgotten.
  std::erase_if(e.wants, [&](const Want& want) { return want.last + 1 < frame_; });
  e.wants.push_back({w, h, tint, frame_, frame_});
  return false;
}

const Image* Resources::imageAt(std::string_view name, int w, int h, Color3 tint, bool wait) {
  return imageIn(entry(name), name, display::imageSize(name), w, h, tint, wait);
}

const Image* Resources::imageAt(ImageRef& ref, std::string_view name, std::uint64_t serial, int w, int h, Color3 tint,
                                bool wait) {
  const bool same = ref.entry_ && ref.generation_ == imageGeneration_ &&
                    ((serial != 0 && serial == ref.serial_) || ref.name_ == name);
  ref.serial_ = serial;
  if (!same) {
    ref.name_.assign(name);
    ref.hash_ = std::hash<std::string_view>{}(name);
    ref.entry_ = &entry(name);
    ref.fileSize_ = display::imageSize(name);
    ref.generation_ = imageGeneration_;
  }
  return imageIn(*ref.entry_, name, ref.fileSize_, w, h, tint, wait);
}

void Resources::beginFrame() {
  const std::uint64_t sizes = display::imageSizesGeneration();
  if (sizes != sizesGeneration_) ++imageGeneration_;
  sizesGeneration_ = sizes;
}

const Image* Resources::imageIn(Entry& e, std::string_view name, const std::optional<Size>& fileSize, int w, int h,
                                Color3 tint, bool wait) {
  if (e.failed || w <= 0 || h <= 0) return nullptr;
  e.lastUsed = frame_;
  if (fileSize) {
    const int fw = static_cast<int>(std::lround(fileSize->width * display::kPixelsPerPoint));
    const int fh = static_cast<int>(std::lround(fileSize->height * display::kPixelsPerPoint));
    const bool wide = fw > 0 && w > kStretchBeyond * fw, tall = fh > 0 && h > kStretchBeyond * fh;
    if ((wide && e.rowsSame < 0) || (tall && e.columnsSame < 0)) {
      // Far larger than the art in one direction: whether its pixels are the same all
      // along that way (each row one colour: a gradient across) is read once from its file.
      SDL_Surface* file = filePixels(name, e, wait);
      if (!file) return nullptr;
      if (e.rowsSame < 0) e.rowsSame = sameAlong(file, true) ? 1 : 0;
      if (e.columnsSame < 0) e.columnsSame = sameAlong(file, false) ? 1 : 0;
    }
    if ((wide || tall) && (!wide || e.rowsSame == 1) && (!tall || e.columnsSame == 1)) {
      // Then a tile of at most kTile pixels that way (at the drawn size the other) is laid
      // side by side one to one: the same pixels as the stretch, a fraction of a copy at the
      // drawn size (a sky over an episode at 1920x1080 would take 13 MB). Other images are
      // copied at the drawn size as usual.
      const int cw = wide ? std::min(w, kTile) : w;
      const int ch = tall ? std::min(h, kTile) : h;
      for (Sized& sized : e.sizes) {
        if (sized.image.stretches && sized.image.width == cw && sized.image.height == ch) {
          sized.lastUsed = frame_;
          return &sized.image;
        }
      }
      if (!makeSized(name, e, cw, ch, Color3{}, wait)) return nullptr;
      Image& made = e.sizes.back().image;
      made.stretches = true;
      made.uniform = true;
      return &made;
    }
  }
  const bool steady = steadyWant(e, w, h, tint);
  for (Sized& sized : e.sizes) {
    if (sized.image.width == w && sized.image.height == h && sized.image.tint == tint) {
      sized.lastUsed = frame_;
      return &sized.image;
    }
  }
  if (steady || e.sizes.empty()) {
    // A steady size gets its texture; so does the first one, which the image is drawn from
    // meanwhile (a first frame is drawn one to one). Untinted unless steady: a tint may
    // last a frame only.
    if (const Image* made = makeSized(name, e, w, h, steady ? tint : Color3{}, wait)) return made;
    if (e.failed || !wait) return nullptr;
  }
  // Stretched from the smallest untinted texture at least as large: a scaled copy drawn
  // larger than it was made would show its missing detail as blur.
  Sized* best = nullptr;
  Sized* largest = nullptr;
  for (Sized& sized : e.sizes) {
    if (sized.image.tint != Color3{}) continue;
    const long area = static_cast<long>(sized.image.width) * sized.image.height;
    if (!largest || area > static_cast<long>(largest->image.width) * largest->image.height) largest = &sized;
    if (sized.image.width < w || sized.image.height < h) continue;
    if (!best || area < static_cast<long>(best->image.width) * best->image.height) best = &sized;
  }
  // None is: the file's own pixels, the most the image has (drawn larger only where the
  // window is larger than the art).
  if (!best) {
    const int fw = fileSize ? static_cast<int>(std::lround(fileSize->width * display::kPixelsPerPoint)) : 0;
    const int fh = fileSize ? static_cast<int>(std::lround(fileSize->height * display::kPixelsPerPoint)) : 0;
    for (Sized& sized : e.sizes) {
      if (sized.image.tint == Color3{} && sized.image.width == fw && sized.image.height == fh) best = &sized;
    }
    if (!best && fw > 0 && fh > 0 &&
        (!largest || static_cast<long>(fw) * fh > static_cast<long>(largest->image.width) * largest->image.height)) {
      if (const Image* made = makeSized(name, e, fw, fh, Color3{}, wait)) return made;
      if (e.failed || !wait) return nullptr;
    }
  }
  if (!best) best = largest;
  if (!best) return nullptr;
  best->lastUsed = frame_;
  return &best->image;
}

const Image* Resources::image(std::string_view name, bool wait) {
  const auto size = display::imageSize(name);
  if (!size) {
    Entry& e = entry(name);
    if (!e.failed) {
      e.failed = true;
      reportNotDecoded(name);
    }
    return nullptr;
  }
  const int w = static_cast<int>(std::lround(size->width * display::kPixelsPerPoint));
  const int h = static_cast<int>(std::lround(size->height * display::kPixelsPerPoint));
  return imageAt(name, w, h, Color3{}, wait);
}

bool Resources::decodeAsked() {
  if (asked_.empty()) return false;
  decoder_->start(asked_);
  asked_.clear();
  return true;
}

std::size_t Resources::bytesOf(const Entry& e) {
  std::size_t bytes = 0;
  for (const auto& sized : e.sizes) bytes += static_cast<std::size_t>(sized.image.width) * sized.image.height * 4;
  return bytes;
}

std::size_t Resources::residentImages() const {
  return static_cast<std::size_t>(
      std::count_if(images_.begin(), images_.end(), [](const auto& named) { return !named.second.sizes.empty(); }));
}

std::size_t Resources::residentBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, e] : images_) bytes += bytesOf(e);
  return bytes;
}

void Resources::endFrame() {
  decoder_->letGoOfFinishedWorkers();
  for (auto it = images_.begin(); it != images_.end();) {
    Entry& e = it->second;
    if (e.file) {
      SDL_FreeSurface(e.file);
      e.file = nullptr;
    }
    if (e.prescaled) {
      SDL_FreeSurface(e.prescaled);
      e.prescaled = nullptr;
    }
    const bool idle = frame_ - e.lastUsed > kSizeKeepFrames;
    if (idle && e.asked && decoder_->ready(it->first)) {
      // Decoded for a node that came near the screen and went away again: not kept.
      SDL_FreeSurface(decoder_->take(it->first));
      e.asked = false;
    }
    if (idle && !e.asked && !display::imageHeld(it->first)) {
      release(e);
      it = images_.erase(it);
      ++imageGeneration_;
      continue;
    }
    std::erase_if(e.wants, [&](const Want& want) { return want.last + 1 < frame_; });
    // Sizes no longer drawn, while the image is drawn at another.
    for (auto s = e.sizes.begin(); s != e.sizes.end();) {
      if (e.sizes.size() > 1 && frame_ - s->lastUsed > kSizeKeepFrames) {
        SDL_DestroyTexture(s->image.texture);
        s = e.sizes.erase(s);
      } else {
        ++s;
      }
    }
    ++it;
  }
  // Over the budget, the images not drawn for a while go although nodes hold them, the
  // least recently drawn first.
  if (std::size_t bytes = residentBytes(); bytes > budget_) {
    std::vector<std::pair<std::uint64_t, std::string_view>> undrawn;
    for (const auto& [name, e] : images_)
      if (!e.sizes.empty() && frame_ - e.lastUsed > kHeldKeepFrames) undrawn.emplace_back(e.lastUsed, name);
    std::sort(undrawn.begin(), undrawn.end());
    for (const auto& [last, name] : undrawn) {
      if (bytes <= budget_) break;
      Entry& e = images_.find(name)->second;
      bytes -= bytesOf(e);
      release(e);
    }
  }

  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.image.texture);
      it = texts_.erase(it);
      ++textGeneration_;
    } else {
      ++it;
    }
  }
}

}  // namespace bw::sdl

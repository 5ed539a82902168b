#pragma once
// What the renderer draws with, loaded on first use: image textures by file name (from the
// asset root's images/ folder), their pixels for clipping stencils, bitmap fonts (fonts/),
// TrueType fonts by style and pixel size (the system's found through fontconfig,
// font_lookup.h), and textures of rendered text. Names are resolved inside the asset root
// (services/assets.h); a file that cannot be loaded is reported once.
//
// Images are kept at the size they are drawn, not at the art's: an image drawn at one
// size for two frames running gets a texture of exactly that size, scaled once from its
// file (so a small window holds small textures and a frame copies pixels one to one),
// while a size that changes every frame (a panel popping in, a card swelling) is drawn
// from a texture at least as large (the file's own pixels when none is): a scaled copy is
// never drawn larger than it was made. A frame that drew an image from a texture not made
// for its size is not settled (SceneRenderer::settled): the frame after it makes the
// texture for the size the image rests at. Files are decoded on other threads, every
// image a frame newly needs at once (image_decoder.h); an image near the screen but not on
// it (in an episode of the map about to scroll in) is made ready without waiting for its
// file. An image that no live node holds (display/image_holds.h) and that has not been drawn
// for a while is let go, and so is a size no longer drawn. While the textures take more
// bytes than the budget (a screen of the output's pixels), images that nodes hold but that
// were neither drawn nor made ready for kHeldKeepFrames go too, the least recently drawn
// first: the map keeps the scenery of the episodes near the view, not of every episode
// scrolled past. An image drawn more than kStretchBeyond times its file's size in either
// direction has no copy at that size (a copy could hold no more detail, and a sky stretched
// over an episode at 1920x1080 would take 13 MB) when its pixels are the same all along the
// stretch (a gradient across): a tile of kTile pixels that way is laid side by side.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/text_map.h"
#include "display/geometry.h"
#include "platform/sdl/bitmap_font.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/image_decoder.h"

namespace bw::sdl {

struct Image {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  // A rectangle of fully opaque pixels around the middle (a card inside its rounded
  // corners and soft edge), in texture pixels; empty when the middle is not opaque. Drawn
  // at full alpha it is copied rather than blended, and it hides what lies below it.
  SDL_Rect opaque{0, 0, 0, 0};
  Color3 tint;                // multiplied into the pixels already (white: none)
  // A copy of an image drawn far larger than its art in one direction (a gradient stretched
  // over a whole episode), not at the drawn size: see Resources.
  bool stretches = false;
  // Its pixels are the same all along the stretch (each row, or each column, one colour):
  // the copy is a tile laid side by side one to one, the same drawn whole or in parts.
  bool uniform = false;
};

struct LoadedBitmapFont {
  BitmapFont font;
  Image atlas;
};

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
};

struct TextRequest {
  std::string_view text;
  std::string_view style;  // "default", "bold", or a font file name
  int pixelSize = 20;
  int wrapWidth = 0;       // pixels; 0 = one line per '\n'
  int align = 0;           // 0 left, 1 centre, 2 right (lines inside the text's box)
  int fitWidth = 0;        // pixels; > 0: one line, at the largest size up to pixelSize that fits
};

// The most characters one label draws; the rest of a longer text is left out (said once
// on the console).
inline constexpr std::size_t kMaxLabelCodePoints = 4096;

class Resources {
  struct Entry;
  struct CachedText;

 public:
  // An image name resolved once. The renderer keeps one for each image its frame's list
  // draws, in the list's order, so a frame that lists the same nodes as the one before
  // finds their images without hashing a name: the name is compared with the one the ref
  // was resolved for, and looked up again when it differs or when what the ref points to
  // may have gone (an image let go, the file sizes forgotten).
  class ImageRef {
   public:
    // std::hash of the name, as the renderer's digests take it.
    std::uint64_t nameHash() const { return hash_; }

   private:
    friend class Resources;
    std::string name_;
    std::uint64_t hash_ = 0;
    std::uint64_t serial_ = 0;  // the name's serial (display::HeldImage), 0: none known
    Entry* entry_ = nullptr;
    std::uint64_t generation_ = 0;
    std::optional<Size> fileSize_;
  };
  // The same for a text: the request it was resolved for and its cached texture.
  class TextRef {
   private:
    friend class Resources;
    std::string text_, style_, language_;
    int pixelSize_ = 0, wrapWidth_ = 0, align_ = 0, fitWidth_ = 0;
    CachedText* cached_ = nullptr;
    std::uint64_t generation_ = 0;
  };

  static constexpr int kStretchBeyond = 2;
  static constexpr int kTile = 64;  // pixels along a stretch that is the same all along
  // `decoder` may already be decoding the first screen's images.
  explicit Resources(SDL_Renderer* renderer, std::unique_ptr<ImageDecoder> decoder = nullptr);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // An image by file name ("cards/card_1_1.png") at its file's size; null when it cannot
  // be loaded.
  const Image* image(std::string_view name, bool wait = true);
  // The image for drawing at w x h pixels in a tint: a texture of exactly that size and
  // tint when it has one or may make one now (the size was drawn in the previous frame
  // too, or the image has no texture yet), else the smallest untinted texture at least
  // that large, else one at the file's own size (the caller stretches it and applies the
  // tint). Null when the image cannot be loaded, or while its file waits to be decoded
  // (see decodeAsked). With `wait` false the image is not on the screen yet, only near it:
  // its texture is made if its file is decoded already, else the decoding starts, and
  // nothing waits (null then).
  const Image* imageAt(std::string_view name, int w, int h, Color3 tint = {}, bool wait = true);
  // The same through a ref kept from frame to frame (see ImageRef). `serial` is the name's
  // (display::HeldImage::serial, 0 when it has none): a ref resolved for it holds without
  // comparing the name.
  const Image* imageAt(ImageRef& ref, std::string_view name, std::uint64_t serial, int w, int h, Color3 tint = {},
                       bool wait = true);
  // Starts decoding, all at once, the files that imageAt asked for since the last call;
  // true when there were any (the frame then asks again and gets them).
  bool decodeAsked();
  // Images that have textures now, and the bytes of those textures.
  std::size_t residentImages() const;
  std::size_t residentBytes() const;
  // The bytes of textures above which images that nodes hold but that are not drawn go.
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  // The image's pixels (RGBA32), for alpha stencils; null when it cannot be loaded.
  SDL_Surface* pixels(std::string_view name);
  const LoadedBitmapFont* bitmapFont(std::string_view name);
  // Rendered white text (tint it with the colour mod); null for empty text or no font.
  const TextImage* text(const TextRequest& request);
  // The same through a ref kept from frame to frame (see TextRef).
  const TextImage* text(TextRef& ref, const TextRequest& request);
  // The face a text of a style is drawn in at a pixel size: the style's own, or, when it
  // lacks one of the text's characters, the loaded language's CJK face (font_lookup.h).
  fonts::FontFace fontFor(std::string_view style, std::string_view text, int pixelSize);

  // Marks the start of a frame: refs resolved before hold while the file sizes read do.
  void beginFrame();
  // Marks the end of a frame: text not drawn for a while is let go, and so are images
  // and sizes of images as described above.
  void endFrame();

 private:
  void reportOnce(const std::string& what);
  // "image not found: NAME", or why its file was refused.
  void reportNotDecoded(std::string_view name);
  // Cjk and CjkBold are the loaded language's (fonts::cjkWish).
  enum class Face { Regular, Bold, Cjk, CjkBold };
  const fonts::FontFace& systemFace(Face which);
  TTF_Font* ttf(const fonts::FontFace& face, int pixelSize);
  void setStyle(TTF_Font* font, std::string_view style, const fonts::FontFace& face);
  int fittingSize(const fonts::FontFace& face, std::string_view style, std::string_view text, int pixelSize, int width);

  struct Sized {
    Image image;
    std::uint64_t lastUsed = 0;
  };
  // A size and tint an image is drawn at, in every frame from `since` to `last`.
  struct Want {
    int w = 0, h = 0;
    Color3 tint;
    std::uint64_t since = 0, last = 0;
  };
  struct Entry {
    std::vector<Sized> sizes;           // textures of the image, each at a size it is drawn
    SDL_Surface* file = nullptr;        // its file's pixels, kept to the end of the frame
    SDL_Surface* prescaled = nullptr;   // the same scaled on a decoding thread (ImageDecoder::start)
    bool failed = false;
    bool asked = false;                 // waiting to be decoded
    std::vector<Want> wants;            // the sizes drawn this frame or the previous one
    // Each row of the file of one colour, each column: 1 yes, 0 no, -1 not read yet.
    int rowsSame = -1, columnsSame = -1;
    std::uint64_t lastUsed = 0;
  };
  // Notes a size drawn this frame; true when it was drawn in the previous frame too.
  bool steadyWant(Entry& e, int w, int h, Color3 tint);
  Entry& entry(std::string_view name);
  // The image at w x h in a tint from its entry (see imageAt); `fileSize` is its file's.
  const Image* imageIn(Entry& e, std::string_view name, const std::optional<Size>& fileSize, int w, int h, Color3 tint,
                       bool wait);
  CachedText& textEntry(const TextRequest& request);
  SDL_Surface* filePixels(std::string_view name, Entry& e, bool wait = true);
  const Image* makeSized(std::string_view name, Entry& e, int w, int h, Color3 tint, bool wait);
  void release(Entry& e);
  static std::size_t bytesOf(const Entry& e);
  // A texture of the pixels (lockable on the software renderer).
  SDL_Texture* textureOf(SDL_Surface* pixels);

  SDL_Renderer* renderer_;
  std::unique_ptr<ImageDecoder> decoder_;
  TextMap<Entry> images_;
  std::vector<std::string> asked_;
  TextMap<SDL_Surface*> pixels_;
  std::map<std::string, std::unique_ptr<LoadedBitmapFont>, std::less<>> bitmapFonts_;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;  // file, face index, pixel size
  std::optional<fonts::FontFace> faces_[4];                         // by Face
  std::string facesLanguage_;                                       // the CJK faces' language
  struct CachedText {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  TextMap<CachedText> texts_;
  std::uint64_t frame_ = 0;
  // Move on when an image entry or a cached text goes, or the file sizes are forgotten:
  // refs resolved before are resolved again.
  std::uint64_t imageGeneration_ = 1, textGeneration_ = 1, sizesGeneration_ = 0;
  std::size_t budget_ = SIZE_MAX;
  std::set<std::string> reported_;
  bool ttfStarted_ = false;
  bool software_ = false;  // the renderer is SDL's software one
};

}  // namespace bw::sdl

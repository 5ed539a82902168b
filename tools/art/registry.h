#pragma once
// The list of everything the art tool makes. Each image is one drawing function under a
// file name (relative to the asset root); a generator that writes other files (a font
// descriptor) registers a file writer. Adding an image: write its function in the file
// of its screen and add one `images.add(...)` line to that file's add...Art function.
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace art {

// Every image is saved at this many pixels per point; the game draws textures at
// 1 / kPixelsPerPoint of their pixel size, so an 82x140-point card is 164x280 pixels.
constexpr float kPixelsPerPoint = 2.0f;

struct ImageJob {
  std::string name;  // path under the asset root, e.g. "images/cards/card_1_1.png"
  int widthPts = 0, heightPts = 0;
  std::function<void(Canvas&)> draw;
};

struct FileJob {
  std::string name;
  // Writes the file's bytes; may also produce images through the canvas API.
  std::function<std::string()> make;
};

class Registry {
 public:
  // An image the game shows by file name: it goes to the asset root's images/ folder.
  void add(std::string name, int widthPts, int heightPts, std::function<void(Canvas&)> draw) {
    addAsset("images/" + name, widthPts, heightPts, std::move(draw));
  }
  // Any other image, by its path under the asset root (a font atlas, the icon).
  void addAsset(std::string path, int widthPts, int heightPts, std::function<void(Canvas&)> draw) {
    images_.push_back({std::move(path), widthPts, heightPts, std::move(draw)});
  }
  void addFile(std::string name, std::function<std::string()> make) {
    files_.push_back({std::move(name), std::move(make)});
  }
  const std::vector<ImageJob>& images() const { return images_; }
  const std::vector<FileJob>& files() const { return files_; }

 private:
  std::vector<ImageJob> images_;
  std::vector<FileJob> files_;
};

// A file of the desktop's icon theme (hicolor/SIZE/apps/ID.png and the SVGs): a picture
// drawn on `pts` points at `scale` pixels a point, or a text file.
struct DesktopIcon {
  std::string path;  // under the theme folder's parent
  int pts = 0;
  float scale = 0;
  std::function<void(Canvas&)> draw;
  std::function<std::string()> text;
};
std::vector<DesktopIcon> desktopIcons(const std::string& id);

// One function per art file; main calls each.
void addCardArt(Registry& images);
void addTableArt(Registry& images);
void addFontArt(Registry& images);
void addIconArt(Registry& images);
void addTitleArt(Registry& images);
void addIntroArt(Registry& images);
void addDialogArt(Registry& images);
void addMapArt(Registry& images);
void addSceneryArt(Registry& images);
void addCardFrameArt(Registry& images);
void addEffectArt(Registry& images);
void addGameScreenArt(Registry& images);
void addResultArt(Registry& images);
void addOptionsArt(Registry& images);
void addStatsArt(Registry& images);
void addDailyArt(Registry& images);

}  // namespace art

// bw_art OUTDIR [NAME...]: draws the game's images into OUTDIR (all of them, or only the
// named ones) and writes them as PNG files.
// bw_art --icons OUTDIR ID: writes the desktop's icons of application ID into OUTDIR
// (OUTDIR/hicolor/...), every size and the SVGs.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "registry.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

bool savePng(const art::Canvas& canvas, const fs::path& path) {
  std::vector<std::uint8_t> pixels = canvas.rgba8();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.widthPx(), canvas.heightPx(), 32,
                                                      canvas.widthPx() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

int run(const fs::path& out, const std::set<std::string>& only) {
  art::Registry registry;
  art::addCardArt(registry);
  art::addTableArt(registry);
  art::addFontArt(registry);
  art::addIconArt(registry);
  art::addTitleArt(registry);
  art::addIntroArt(registry);
  art::addDialogArt(registry);
  art::addMapArt(registry);
  art::addSceneryArt(registry);
  art::addCardFrameArt(registry);
  art::addEffectArt(registry);
  art::addGameScreenArt(registry);
  art::addResultArt(registry);
  art::addOptionsArt(registry);
  art::addStatsArt(registry);
  art::addDailyArt(registry);

  for (const std::string& name : only) {
    bool known = false;
    for (const art::ImageJob& job : registry.images()) known = known || job.name == name;
    for (const art::FileJob& job : registry.files()) known = known || job.name == name;
    if (!known) {
      std::fprintf(stderr, "bw_art: no such image: %s\n", name.c_str());
      return 1;
    }
  }
  int written = 0;
  for (const art::ImageJob& job : registry.images()) {
    if (!only.empty() && !only.count(job.name)) continue;
    art::Canvas canvas(job.widthPts, job.heightPts, art::kPixelsPerPoint);
    job.draw(canvas);
    const fs::path path = out / job.name;
    fs::create_directories(path.parent_path());
    if (!savePng(canvas, path)) {
      std::fprintf(stderr, "bw_art: cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
      return 1;
    }
    ++written;
  }
  for (const art::FileJob& job : registry.files()) {
    if (!only.empty() && !only.count(job.name)) continue;
    const fs::path path = out / job.name;
    fs::create_directories(path.parent_path());
    const std::string bytes = job.make();
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file) {
      std::fprintf(stderr, "bw_art: cannot write %s\n", path.string().c_str());
      return 1;
    }
    ++written;
  }
  std::printf("bw_art: %d files in %s\n", written, out.string().c_str());
  return 0;
}

int writeIcons(const fs::path& out, const std::string& id) {
  for (const art::DesktopIcon& icon : art::desktopIcons(id)) {
    const fs::path path = out / icon.path;
    fs::create_directories(path.parent_path());
    if (icon.draw) {
      art::Canvas canvas(icon.pts, icon.pts, icon.scale);
      icon.draw(canvas);
      if (!savePng(canvas, path)) {
        std::fprintf(stderr, "bw_art: cannot write %s: %s\n", path.string().c_str(), SDL_GetError());
        return 1;
      }
    } else {
      std::ofstream file(path, std::ios::binary);
      file << icon.text();
      if (!file) {
        std::fprintf(stderr, "bw_art: cannot write %s\n", path.string().c_str());
        return 1;
      }
    }
  }
  std::printf("bw_art: the icons of %s in %s\n", id.c_str(), out.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc >= 2 && std::string(argv[1]) == "--icons";
  if (argc < 2 || (icons && argc != 4)) {
    std::fprintf(stderr, "usage: bw_art OUTDIR [NAME...]\n       bw_art --icons OUTDIR ID\n");
    return 2;
  }
  std::set<std::string> only(argv + 2, argv + argc);
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "bw_art: %s\n", TTF_GetError());
    return 1;
  }
  int rc = 1;
  try {
    rc = icons ? writeIcons(argv[2], argv[3]) : run(argv[1], only);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bw_art: %s\n", e.what());
  }
  art::closeFonts();
  TTF_Quit();
  return rc;
}

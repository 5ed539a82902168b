// bw_art OUTDIR [NAME...]: draws the game's images into OUTDIR (all of them, or only the
// named ones) and writes them as PNG files.
// bw_art --icons OUTDIR ID: writes the desktop's icons of application ID into OUTDIR
// (OUTDIR/hicolor/...), every size and the SVGs.
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <csetjmp>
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

// libpng reports an error by a long jump back to writeRows, with its text kept here.
[[noreturn]] void pngFailed(png_structp png, png_const_charp what) {
  std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 200, "%s", what);
  png_longjmp(png, 1);
}

// Only plain values in this frame: an error comes back here by longjmp.
bool writeRows(png_structp png, png_infop info, std::FILE* out, const std::uint8_t* rgba, int w, int h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rows unfiltered: this art (flat colours, gradients, text) deflates smaller than
  // with libpng's filter chosen per row (5.5 MB for all of it, was 5.9), and the game
  // reads it without undoing the filters: the title's background in three quarters of
  // the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4);
  png_write_end(png, nullptr);
  return true;
}

// The canvas as an 8-bit RGBA PNG file; what went wrong in `error` when it cannot be.
bool savePng(const art::Canvas& canvas, const fs::path& path, std::string& error) {
  const std::vector<std::uint8_t> pixels = canvas.rgba8();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    error = "cannot open the file";
    return false;
  }
  char what[200] = "out of memory";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, what, pngFailed, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && writeRows(png, info, out, pixels.data(), canvas.widthPx(), canvas.heightPx());
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  ok = std::fclose(out) == 0 && ok;
  if (!ok) error = what;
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
    if (std::string error; !savePng(canvas, path, error)) {
      std::fprintf(stderr, "bw_art: cannot write %s: %s\n", path.string().c_str(), error.c_str());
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
      if (std::string error; !savePng(canvas, path, error)) {
        std::fprintf(stderr, "bw_art: cannot write %s: %s\n", path.string().c_str(), error.c_str());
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

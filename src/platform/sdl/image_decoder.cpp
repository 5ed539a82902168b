#include "platform/sdl/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>
#include <cctype>
#include <thread>

#include "platform/sdl/png_reader.h"
#include "services/assets.h"

namespace bw::sdl {

namespace {

// Decoding threads per batch at most: enough to hide the files' decode behind one another
// without crowding a machine that runs other things.
constexpr std::size_t kMaxThreads = 4;

// A file's pixels and its scaled copy kept between starts (ImageDecoder::start's `keep`):
// a header naming the image and the file they came from, then the rows of each, ARGB8888.
constexpr char kKeptMagic[8] = {'B', 'W', 'P', 'I', 'X', '0', '1', '\n'};

struct KeptHeader {
  char magic[8];
  std::uint64_t sourceBytes;
  std::int64_t sourceTime;
  std::uint32_t fileW, fileH, scaledW, scaledH;
  std::uint32_t nameBytes;
};

// What the kept copy must say to be used: the file it came from, as it is now.
struct Source {
  std::string name;
  std::uint64_t bytes = 0;
  std::int64_t time = 0;
};

// The kept copy's file: the image's name with anything but letters, digits, '.', '-' and
// '_' made '_' (so it stays inside the folder); the header names the image in full.
std::filesystem::path keptFile(const std::filesystem::path& folder, std::string_view name) {
  std::string file(name);
  for (char& c : file)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
  return folder / (file + ".pixels");
}

// The size scaledCopy makes of a w x h file (0 x 0: none).
std::pair<int, int> scaledSize(int w, int h, double scale) {
  if (scale <= 0 || scale == 1) return {0, 0};
  const int sw = static_cast<int>(std::lround(w * scale)), sh = static_cast<int>(std::lround(h * scale));
  if (sw <= 0 || sh <= 0 || (sw == w && sh == h)) return {0, 0};
  return {sw, sh};
}

// The rows of a surface, read or written in one go where they lie back to back (as they
// do in every surface made here): a call a row was three quarters of the time of keeping
// the title's background.
bool readRows(std::ifstream& in, SDL_Surface* s) {
  const auto row = static_cast<std::streamsize>(s->w) * 4;
  if (s->pitch == row) return static_cast<bool>(in.read(static_cast<char*>(s->pixels), row * s->h));
  for (int y = 0; y < s->h; ++y) {
    if (!in.read(static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                 static_cast<std::streamsize>(s->w) * 4))
      return false;
  }
  return true;
}

bool writeRows(std::ofstream& out, const SDL_Surface* s) {
  const auto row = static_cast<std::streamsize>(s->w) * 4;
  if (s->pitch == row) return static_cast<bool>(out.write(static_cast<const char*>(s->pixels), row * s->h));
  for (int y = 0; y < s->h; ++y) {
    if (!out.write(static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                   static_cast<std::streamsize>(s->w) * 4))
      return false;
  }
  return true;
}

// The kept pixels of the source at that scale, when the kept copy is of it, whole and
// sound; {null, null} otherwise. The copy is outside input: every size is checked against
// the bounds a decoded file has and against the copy's length before anything is read.
std::pair<SDL_Surface*, SDL_Surface*> readKept(const std::filesystem::path& file, const Source& source,
                                                double scale) {
  std::error_code ec;
  const std::uintmax_t length = std::filesystem::file_size(file, ec);
  if (ec) return {nullptr, nullptr};
  std::ifstream in(file, std::ios::binary);
  KeptHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kKeptMagic, sizeof kKeptMagic) != 0 ||
      h.sourceBytes != source.bytes || h.sourceTime != source.time || h.nameBytes != source.name.size())
    return {nullptr, nullptr};
  std::string name(h.nameBytes, '\0');
  if (!in.read(name.data(), static_cast<std::streamsize>(name.size())) || name != source.name) return {nullptr, nullptr};
  const auto side = [](std::uint32_t v) { return v <= ImageDecoder::kMaxSide; };
  if (h.fileW == 0 || h.fileH == 0 || !side(h.fileW) || !side(h.fileH) || !side(h.scaledW) || !side(h.scaledH))
    return {nullptr, nullptr};
  const auto [sw, sh] = scaledSize(static_cast<int>(h.fileW), static_cast<int>(h.fileH), scale);
  if (static_cast<std::uint32_t>(sw) != h.scaledW || static_cast<std::uint32_t>(sh) != h.scaledH)
    return {nullptr, nullptr};
  const std::uintmax_t pixels = std::uintmax_t{h.fileW} * h.fileH + std::uintmax_t{h.scaledW} * h.scaledH;
  if (length != sizeof h + h.nameBytes + pixels * 4) return {nullptr, nullptr};
  SDL_Surface* pixelsOfFile = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.fileW), static_cast<int>(h.fileH),
                                                             32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* scaled = sw > 0 ? SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!pixelsOfFile || (sw > 0 && !scaled) || !readRows(in, pixelsOfFile) || (scaled && !readRows(in, scaled))) {
    SDL_FreeSurface(pixelsOfFile);
    SDL_FreeSurface(scaled);
    return {nullptr, nullptr};
  }
  return {pixelsOfFile, scaled};
}

// Keeps the pixels for the next start: written beside the kept copy and renamed over it,
// so a start that reads it meanwhile, or a write cut short, never sees half a copy.
void keepPixels(const std::filesystem::path& file, const Source& source, const SDL_Surface* pixels,
          const SDL_Surface* scaled) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return;
  std::filesystem::path part = file;
  part += ".part" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    KeptHeader h{};
    std::memcpy(h.magic, kKeptMagic, sizeof kKeptMagic);
    h.sourceBytes = source.bytes;
    h.sourceTime = source.time;
    h.fileW = static_cast<std::uint32_t>(pixels->w);
    h.fileH = static_cast<std::uint32_t>(pixels->h);
    h.scaledW = scaled ? static_cast<std::uint32_t>(scaled->w) : 0;
    h.scaledH = scaled ? static_cast<std::uint32_t>(scaled->h) : 0;
    h.nameBytes = static_cast<std::uint32_t>(source.name.size());
    const bool written = out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
                         out.write(source.name.data(), static_cast<std::streamsize>(source.name.size())) &&
                         writeRows(out, pixels) && (!scaled || writeRows(out, scaled)) && out.flush();
    if (!written) {
      out.close();
      std::filesystem::remove(part, ec);
      return;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

// The PNG loader's RGBA bytes (ABGR8888) reordered to ARGB8888, a pixel at a time: SDL's
// own conversion takes each pixel apart and builds it again, four times as long (5 ms for
// the title's background).
SDL_Surface* swapRedAndBlue(const SDL_Surface* from) {
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!to) return nullptr;
  for (int y = 0; y < from->h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
    for (int x = 0; x < from->w; ++x) {
      const Uint32 p = in[x];
      out[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  return to;
}

// The file's pixels scaled by `scale` (to whole pixels, rounded) with SDL's linear filter,
// as Resources scales a file to the size it is drawn at.
SDL_Surface* scaledCopy(SDL_Surface* file, double scale) {
  const auto [w, h] = scaledSize(file->w, file->h, scale);
  if (w == 0) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, file->format->format);
  if (scaled && SDL_SoftStretchLinear(file, nullptr, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    return nullptr;
  }
  return scaled;
}

std::optional<std::filesystem::path> fileOf(std::string_view name) {
  if (name.rfind("fonts/", 0) == 0) return assets::find(std::string(name));
  return assets::imagePath(name);
}

}  // namespace

ImageDecoder::ImageDecoder() {
  // The PNG loader is set up here, on this thread, before any batch runs.
  IMG_Init(IMG_INIT_PNG);
  // SDL shares one description per pixel format among all surfaces, made by the first
  // surface that needs it. Made here, before any worker starts, the descriptions the
  // decoders read are made once, by this thread, and not by whichever worker gets there
  // first (behind a lock the thread sanitizer cannot see into).
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24,
                              SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGBA8888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888}) {
    if (SDL_PixelFormat* described = SDL_AllocFormat(format)) formats_.push_back(described);
  }
}

ImageDecoder::~ImageDecoder() {
  for (auto& worker : workers_) worker.wait();
  for (auto& [name, pixels] : pending_) {
    SDL_FreeSurface(pixels.get().file);
    SDL_FreeSurface(pixels.get().scaled);
  }
  for (SDL_PixelFormat* described : formats_) SDL_FreeFormat(described);
}

std::string ImageDecoder::refusalOfFile(const std::filesystem::path& file) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in) return "";  // missing: said as such by the caller
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() != static_cast<std::streamsize>(sizeof head) || !std::equal(kSignature, kSignature + 8, head) ||
      !std::equal(head + 12, head + 16, "IHDR")) {
    return "image " + file.string() + " is not a PNG file; it is not loaded";
  }
  auto bigEndian = [](const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t width = bigEndian(head + 16), height = bigEndian(head + 20);
  if (width > kMaxSide || height > kMaxSide) {
    return "image " + file.string() + " is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, beyond " + std::to_string(kMaxSide) + " on a side; it is not loaded";
  }
  return "";
}

std::string ImageDecoder::refusal(std::string_view name) {
  const auto path = fileOf(name);
  return path ? refusalOfFile(*path) : "";
}

SDL_Surface* ImageDecoder::decode(std::string_view name, Uint32 format) {
  const auto path = fileOf(name);
  return path ? decodeFile(*path, format) : nullptr;
}

SDL_Surface* ImageDecoder::decodeFile(const std::filesystem::path& file, Uint32 format) {
  if (!refusalOfFile(file).empty()) return nullptr;
  // The game's own art is read straight into ARGB8888 (a third less time for the title's
  // background than loading it as RGBA and converting); other kinds go through SDL_image.
  if (format == SDL_PIXELFORMAT_ARGB8888) {
    if (const PngRead read = readPng(file, kMaxSide); !read.leftToOthers) return read.pixels;
  }
  // Read whole first: SDL_image is given only files whose chunks all lie inside them.
  std::ifstream from(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(from), std::istreambuf_iterator<char>()};
  if (!from.good() && !from.eof()) return nullptr;
  if (!chunksWhole(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) return nullptr;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return nullptr;
  SDL_Surface* loaded = IMG_LoadTyped_RW(in, 1, "PNG");
  if (!loaded) return nullptr;
  if (loaded->format->format == format) return loaded;
  const bool swap = loaded->format->format == SDL_PIXELFORMAT_ABGR8888 && format == SDL_PIXELFORMAT_ARGB8888 &&
                    !SDL_MUSTLOCK(loaded);
  SDL_Surface* converted = swap ? swapRedAndBlue(loaded) : SDL_ConvertSurfaceFormat(loaded, format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

void ImageDecoder::start(const std::vector<std::string>& names, double scale, const std::filesystem::path& keep) {
  // The files are found here, on this thread: a worker touches nothing but its job and
  // SDL (not the asset root, which the process may be tearing down while it decodes).
  struct Job {
    std::string name;
    std::optional<std::filesystem::path> file;
    std::uintmax_t bytes = 0;
    Source source;                  // what a kept copy must say (with `keep`)
    std::filesystem::path kept;     // the kept copy's file (with `keep`)
    std::promise<Decoded> pixels;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  for (const auto& name : names) {
    if (started(name)) continue;
    if (std::any_of(jobs->begin(), jobs->end(), [&](const Job& j) { return j.name == name; })) continue;
    Job job;
    job.name = name;
    std::error_code ec;
    job.file = fileOf(name);
    if (job.file) job.bytes = std::filesystem::file_size(*job.file, ec);
    if (job.file && !ec && !keep.empty()) {
      const auto time = std::filesystem::last_write_time(*job.file, ec);
      if (!ec) {
        job.source = {name, job.bytes, static_cast<std::int64_t>(time.time_since_epoch().count())};
        job.kept = keptFile(keep, name);
      }
    }
    jobs->push_back(std::move(job));
  }
  if (jobs->empty()) return;
  // The largest first: the one that takes longest starts at once.
  std::stable_sort(jobs->begin(), jobs->end(), [](const Job& a, const Job& b) { return a.bytes > b.bytes; });
  for (Job& job : *jobs) pending_.emplace(job.name, job.pixels.get_future().share());
  const std::size_t threads = std::min({kMaxThreads, jobs->size(),
                                        static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()))});
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  for (std::size_t t = 0; t < threads; ++t) {
    workers_.push_back(std::async(std::launch::async, [jobs, next, scale] {
      for (std::size_t i; (i = next->fetch_add(1)) < jobs->size();) {
        Job& job = (*jobs)[i];
        Decoded decoded;
        if (!job.kept.empty()) std::tie(decoded.file, decoded.scaled) = readKept(job.kept, job.source, scale);
        if (!decoded.file) {
          decoded.file = job.file ? decodeFile(*job.file) : nullptr;
          if (decoded.file && scale > 0 && scale != 1) decoded.scaled = scaledCopy(decoded.file, scale);
          if (decoded.file && !job.kept.empty()) keepPixels(job.kept, job.source, decoded.file, decoded.scaled);
        }
        job.pixels.set_value(decoded);
      }
      SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    }));
  }
  letGoOfFinishedWorkers();
}

std::filesystem::path ImageDecoder::keptFolder() {
  const auto absolute = [](const char* v) { return v != nullptr && std::filesystem::path(v).is_absolute(); };
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); absolute(xdg)) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); absolute(home)) {
    base = std::filesystem::path(home) / ".cache";
  } else {
    return {};
  }
  return base / "brindlewick" / "first-screen";
}

void ImageDecoder::letGoOfFinishedWorkers() {
  workers_.erase(std::remove_if(workers_.begin(), workers_.end(),
                                [](const std::future<void>& w) {
                                  return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                }),
                 workers_.end());
}

bool ImageDecoder::ready(std::string_view name) const {
  const auto it = pending_.find(name);
  return it != pending_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SDL_Surface* ImageDecoder::take(std::string_view name, SDL_Surface** scaled) {
  if (scaled) *scaled = nullptr;
  const auto it = pending_.find(name);
  if (it == pending_.end()) return nullptr;
  const Decoded decoded = it->second.get();
  pending_.erase(it);
  if (scaled) {
    *scaled = decoded.scaled;
  } else {
    SDL_FreeSurface(decoded.scaled);
  }
  return decoded.file;
}

}  // namespace bw::sdl

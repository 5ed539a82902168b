#include "platform/sdl/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "services/assets.h"

namespace bw::sdl {

namespace {

// Decoding threads per batch at most: enough to hide the files' decode behind one another
// without crowding a machine that runs other things.
constexpr std::size_t kMaxThreads = 4;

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
  const int w = static_cast<int>(std::lround(file->w * scale)), h = static_cast<int>(std::lround(file->h * scale));
  if (w <= 0 || h <= 0 || (w == file->w && h == file->h)) return nullptr;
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
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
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

void ImageDecoder::start(const std::vector<std::string>& names, double scale) {
  // The files are found here, on this thread: a worker touches nothing but its job and
  // SDL (not the asset root, which the process may be tearing down while it decodes).
  struct Job {
    std::string name;
    std::optional<std::filesystem::path> file;
    std::uintmax_t bytes = 0;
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
        Decoded decoded{job.file ? decodeFile(*job.file) : nullptr, nullptr};
        if (decoded.file && scale > 0 && scale != 1) decoded.scaled = scaledCopy(decoded.file, scale);
        job.pixels.set_value(decoded);
      }
      SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    }));
  }
  letGoOfFinishedWorkers();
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

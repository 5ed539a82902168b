#include "platform/sdl/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "host/assets.h"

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
}

ImageDecoder::~ImageDecoder() {
  for (auto& worker : workers_) worker.wait();
  for (auto& [name, pixels] : pending_) {
    SDL_FreeSurface(pixels.get().file);
    SDL_FreeSurface(pixels.get().scaled);
  }
}

SDL_Surface* ImageDecoder::decode(std::string_view name, Uint32 format) {
  const auto path = fileOf(name);
  if (!path) return nullptr;
  SDL_Surface* loaded = IMG_Load(path->string().c_str());
  if (!loaded) return nullptr;
  if (loaded->format->format == format) return loaded;
  const bool swap = loaded->format->format == SDL_PIXELFORMAT_ABGR8888 && format == SDL_PIXELFORMAT_ARGB8888 &&
                    !SDL_MUSTLOCK(loaded);
  SDL_Surface* converted = swap ? swapRedAndBlue(loaded) : SDL_ConvertSurfaceFormat(loaded, format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

void ImageDecoder::start(const std::vector<std::string>& names, double scale) {
  struct Job {
    std::string name;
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
    if (const auto path = fileOf(name)) job.bytes = std::filesystem::file_size(*path, ec);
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
        Decoded decoded{decode((*jobs)[i].name), nullptr};
        if (decoded.file && scale > 0 && scale != 1) decoded.scaled = scaledCopy(decoded.file, scale);
        (*jobs)[i].pixels.set_value(decoded);
      }
      SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    }));
  }
  // Workers that have finished are let go.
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

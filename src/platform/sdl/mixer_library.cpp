/*
 * Loads SDL_mixer at run time and hands out its functions as a table of pointers. The first
 * mixerLibrary() call runs load(), which tries the file names in turn and then binds the functions
 * by name. The outcome is kept either way, so a failed load is not tried again.
 */
#include "platform/sdl/mixer_library.h"

#include <mutex>

namespace bw::sdl {

namespace {

// Its names on the systems SDL runs on, the versioned one first.
constexpr const char* kNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib",
                                  "SDL2_mixer.dll"};

// F is deduced from the slot, so the symbol is cast to the type its field declares.
template <class F>
bool bind(void* library, const char* name, F& slot, std::string& missing) {
  slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  // Only the first name is kept: without Mix_LoadWAV and Mix_Volume, the error names Mix_LoadWAV.
  if (!slot && missing.empty()) missing = name;
  return slot != nullptr;
}

struct Loaded {
  MixerLibrary functions;
  bool ok = false;
  std::string error;
};

Loaded load() {
  Loaded out;
  void* library = nullptr;
  for (const char* name : kNames)
    if ((library = SDL_LoadObject(name))) break;
  if (!library) {
    // SDL's error here is that of the last name tried.
    out.error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
    return out;
  }
  // Kept loaded for the rest of the process: its decoders may still run at exit.
  MixerLibrary& f = out.functions;
  std::string missing;
  bind(library, "Mix_OpenAudio", f.OpenAudio, missing);
  bind(library, "Mix_CloseAudio", f.CloseAudio, missing);
  bind(library, "Mix_AllocateChannels", f.AllocateChannels, missing);
  bind(library, "Mix_LoadWAV", f.LoadWAV, missing);
  bind(library, "Mix_LoadMUS", f.LoadMUS, missing);
  bind(library, "Mix_FreeChunk", f.FreeChunk, missing);
  bind(library, "Mix_FreeMusic", f.FreeMusic, missing);
  bind(library, "Mix_PlayMusic", f.PlayMusic, missing);
  bind(library, "Mix_HaltMusic", f.HaltMusic, missing);
  bind(library, "Mix_VolumeMusic", f.VolumeMusic, missing);
  bind(library, "Mix_PlayChannel", f.PlayChannel, missing);
  bind(library, "Mix_Volume", f.Volume, missing);
  bind(library, "Mix_HaltChannel", f.HaltChannel, missing);
  bind(library, "Mix_SetPostMix", f.SetPostMix, missing);
  // One missing function refuses the whole table, so callers never get a half-filled one.
  if (!missing.empty()) {
    out.error = "SDL_mixer has no " + missing;
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string* error) {
  static std::once_flag once;
  static Loaded* loaded = nullptr;
  // Threads arriving meanwhile wait here until the load ends, so reading `loaded` below needs no
  // lock.
  std::call_once(once, [] { loaded = new Loaded(load()); });  // never freed: see above
  if (!loaded->ok) {
    if (error) *error = loaded->error;
    return nullptr;
  }
  return &loaded->functions;
}

}  // namespace bw::sdl

#pragma once
// SDL_mixer, loaded when the sound opens rather than with the program: the library brings
// some fourteen decoders and sound servers' clients of its own (MIDI, tracker modules,
// MP3, FLAC, Opus...), and loading them all at every exec would cost the start-up several
// milliseconds for formats the game does not ship. The sound opens on a thread of its own
// after the first frame (late_audio.h), so they load there.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace bw::sdl {

// The functions of SDL_mixer that the game's audio engine calls.
struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*AllocateChannels)(int channels) = nullptr;
  Mix_Chunk* (*LoadWAV)(const char* file) = nullptr;
  Mix_Music* (*LoadMUS)(const char* file) = nullptr;
  void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
  void (*FreeMusic)(Mix_Music* music) = nullptr;
  int (*PlayMusic)(Mix_Music* music, int loops) = nullptr;
  int (*HaltMusic)() = nullptr;
  int (*VolumeMusic)(int volume) = nullptr;
  int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops) = nullptr;
  int (*Volume)(int channel, int volume) = nullptr;
  int (*HaltChannel)(int channel) = nullptr;
  void (*SetPostMix)(void (*mixFunction)(void* data, Uint8* stream, int length), void* data) = nullptr;
};

// The library, loaded on the first call (from any thread; once); null, with the reason in
// `error`, when it cannot be found or lacks a function.
const MixerLibrary* mixerLibrary(std::string* error = nullptr);

}  // namespace bw::sdl

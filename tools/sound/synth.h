#pragma once
// A small offline synthesiser for the game's sounds: voices (FM bells and keys, plucked
// strings, additive brass and pads, drums, filtered noise), a room reverb, and a WAV
// writer. Everything is deterministic: the same build writes the same files.
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;

using Buffer = std::vector<float>;

double midiToHz(double midi);

// Makes the buffer at least `seconds` long.
void ensureLength(Buffer& b, double seconds);

enum class Timbre {
  Bell,     // FM, inharmonic, long ring
  Glass,    // FM, bright and short, for chimes and sparkles
  Keys,     // FM electric piano
  Pluck,    // plucked string
  Brass,    // additive, brightness follows the envelope
  Pad,      // detuned additive saws, slow swell
  Bass,     // round plucked bass
  Soft,     // sine with a little second harmonic: beeps and blips
  Hollow,   // odd harmonics: coins and gentle buzzes
};

struct Note {
  double start;     // seconds
  double length;    // seconds the key is held; the voice rings out after it
  double midi;
  double gain = 1.0;
};

// Adds one note of the timbre; `bend` semitones glide over the held part.
void addNote(Buffer& b, Timbre timbre, const Note& note, double bend = 0.0);

// Percussion.
void addKick(Buffer& b, double start, double gain);
void addHat(Buffer& b, double start, double gain, std::mt19937& rng);
void addShaker(Buffer& b, double start, double gain, std::mt19937& rng);

// Noise through a band-pass whose centre moves from f0 to f1 (Hz) over the sound;
// the envelope rises for `attack` seconds then falls over the rest.
void addSweep(Buffer& b, double start, double length, double f0, double f1, double q, double attack, double gain,
              std::mt19937& rng);
// A pitched sine glide with exponential decay (thuds, blips).
void addGlide(Buffer& b, double start, double length, double f0, double f1, double decay, double gain);
// Tiny high grains scattered over [start, start + length): sparkle and shimmer.
void addSparkle(Buffer& b, double start, double length, int grains, double gain, std::mt19937& rng);
// Inharmonic metal partials ringing out.
void addRing(Buffer& b, double start, const std::vector<double>& partialsHz, double decay, double gain);

// A room: mixes `wet` of a reverberated copy in (size 0..1 stretches the tail).
void reverb(Buffer& b, double wet, double size, double tailSeconds);
// Folds everything past `seconds` back onto the start and cuts there: seamless loops.
void wrapLoop(Buffer& b, double seconds);
// Short fades at both ends and a peak of `peak`; a tail longer than `maxSeconds` fades
// out over its last `fadeOutSeconds` and is cut there.
void finish(Buffer& b, double peak, double fadeOutSeconds = 0.01, double maxSeconds = 2.5);

void writeWav(const std::filesystem::path& path, const Buffer& b);

}  // namespace soundgen

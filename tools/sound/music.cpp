// The three music tracks: short loops written out note by note and arranged for a pad,
// a bass, a lead and (for the livelier two) plucked arpeggios and light drums.
#include <cmath>

#include "sounds.h"

namespace soundgen {
namespace {

// A chord held from `beat` for `beats`, both counted in quarter notes from the start of the loop.
struct Chord {
  double beat;
  double beats;
  int root;  // midi of the root, any octave
  bool minor;
};

// A melody note; unlike a chord root, its pitch is played as written, without folding.
struct Line {
  double beat;
  double beats;
  int midi;
};

// What render needs for one track. Chords and melody should stay within bars * 4 beats, as
// wrapLoop folds anything later back onto the opening.
struct Song {
  double bpm;
  int bars;
  std::vector<Chord> chords;
  std::vector<Line> melody;
  Timbre lead;
  double leadGain;
  bool arpeggio;
  bool drums;
  bool walkingBass;
};

// Chord tones folded into the octave from `low`.
std::vector<int> voicing(const Chord& c, int low) {
  // The order stays root, third, fifth even when folding leaves the tones unsorted: E minor (52)
  // with low 55 gives 64, 55, 59. The arpeggio pattern picks tones by this order.
  std::vector<int> tones;
  for (int step : {0, c.minor ? 3 : 4, 7}) {
    int m = c.root + step;
    while (m < low) m += 12;
    while (m >= low + 12) m -= 12;
    tones.push_back(m);
  }
  return tones;
}

// Mixes chords, bass, arpeggio, melody and percussion into one buffer by addition. The reverb must
// run before the fold, so that its tail is carried round to the start as well, and the level is
// measured last because folding adds samples together.
Buffer render(const Song& s) {
  const double beat = 60.0 / s.bpm;
  // Loop length in seconds at four beats a bar: 8 bars at 120 bpm make 32 * 0.5 = 16 s.
  const double loop = s.bars * 4 * beat;
  Buffer b;
  std::mt19937 rng(42);

  for (const auto& c : s.chords) {
    const double t = c.beat * beat;
    for (int m : voicing(c, 55)) addNote(b, Timbre::Pad, {t, c.beats * beat * 0.95, static_cast<double>(m), 0.22});
    // Puts any root between 36 and 47: G written as 55 becomes 43.
    int bass = c.root % 12 + 36;
    if (s.walkingBass) {
      // Root on the beat, the fifth and the octave bouncing between.
      for (double k = 0; k < c.beats; k += 1.0) {
        int step = static_cast<int>(k) % 4;
        int m = step == 0 ? bass : step == 1 ? bass + 7 : step == 2 ? bass + 12 : bass + 7;
        addNote(b, Timbre::Bass, {t + k * beat, beat * 0.7, static_cast<double>(m), 0.55});
      }
    } else {
      for (double k = 0; k < c.beats; k += 2.0) {
        addNote(b, Timbre::Bass, {t + k * beat, beat * 1.6, static_cast<double>(bass), 0.5});
      }
    }
    if (s.arpeggio) {
      auto tones = voicing(c, 67);
      static constexpr int kPattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int k = 0; k < static_cast<int>(c.beats * 2); ++k) {
        // The tones lie in 67 to 78, above the pad's 55 to 66. Slot 5 of the eight goes up an
        // octave: for C major the tones are 72, 76, 67, so it plays 67 + 12 = 79.
        int m = tones[static_cast<std::size_t>(kPattern[k % 8])] + (k % 8 == 5 ? 12 : 0);
        addNote(b, Timbre::Pluck, {t + k * beat / 2, beat * 0.4, static_cast<double>(m), 0.18});
      }
    }
  }
  for (const auto& n : s.melody) {
    addNote(b, s.lead, {n.beat * beat, n.beats * beat * 0.9, static_cast<double>(n.midi), s.leadGain});
  }
  for (int bar = 0; bar < s.bars; ++bar) {
    for (int k = 0; k < 8; ++k) {
      // Eight half-beat slots a bar: with drums, kicks fall on beats 1 and 3, the shaker on 2 and
      // 4 and the hat on the off-beats; without them only a faint shaker marks the off-beats.
      const double t = (bar * 4 + k * 0.5) * beat;
      if (s.drums) {
        if (k == 0 || k == 4) addKick(b, t, 0.55);
        if (k % 2 == 1) addHat(b, t, 0.22, rng);
        if (k == 2 || k == 6) addShaker(b, t, 0.35, rng);
      } else if (k % 2 == 1) {
        addShaker(b, t, 0.12, rng);
      }
    }
  }
  reverb(b, 0.3, 0.7, 2.0);
  wrapLoop(b, loop);  // the tail of the last bar rings into the first
  // Scales the loop here instead of calling finish, whose end fades would dip at the seam and
  // whose default limit would cut it at 2.5 s. The buffer must hold some sound, since top is the
  // divisor.
  float top = 0;
  for (float v : b) top = std::max(top, std::abs(v));
  for (float& v : b) v *= 0.6f / top;
  return b;
}

// Intro: a calm G major theme on electric keys.
Buffer intro() {
  return render(Song{
      .bpm = 92,
      .bars = 8,
      .chords = {{0, 4, 55, false},  {4, 4, 52, true},   {8, 4, 48, false}, {12, 4, 50, false},
              {16, 4, 55, false}, {20, 4, 52, true},  {24, 2, 48, false}, {26, 2, 50, false},
              {28, 4, 55, false}},
      .melody = {{0, 1.5, 71},  {1.5, 0.5, 74}, {2, 2, 79},    {4, 1, 78},    {5, 1, 76},   {6, 2, 71},
              {8, 1, 72},    {9, 1, 76},     {10, 1, 79},   {11, 1, 76},   {12, 3, 78},  {15, 1, 74},
              {16, 1.5, 79}, {17.5, 0.5, 78}, {18, 1, 76},  {19, 1, 74},   {20, 1, 71},  {21, 1, 74},
              {22, 2, 76},   {24, 1, 72},    {25, 1, 71},   {26, 1, 69},   {27, 1, 66},  {28, 4, 67}},
      .lead = Timbre::Keys,
      .leadGain = 0.55,
      .arpeggio = false,
      .drums = false,
      .walkingBass = false});
}

// In play: a bright C major loop with plucked arpeggios and light drums.
Buffer game() {
  // The last chord is G, which leads back to the C that opens the loop.
  return render(Song{
      .bpm = 112,
      .bars = 8,
      .chords = {{0, 4, 48, false},  {4, 4, 57, true},  {8, 4, 53, false},  {12, 4, 55, false},
              {16, 4, 48, false}, {20, 4, 52, true}, {24, 4, 53, false}, {28, 4, 55, false}},
      .melody = {{0, 1, 76},     {1, 0.5, 79},  {1.5, 0.5, 76}, {2, 1, 72},     {3, 1, 74},
              {4, 1.5, 76},   {5.5, 0.5, 72}, {6, 1, 69},    {7, 1, 72},     {8, 1, 77},
              {9, 0.5, 76},   {9.5, 0.5, 74}, {10, 1, 72},   {11, 1, 69},    {12, 1.5, 74},
              {13.5, 0.5, 76}, {14, 2, 79},   {16, 1, 84},   {17, 0.5, 83},  {17.5, 0.5, 81},
              {18, 1, 79},    {19, 1, 76},    {20, 1.5, 79}, {21.5, 0.5, 76}, {22, 1, 71},
              {23, 1, 74},    {24, 1, 72},    {25, 0.5, 74}, {25.5, 0.5, 76}, {26, 1, 77},
              {27, 1, 81},    {28, 1.5, 79},  {29.5, 0.5, 77}, {30, 1, 74},  {31, 1, 71}},
      .lead = Timbre::Bell,
      .leadGain = 0.4,
      .arpeggio = true,
      .drums = true,
      .walkingBass = false});
}

// After a win: a bouncy F major tune with a brassy lead and a walking bass.
Buffer outro() {
  // The last C5, on beat 31, is a pickup into the same note at the start of the loop.
  return render(Song{
      .bpm = 120,
      .bars = 8,
      .chords = {{0, 4, 53, false},  {4, 4, 58, false},  {8, 4, 50, true},   {12, 4, 48, false},
              {16, 4, 53, false}, {20, 4, 58, false}, {24, 4, 48, false}, {28, 4, 53, false}},
      .melody = {{0, 0.5, 72},   {0.5, 0.5, 69}, {1, 1, 72},     {2, 0.5, 77},  {2.5, 0.5, 76}, {3, 1, 74},
              {4, 1.5, 74},   {5.5, 0.5, 72}, {6, 1, 70},     {7, 1, 74},    {8, 1, 77},     {9, 0.5, 76},
              {9.5, 0.5, 74}, {10, 2, 69},    {12, 1, 67},    {13, 1, 70},   {14, 1, 72},    {15, 1, 76},
              {16, 0.5, 77},  {16.5, 0.5, 76}, {17, 1, 77},   {18, 1, 81},   {19, 1, 77},    {20, 1.5, 74},
              {21.5, 0.5, 77}, {22, 2, 74},   {24, 1, 72},    {25, 1, 76},   {26, 1, 79},    {27, 1, 76},
              {28, 3, 77},    {31, 1, 72}},
      .lead = Timbre::Brass,
      .leadGain = 0.45,
      .arpeggio = false,
      .drums = true,
      .walkingBass = true});
}

}  // namespace

std::vector<Sound> music() {
  return {{"fx/tuneIntro.wav", intro}, {"fx/loopGame.wav", game}, {"fx/tuneOutro.wav", outro}};
}

}  // namespace soundgen

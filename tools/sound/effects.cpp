// The short effects: each one a small recipe on the synthesiser.
#include <cmath>
#include <string>

#include "sounds.h"

namespace soundgen {
namespace {

// C major pentatonic from C5 upwards: the ladder of the match chimes.
double pentatonic(int step) {
  // Semitones above C for the five notes of one octave; the scale skips the fourth and the
  // seventh.
  static constexpr int kSteps[] = {0, 2, 4, 7, 9};
  // Every five steps climb an octave: step 7 gives 72 + 12 + kSteps[2], which is 88 or E6. The
  // step must not be negative, since step % 5 would then index before the table.
  return 72 + 12 * (step / 5) + kSteps[step % 5];
}

// The gains here only set the balance between the layers, because finish rescales the mix to its
// own peak. The fixed seed makes the noise the same on each run. finish goes last so that it trims
// and scales the complete sound.
Buffer click() {
  Buffer b;
  addGlide(b, 0, 0.05, 2400, 1800, 0.008, 0.8);
  std::mt19937 rng(1);
  addSweep(b, 0, 0.02, 4000, 3000, 2.0, 0.001, 0.25, rng);
  finish(b, 0.45);
  return b;
}

Buffer clickStack() {
  Buffer b;
  std::mt19937 rng(2);
  addSweep(b, 0, 0.09, 3200, 1800, 1.4, 0.004, 1.0, rng);  // the card flicking off the pile
  addGlide(b, 0, 0.12, 220, 140, 0.03, 0.5);                // a soft tap on the table
  reverb(b, 0.12, 0.3, 0.2);
  finish(b, 0.55);
  return b;
}

// The E6 is doubled an octave lower by a quiet Soft note. Glass rings for a second after the key,
// so finish cuts the sound at 0.6 s and fades the last 0.2 s.
Buffer selectCard() {
  Buffer b;
  addNote(b, Timbre::Glass, {0, 0.05, 88, 0.8});  // E6
  addNote(b, Timbre::Soft, {0, 0.03, 76, 0.25});
  addGlide(b, 0, 0.02, 3000, 2500, 0.004, 0.2);
  reverb(b, 0.15, 0.35, 0.25);
  finish(b, 0.5, 0.2, 0.6);
  return b;
}

Buffer signSwoosh() {
  Buffer b;
  std::mt19937 rng(3);
  addSweep(b, 0, 0.45, 350, 2600, 2.2, 0.16, 1.0, rng);
  addSweep(b, 0.03, 0.4, 700, 4200, 3.0, 0.14, 0.4, rng);
  reverb(b, 0.25, 0.5, 0.4);
  finish(b, 0.6);
  return b;
}

Buffer curtains() {
  Buffer b;
  std::mt19937 rng(4);
  addSweep(b, 0, 0.8, 250, 1800, 1.6, 0.3, 1.0, rng);
  addSweep(b, 0.05, 0.75, 500, 3500, 2.5, 0.3, 0.5, rng);
  // Every other rung from step 5 up: 84, 88, 93 and 98, the first at 0.45 s, while the noise is
  // already falling away.
  for (int i = 0; i < 4; ++i) addNote(b, Timbre::Glass, {0.45 + 0.07 * i, 0.1, pentatonic(5 + 2 * i), 0.35});
  addSparkle(b, 0.5, 0.4, 10, 0.15, rng);
  reverb(b, 0.35, 0.6, 0.8);
  finish(b, 0.6, 0.05);
  return b;
}

Buffer levelFail() {
  // A gentle descending minor phrase that settles warmly rather than buzzing.
  Buffer b;
  addNote(b, Timbre::Keys, {0.00, 0.25, 67, 0.8});  // G4
  addNote(b, Timbre::Keys, {0.28, 0.25, 63, 0.8});  // E flat 4
  addNote(b, Timbre::Keys, {0.56, 0.25, 62, 0.75});  // D4
  addNote(b, Timbre::Keys, {0.84, 0.9, 60, 0.85}, -0.4);  // C4, sagging a little
  for (double m : {48.0, 55.0, 63.0}) addNote(b, Timbre::Pad, {0.84, 0.8, m, 0.35});
  addNote(b, Timbre::Bass, {0.84, 0.8, 36, 0.5});
  reverb(b, 0.35, 0.7, 1.2);
  // The default limit of 2.5 s would shorten the tail of the closing chord, so this one may run to
  // 3.2 s.
  finish(b, 0.7, 0.6, 3.2);
  return b;
}

Buffer levelWin() {
  // A short brass fanfare over a bright chord with glitter on top.
  Buffer b;
  std::mt19937 rng(5);
  // Spacing of the pickup notes in seconds: they fall at 0, 0.13, 0.26 and 0.39, and the full
  // chord lands at 0.9 together with bass, pad and kick.
  const double t = 0.13;
  addNote(b, Timbre::Brass, {0 * t, 0.11, 67, 0.7});
  addNote(b, Timbre::Brass, {1 * t, 0.11, 72, 0.7});
  addNote(b, Timbre::Brass, {2 * t, 0.11, 76, 0.7});
  addNote(b, Timbre::Brass, {3 * t, 0.30, 79, 0.8});
  addNote(b, Timbre::Brass, {3 * t + 0.34, 0.10, 76, 0.6});
  for (double m : {72.0, 76.0, 79.0, 84.0}) addNote(b, Timbre::Brass, {0.9, 0.8, m, 0.5});
  addNote(b, Timbre::Bass, {0.9, 0.8, 48, 0.7});
  addNote(b, Timbre::Pad, {0.9, 0.7, 60, 0.4});
  for (int i = 0; i < 6; ++i) addNote(b, Timbre::Glass, {0.9 + 0.06 * i, 0.1, pentatonic(5 + i), 0.3});
  addSparkle(b, 1.0, 0.8, 18, 0.12, rng);
  addKick(b, 0.9, 0.5);
  reverb(b, 0.3, 0.65, 1.0);
  finish(b, 0.75, 0.6, 3.2);
  return b;
}

// A falling major third, with the second bell doubled an octave down to weight the ending.
Buffer timeUp() {
  Buffer b;
  addNote(b, Timbre::Bell, {0.0, 0.5, 76, 0.8});  // E5
  addNote(b, Timbre::Bell, {0.45, 0.8, 72, 0.8});  // C5
  addNote(b, Timbre::Bell, {0.45, 0.8, 60, 0.3});
  reverb(b, 0.3, 0.6, 0.8);
  finish(b, 0.65, 0.5, 2.0);
  return b;
}

Buffer timeWarn() {
  Buffer b;
  addNote(b, Timbre::Soft, {0.00, 0.06, 83, 0.8});  // B5
  addNote(b, Timbre::Soft, {0.14, 0.06, 83, 0.8});
  addNote(b, Timbre::Soft, {0.00, 0.06, 71, 0.25});
  addNote(b, Timbre::Soft, {0.14, 0.06, 71, 0.25});
  reverb(b, 0.15, 0.3, 0.25);
  finish(b, 0.5);
  return b;
}

// One chime per match in a row, climbing the pentatonic ladder.
Buffer match(int n) {
  Buffer b;
  // Each n gets its own repeatable seed; bonus and star count from 200 and 300, so the seeds do
  // not meet.
  std::mt19937 rng(100 + n);
  // n counts from 1, so the first match sounds step 0 (C5) and the ninth step 8, which is 91 or
  // G6.
  const double root = pentatonic(n - 1);
  addNote(b, Timbre::Bell, {0, 0.2, root, 0.8});
  addNote(b, Timbre::Glass, {0, 0.1, root + 12, 0.3});
  addNote(b, Timbre::Glass, {0.05, 0.1, root + 19, 0.15});
  if (n >= 4) addSparkle(b, 0.05, 0.25, 2 * n, 0.08, rng);
  reverb(b, 0.28, 0.55, 0.6);
  finish(b, 0.6, 0.35, 1.2);
  return b;
}

// A quick rising arpeggio: the time-match bonus, brighter the higher it goes.
Buffer bonus(int n) {
  Buffer b;
  std::mt19937 rng(200 + n);
  const int base = n - 1;
  for (int i = 0; i < 3; ++i) addNote(b, Timbre::Glass, {0.055 * i, 0.08, pentatonic(base + 2 * i), 0.7});
  // Five rungs above base is the same note an octave up: for n = 1 the run is 72, 76, 81 and then
  // 84. It falls at 0.165 s, keeping the 0.055 s spacing.
  addNote(b, Timbre::Bell, {0.165, 0.15, pentatonic(base + 5), 0.55});
  addSparkle(b, 0.1, 0.3, 4 + n, 0.1, rng);
  reverb(b, 0.25, 0.5, 0.5);
  finish(b, 0.6, 0.35, 1.2);
  return b;
}

// The stars of the result: one, two or three bright strikes with a shimmer.
Buffer star(int n) {
  Buffer b;
  std::mt19937 rng(300 + n);
  static constexpr double kRoots[] = {79, 84, 88};  // G5, C6, E6
  // n must be 1 to 3, the entries of kRoots.
  const double root = kRoots[n - 1];
  addNote(b, Timbre::Bell, {0, 0.3, root, 0.8});
  addNote(b, Timbre::Bell, {0, 0.3, root - 12, 0.35});
  addNote(b, Timbre::Glass, {0.04, 0.1, root + 7, 0.3});
  if (n >= 2) addNote(b, Timbre::Glass, {0.09, 0.1, root + 12, 0.3});
  if (n >= 3) addNote(b, Timbre::Glass, {0.14, 0.1, root + 16, 0.3});
  // More stars sparkle longer and denser: 14 grains over 0.7 s for one star, 26 over 1.1 s for
  // three.
  addSparkle(b, 0.05, 0.5 + 0.2 * n, 8 + 6 * n, 0.1, rng);
  reverb(b, 0.3, 0.6, 0.8);
  finish(b, 0.65, 0.5, 1.8);
  return b;
}

Buffer negative() {
  Buffer b;
  addNote(b, Timbre::Hollow, {0.00, 0.08, 57, 0.7});  // A3
  addNote(b, Timbre::Hollow, {0.11, 0.12, 53, 0.7});  // F3
  reverb(b, 0.12, 0.3, 0.25);
  finish(b, 0.5, 0.05);
  return b;
}

Buffer addCoins() {
  Buffer b;
  std::mt19937 rng(6);
  addNote(b, Timbre::Hollow, {0.00, 0.06, 83, 0.6});  // B5
  addNote(b, Timbre::Hollow, {0.07, 0.25, 88, 0.6});  // E6
  addNote(b, Timbre::Glass, {0.07, 0.1, 100, 0.2});
  addSparkle(b, 0.08, 0.3, 10, 0.12, rng);
  reverb(b, 0.2, 0.45, 0.4);
  finish(b, 0.55, 0.3, 1.0);
  return b;
}

Buffer closePanel() {
  Buffer b;
  std::mt19937 rng(7);
  addSweep(b, 0, 0.22, 2400, 450, 1.8, 0.05, 0.8, rng);
  addGlide(b, 0.15, 0.1, 520, 300, 0.03, 0.4);
  reverb(b, 0.15, 0.35, 0.3);
  finish(b, 0.5, 0.05);
  return b;
}

Buffer unlock() {
  Buffer b;
  std::mt19937 rng(8);
  addGlide(b, 0, 0.12, 180, 90, 0.04, 0.6);           // the lock gives
  addRing(b, 0, {1250, 1870, 2630}, 0.08, 0.25);
  // Seven rungs from step 2 to step 8, 76 up to 91, the last at 0.39 s, just before the bell.
  for (int i = 0; i < 7; ++i) addNote(b, Timbre::Glass, {0.12 + 0.045 * i, 0.1, pentatonic(2 + i), 0.55});
  addNote(b, Timbre::Bell, {0.45, 0.4, 84, 0.5});
  addSparkle(b, 0.3, 0.7, 20, 0.12, rng);
  reverb(b, 0.35, 0.65, 0.9);
  finish(b, 0.65, 0.2);
  return b;
}

Buffer hammer() {
  Buffer b;
  std::mt19937 rng(9);
  addGlide(b, 0, 0.3, 160, 50, 0.09, 1.0);             // the weight of the blow
  addSweep(b, 0, 0.035, 1800, 1200, 1.2, 0.002, 0.9, rng);  // the crack
  addRing(b, 0.005, {820, 1231, 1907, 2570}, 0.22, 0.35);
  reverb(b, 0.2, 0.5, 0.5);
  finish(b, 0.75, 0.1);
  return b;
}

}  // namespace

// Only pairs file names with recipes; no sound is rendered until the caller runs make. The list
// holds 35 entries: 14 named here, 18 numbered match and bonus sounds and 3 stars.
std::vector<Sound> effects() {
  std::vector<Sound> all = {
      {"fx/clickFx.wav", click},         {"fx/clickStackFx.wav", clickStack},
      {"fx/selectCardFx.wav", selectCard}, {"fx/signSwooshFx.wav", signSwoosh},
      {"fx/curtainsOpenFx.wav", curtains}, {"fx/levelFailFx.wav", levelFail},
      {"fx/levelWinFx.wav", levelWin},   {"fx/timeUpFx.wav", timeUp},
      {"fx/timeWarn2.wav", timeWarn},    {"fx/negative.wav", negative},
      {"fx/add_coins.wav", addCoins},    {"fx/close_panel.wav", closePanel},
      {"fx/unlock.wav", unlock},         {"fx/harmmer.wav", hammer},
  };
  for (int n = 1; n <= 9; ++n) {
    // n is captured by value because the recipe runs after the loop variable is gone.
    all.push_back({"fx/matchFx" + std::to_string(n) + ".wav", [n] { return match(n); }});
    all.push_back({"fx/stackFx" + std::to_string(n) + ".wav", [n] { return bonus(n); }});
  }
  for (int n = 1; n <= 3; ++n) all.push_back({"fx/" + std::to_string(n) + "_star.wav", [n] { return star(n); }});
  return all;
}

}  // namespace soundgen

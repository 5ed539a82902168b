/*
 * Builds sounds by adding voices, percussion and filtered noise sample by sample into a growing
 * mono buffer, then shapes the whole and writes it as 16-bit PCM. Voices take times in seconds and
 * overlap freely, since each one only adds to what is there. Levels may pass 1.0 while mixing, so
 * reverb comes after the voices, and finish or the caller's own scaling comes last, before
 * writeWav clips. Random voices draw from a generator passed in by the caller, so the order of the
 * calls that share it is part of the result.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Times before zero count as zero, and fractions of a sample are dropped: 0.5 s is index 22050.
std::size_t sampleAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

// Grows the buffer on demand, so a voice may start or ring past the current end; the gap is filled
// with silence.
void addSample(Buffer& b, std::size_t i, double v) {
  if (i >= b.size()) b.resize(i + 1, 0.0f);
  b[i] += static_cast<float>(v);
}

// Attack, then hold while the key is down, then release; `decay` shapes the held part.
double envelope(double t, double attack, double decay, double sustain, double held, double release) {
  double level;
  if (t < attack) {
    level = t / attack;
  } else {
    double d = t - attack;
    // Falls from 1 towards sustain: a sustain of 0 lets the note die away even while held, and 1
    // keeps it flat.
    level = sustain + (1.0 - sustain) * std::exp(-d / decay);
  }
  if (t > held) {
    // The level at the moment of release. Passing held + 1.0 keeps this inner call out of the
    // release branch, so it recurses just once. The min stops a note released during its attack
    // from rising further: with a 0.35 s attack and 0.1 s held, it stays at or below 0.286.
    double heldLevel = envelope(held, attack, decay, sustain, held + 1.0, release);
    level = std::min(level, heldLevel) * std::exp(-(t - held) / release);
  }
  return level;
}

// The RBJ band-pass, recomputed when its centre moves.
struct BandPass {
  // Coefficients already divided by a0; b1 is zero for this band-pass, so step leaves it out.
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs. tune leaves them alone, so a moving centre does not restart
  // the filter.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void tune(double hz, double q) {
    // Keeps the centre between 20 Hz and 19845 Hz, below half the sample rate.
    double w0 = kTwoPi * std::clamp(hz, 20.0, kRate * 0.45) / kRate;
    double alpha = std::sin(w0) / (2.0 * q);
    double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w0) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double step(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Each call advances the shared generator, so an extra draw changes all noise after it.
double noise(std::mt19937& rng) { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng); }

// Additive saw with a brightness roll-off, band-limited below 11 kHz. The harmonics come
// from the recurrence sin((n+1)x) = 2 cos(x) sin(nx) - sin((n-1)x), which is far cheaper
// than one sine each.
double saw(double phase, double hz, double brightness) {
  const double s1 = std::sin(phase);
  const double twoCos = 2.0 * std::cos(phase);
  double prev = 0, cur = s1;
  double v = 0;
  double amp = 1.0;
  // Stops at 11 kHz or once the harmonics are too weak: at 440 Hz the limit allows 24 of them, but
  // a brightness of 0.5 ends the sum after 10.
  for (int n = 1; n * hz < 11000.0 && amp > 1e-3; ++n) {
    v += amp / n * cur;
    double next = twoCos * cur - prev;
    prev = cur;
    cur = next;
    amp *= brightness;
  }
  return v;
}

// A plucked string: a delay line one period long is filled with noise and read round and round,
// each pass smoothing it a little, so the noise turns into a fading tone.
void addPluck(Buffer& b, const Note& note, double bend) {
  const double hz = midiToHz(note.midi);
  // Whole samples only, so the pitch is slightly rounded: 440 Hz gives 100. At least 2 are kept so
  // that idx and next differ.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz));
  // Seeding from pitch and start gives different notes their own excitation, yet the same one on
  // each run.
  std::mt19937 rng(static_cast<unsigned>(note.midi * 1000 + note.start * 10));
  std::vector<double> line(period);
  double lp = 0;
  for (auto& s : line) {
    lp = 0.5 * lp + 0.5 * noise(rng);  // a softer excitation than raw noise
    s = lp;
  }
  const std::size_t begin = sampleAt(note.start);
  const double ring = note.length + 1.2;
  const std::size_t count = sampleAt(ring);
  std::size_t idx = 0;
  (void)bend;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    std::size_t next = (idx + 1) % period;
    double out = line[idx];
    // Averaging neighbours wears down the high harmonics first; the 0.996 makes the low ones fade
    // too.
    line[idx] = 0.996 * 0.5 * (line[idx] + line[next]);
    idx = next;
    double env = t < 0.002 ? t / 0.002 : 1.0;
    if (t > note.length) env *= std::exp(-(t - note.length) / 0.12);
    addSample(b, begin + i, out * env * note.gain * 0.9);
  }
}

}  // namespace

// 69 is A4 at 440 Hz and 12 steps double it, so 81 gives 880; fractions work as well.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void ensureLength(Buffer& b, double seconds) {
  if (b.size() < sampleAt(seconds)) b.resize(sampleAt(seconds), 0.0f);
}

// Renders the voice for the held length plus a ring time that depends on the timbre, so the
// release can fade out before the loop stops.
void addNote(Buffer& b, Timbre timbre, const Note& note, double bend) {
  if (timbre == Timbre::Pluck) {
    addPluck(b, note, bend);
    return;
  }
  const double base = midiToHz(note.midi);
  double ring = 0.2;
  switch (timbre) {
    case Timbre::Bell: ring = 2.5; break;
    case Timbre::Glass: ring = 1.0; break;
    case Timbre::Keys: ring = 0.6; break;
    case Timbre::Pad: ring = 1.0; break;
    case Timbre::Brass: ring = 0.4; break;
    default: ring = 0.3; break;
  }
  const std::size_t begin = sampleAt(note.start);
  const std::size_t count = sampleAt(note.length + ring);
  double phase = 0, phase2 = 0, phase3 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Runs from 0 to 1 over the held part and then stays, so the bend is kept through the release.
    // A zero length counts as fully bent and avoids the division.
    const double glide = note.length > 0 ? std::min(t / note.length, 1.0) : 1.0;
    double hz = base * std::pow(2.0, bend * glide / 12.0);
    double v = 0;
    switch (timbre) {
      case Timbre::Bell: {
        // The modulation depth decays faster than the loudness, so the strike is bright and the
        // ring nears a plain sine.
        double index = 2.2 * std::exp(-t / 0.35);
        // Higher bells die sooner: 0.9 s at 660 Hz, about 0.71 s at 1320 Hz.
        double tau = 0.9 * std::pow(660.0 / base, 0.35);
        v = std::sin(phase + index * std::sin(phase * 3.5)) * envelope(t, 0.002, tau, 0.0, note.length, 0.5);
        break;
      }
      case Timbre::Glass: {
        double index = 1.6 * std::exp(-t / 0.12);
        v = std::sin(phase + index * std::sin(phase * 2.0) + 0.3 * index * std::sin(phase * 7.0)) *
            envelope(t, 0.001, 0.3, 0.0, note.length, 0.25);
        break;
      }
      case Timbre::Keys: {
        double index = 1.3 * std::exp(-t / 0.3) + 0.2;
        double body = std::sin(phase + index * std::sin(phase));
        double tine = 0.25 * std::exp(-t / 0.025) * std::sin(phase * 14.0);
        v = (body + tine) * envelope(t, 0.003, 1.1, 0.15, note.length, 0.18);
        break;
      }
      case Timbre::Brass: {
        double env = envelope(t, 0.045, 0.25, 0.75, note.length, 0.1);
        double vibrato = t > 0.2 ? 1.0 + 0.003 * std::sin(kTwoPi * 5.2 * t) : 1.0;
        // Changing hz here also feeds the phase step below the switch, which is what makes the
        // vibrato audible.
        hz *= vibrato;
        v = 0.55 * saw(phase, hz, 0.35 + 0.45 * env) * env;
        break;
      }
      case Timbre::Pad: {
        double env = envelope(t, 0.35, 1.0, 1.0, note.length, 0.6);
        // Each saw needs its own phase, as the 0.4 % detuning makes them drift apart and beat
        // slowly.
        v = 0.22 * (saw(phase, hz, 0.5) + saw(phase2, hz * 1.004, 0.5) + saw(phase3, hz * 0.996, 0.5)) * env;
        break;
      }
      case Timbre::Bass: {
        double x = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        // tanh rounds the peaks; dividing by tanh(1.5) maps x = 1 back to 1.
        v = std::tanh(1.5 * x) / std::tanh(1.5) * envelope(t, 0.005, 0.5, 0.35, note.length, 0.08);
        break;
      }
      case Timbre::Soft: {
        v = (std::sin(phase) + 0.15 * std::sin(2 * phase)) * envelope(t, 0.003, 1.0, 1.0, note.length, 0.03);
        break;
      }
      case Timbre::Hollow: {
        v = (std::sin(phase) + 0.2 * std::sin(3 * phase) + 0.07 * std::sin(5 * phase) +
             0.03 * std::sin(7 * phase)) *
            envelope(t, 0.002, 0.25, 0.0, note.length, 0.05);
        break;
      }
      // Handled by the early return above; listed so that the switch names each timbre.
      case Timbre::Pluck: break;
    }
    // Summing the phase keeps the wave continuous while hz changes. It is not wrapped at a full
    // turn, because the bell's phase * 3.5 would jump there.
    phase += kTwoPi * hz / kRate;
    phase2 += kTwoPi * hz * 1.004 / kRate;
    phase3 += kTwoPi * hz * 0.996 / kRate;
    addSample(b, begin + i, v * note.gain);
  }
}

void addKick(Buffer& b, double start, double gain) {
  double phase = 0;
  const std::size_t begin = sampleAt(start);
  for (std::size_t i = 0; i < sampleAt(0.4); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The pitch drops from 140 Hz towards 45 Hz within a few hundredths of a second, which gives
    // the thump.
    double hz = 45.0 + 95.0 * std::exp(-t / 0.035);
    phase += kTwoPi * hz / kRate;
    addSample(b, begin + i, gain * std::sin(phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.001));
  }
}

void addHat(Buffer& b, double start, double gain, std::mt19937& rng) {
  const std::size_t begin = sampleAt(start);
  double prev = 0;
  for (std::size_t i = 0; i < sampleAt(0.08); ++i) {
    double t = static_cast<double>(i) / kRate;
    double n = noise(rng);
    double hp = n - prev;  // a first difference keeps only the hiss
    prev = n;
    addSample(b, begin + i, gain * 0.5 * hp * std::exp(-t / 0.014));
  }
}

void addShaker(Buffer& b, double start, double gain, std::mt19937& rng) {
  BandPass bp;
  bp.tune(6000, 1.2);
  const std::size_t begin = sampleAt(start);
  for (std::size_t i = 0; i < sampleAt(0.12); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.035);
    addSample(b, begin + i, gain * bp.step(noise(rng)) * env);
  }
}

void addSweep(Buffer& b, double start, double length, double f0, double f1, double q, double attack, double gain,
              std::mt19937& rng) {
  BandPass bp;
  const std::size_t begin = sampleAt(start);
  const std::size_t count = sampleAt(length);
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double k = t / length;
    // Moves by equal ratios, so 350 to 2600 Hz passes about 954 Hz halfway. Retuning every 16
    // samples saves most of the trigonometry. Both frequencies must be above zero.
    if (i % 16 == 0) bp.tune(f0 * std::pow(f1 / f0, k), q);
    // A quarter sine up, then a squared cosine that reaches zero at the end; attack must be
    // shorter than length.
    double env = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack)
                            : std::pow(std::cos(0.5 * std::numbers::pi * (t - attack) / (length - attack)), 2.0);
    addSample(b, begin + i, gain * 2.5 * bp.step(noise(rng)) * env);
  }
}

void addGlide(Buffer& b, double start, double length, double f0, double f1, double decay, double gain) {
  double phase = 0;
  const std::size_t begin = sampleAt(start);
  for (std::size_t i = 0; i < sampleAt(length); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = f0 * std::pow(f1 / f0, t / length);
    phase += kTwoPi * hz / kRate;
    addSample(b, begin + i, gain * std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.002));
  }
}

void addSparkle(Buffer& b, double start, double length, int grains, double gain, std::mt19937& rng) {
  std::uniform_real_distribution<double> when(start, start + length);
  std::uniform_real_distribution<double> pitch(84.0, 103.0);  // C6 up to G7
  std::uniform_real_distribution<double> level(0.3, 1.0);
  for (int g = 0; g < grains; ++g) {
    // Grains on a pentatonic ladder sound like glitter rather than static.
    static constexpr int kSteps[] = {0, 2, 4, 7, 9};
    double m = pitch(rng);
    int octave = static_cast<int>(m) / 12;
    // The remainder picks a scale degree rather than the nearest note: 97 is in octave 8 with
    // remainder 2, giving 96 + 4 = 100.
    double snapped = octave * 12 + kSteps[static_cast<int>(m) % 5];
    // Braces evaluate left to right, so the draws come in the fixed order pitch, time, level.
    addNote(b, Timbre::Glass, {when(rng), 0.02, snapped, gain * level(rng)});
  }
}

void addRing(Buffer& b, double start, const std::vector<double>& partialsHz, double decay, double gain) {
  const std::size_t begin = sampleAt(start);
  for (std::size_t p = 0; p < partialsHz.size(); ++p) {
    // Higher partials fade sooner and start quieter: with decay 0.22 and gain 0.35 the fourth gets
    // about 0.079 s and 0.0875.
    double tau = decay / (1.0 + 0.6 * static_cast<double>(p));
    double amp = gain / (1.0 + static_cast<double>(p));
    for (std::size_t i = 0; i < sampleAt(tau * 6); ++i) {
      double t = static_cast<double>(i) / kRate;
      addSample(b, begin + i, amp * std::sin(kTwoPi * partialsHz[p] * t) * std::exp(-t / tau));
    }
  }
}

void reverb(Buffer& b, double wet, double size, double tailSeconds) {
  // The loop below only fills samples that exist, so the room for the tail must be added first.
  ensureLength(b, static_cast<double>(b.size()) / kRate + tailSeconds);
  static constexpr std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::size_t kAllpasses[] = {556, 441, 341, 225};
  // From 0.70 to 0.97; staying below 1 is what makes the echoes die out.
  const double feedback = 0.70 + 0.27 * std::clamp(size, 0.0, 1.0);
  const double damp = 0.3;
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0;
  };
  std::vector<Comb> combs;
  for (auto n : kCombs) combs.push_back({std::vector<double>(n, 0.0), 0, 0});
  std::vector<std::vector<double>> allpasses;
  std::vector<std::size_t> apPos(std::size(kAllpasses), 0);
  for (auto n : kAllpasses) allpasses.emplace_back(n, 0.0);

  for (auto& sample : b) {
    double in = sample * 0.12;
    double out = 0;
    for (auto& c : combs) {
      double y = c.line[c.pos];
      // A low-pass inside the feedback path, so each echo returns duller than the one before.
      c.store = y * (1.0 - damp) + c.store * damp;
      c.line[c.pos] = in + c.store * feedback;
      c.pos = (c.pos + 1) % c.line.size();
      out += y;
    }
    for (std::size_t a = 0; a < allpasses.size(); ++a) {
      auto& line = allpasses[a];
      double buffered = line[apPos[a]];
      // The allpasses run one after another and smear the summed comb echoes into a denser tail.
      line[apPos[a]] = out + buffered * 0.5;
      out = buffered - out;
      apPos[a] = (apPos[a] + 1) % line.size();
    }
    // The dry sound keeps its full level; wet only sets how much room is added.
    sample = static_cast<float>(sample + wet * out);
  }
}

void wrapLoop(Buffer& b, double seconds) {
  const std::size_t n = sampleAt(seconds);
  ensureLength(b, seconds);
  // The modulo lets a tail longer than the loop wrap more than once. The loop must last at least
  // one sample.
  for (std::size_t i = n; i < b.size(); ++i) b[(i - n) % n] += b[i];
  b.resize(n);
}

void finish(Buffer& b, double peak, double fadeOutSeconds, double maxSeconds) {
  float top = 0;
  for (float s : b) top = std::max(top, std::abs(s));
  // Also guards the division by top further down.
  if (top <= 0) throw std::runtime_error("silent sound");
  // Drop the inaudible end of the tail.
  std::size_t end = b.size();
  while (end > 0 && std::abs(b[end - 1]) < top * 1e-3f) --end;
  b.resize(std::min(end, sampleAt(maxSeconds)));
  const std::size_t fadeIn = std::min<std::size_t>(b.size(), sampleAt(0.001));
  const std::size_t fadeOut = std::min<std::size_t>(b.size(), sampleAt(fadeOutSeconds));
  for (std::size_t i = 0; i < fadeIn; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  for (std::size_t i = 0; i < fadeOut; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  // top was measured before the cut and the fades, so a peak lying in a faded part ends up below
  // `peak`.
  const float scale = static_cast<float>(peak) / top;
  for (float& s : b) s *= scale;
}

void writeWav(const std::filesystem::path& path, const Buffer& b) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : b) {
    double clipped = std::clamp(static_cast<double>(s), -1.0, 1.0);
    // Full scale is 32767 both ways; going through int16_t keeps the two's complement bits, so
    // -1.0 is stored as 0x8001.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767.0))));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace soundgen

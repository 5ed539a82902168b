#pragma once
// The logic clock of the desktop host: a fixed-step accumulator. Real time goes in, whole
// logic steps come out, so the game advances at its frame rate whatever the rendering
// rate, and a slow frame is made up by running several steps, never by skipping one.
namespace bw::sdl {

class FramePacer {
 public:
  explicit FramePacer(int fps);

  // Adds real time that has passed and returns how many logic steps are now due.
  int advance(double seconds);
  // The same after the loop slept through quiet steps on purpose: every step of the sleep
  // is owed, however long it was (up to kMaxSleep), so none is let go.
  int wake(double seconds);
  // Real time until the next step is due (0 when one is due now).
  double untilNextStep() const;
  double step() const { return step_; }

  // More time owed than this (a stopped debugger, a suspended machine) is let go: the game
  // resumes where it was instead of racing through the missed frames.
  static constexpr double kMaxBacklog = 1.0;
  // A sleep longer than a day is taken for a suspended machine: the rest is let go.
  static constexpr double kMaxSleep = 24 * 3600.0;

 private:
  // Takes the whole steps owed out of the backlog.
  int dueSteps();

  double step_;
  double owed_ = 0;
};

}  // namespace bw::sdl

#include "tween/easing/bounce.h"

namespace bw::Bounce {

double easeOut(double t, double b, double c, double d) {
  // Each arc is 7.5625·v² lifted to its floor; the first three reach exactly 1 where the
  // next one starts, the last at u = 1.
  constexpr double k = 7.5625;
  const double u = t / d;
  if (u < 1 / 2.75) return c * (k * u * u) + b;
  if (u < 2 / 2.75) {
    const double v = u - 1.5 / 2.75;
    return c * (k * v * v + 0.75) + b;
  }
  if (u < 2.5 / 2.75) {
    const double v = u - 2.25 / 2.75;
    return c * (k * v * v + 0.9375) + b;
  }
  const double v = u - 2.625 / 2.75;
  return c * (k * v * v + 0.984375) + b;
}

double easeIn(double t, double b, double c, double d) { return c - easeOut(d - t, 0, c, d) + b; }

double easeInOut(double t, double b, double c, double d) {
  if (t < d * 0.5) return easeIn(t * 2, 0, c, d) * 0.5 + b;
  return easeOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

}  // namespace bw::Bounce

/*
 * Quarter-circle easing curves, taken from a square root and then scaled by c and shifted by b.
 */
#include "tween/easing/circ.h"

#include <cmath>

namespace bw::Circ {

double easeIn(double t, double b, double c, double d) {
  const double u = t / d;
  return -c * (std::sqrt(1 - u * u) - 1) + b;
}

double easeOut(double t, double b, double c, double d) {
  const double u = t / d - 1;
  return c * std::sqrt(1 - u * u) + b;
}

double easeInOut(double t, double b, double c, double d) {
  const double u = t / (d / 2);
  if (u < 1) return -c / 2 * (std::sqrt(1 - u * u) - 1) + b;
  // v runs from -1 to 0 here, so the root climbs from 0 to 1.
  const double v = u - 2;
  return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}

}  // namespace bw::Circ

/*
 * Fourth-power easing curves, with easeInOut joining two half-size ones.
 */
#include "tween/easing/quart.h"

namespace bw::Quart {
namespace {
double pow4(double u) { return u * u * u * u; }
}  // namespace

double easeIn(double t, double b, double c, double d) { return c * pow4(t / d) + b; }

double easeOut(double t, double b, double c, double d) { return -c * (pow4(t / d - 1) - 1) + b; }

double easeInOut(double t, double b, double c, double d) {
  const double u = t / (d / 2);
  if (u < 1) return c / 2 * pow4(u) + b;
  // At u = 1 both branches meet: -c / 2 * (1 - 2) is c / 2.
  return -c / 2 * (pow4(u - 2) - 2) + b;
}

}  // namespace bw::Quart

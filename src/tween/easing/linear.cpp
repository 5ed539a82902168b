/*
 * Constant-speed progress in floating point: t = 5 of d = 10 gives b + c / 2 from all four.
 */
#include "tween/easing/linear.h"

namespace bw::Linear {

double easeNone(double t, double b, double c, double d) { return c * t / d + b; }
double easeIn(double t, double b, double c, double d) { return c * t / d + b; }
double easeOut(double t, double b, double c, double d) { return c * t / d + b; }
double easeInOut(double t, double b, double c, double d) { return c * t / d + b; }

}  // namespace bw::Linear

#pragma once
// Bouncing curves: easeOut falls onto the end value in four shrinking parabolic hops.
#include "tween/ease.h"

namespace bw::Bounce {

double easeIn(double t, double b, double c, double d);
double easeOut(double t, double b, double c, double d);
double easeInOut(double t, double b, double c, double d);

}  // namespace bw::Bounce

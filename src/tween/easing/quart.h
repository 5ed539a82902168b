#pragma once
// Quartic curves: progress as the fourth power of time.
#include "tween/ease.h"

namespace bw::Quart {

double easeIn(double t, double b, double c, double d);
double easeOut(double t, double b, double c, double d);
double easeInOut(double t, double b, double c, double d);

}  // namespace bw::Quart

#pragma once
// Circular curves: progress along a quarter circle.
#include "tween/ease.h"

namespace bw::Circ {

double easeIn(double t, double b, double c, double d);
double easeOut(double t, double b, double c, double d);
double easeInOut(double t, double b, double c, double d);

}  // namespace bw::Circ

#pragma once
// Linear progress. The four functions are one and the same curve; the names exist so that
// a screen can say which intent it has.
#include "tween/ease.h"

namespace bw::Linear {

double easeNone(double t, double b, double c, double d);
double easeIn(double t, double b, double c, double d);
double easeOut(double t, double b, double c, double d);
double easeInOut(double t, double b, double c, double d);

}  // namespace bw::Linear

#pragma once
// An easing function shapes the progress of a tween: f(t, b, c, d) with t the elapsed time
// in frames, b the start value, c the change and d the duration in frames (d > 0). Every
// easing function gives b at t = 0 and b + c at t = d; tweens call it as (elapsed, 0, 1, d)
// and use the result as their ratio. Easing functions are pure.

namespace bw {

using EaseFunction = double (*)(double t, double b, double c, double d);

}  // namespace bw

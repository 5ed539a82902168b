#include "platform/sdl/viewport.h"

#include <gtest/gtest.h>

namespace bw::sdl {
namespace {

TEST(Viewport, LetterBoxesAnyWindowKeepingTheAspect) {
  struct Case {
    int w, h;
    double scale, x, y;  // expected
  };
  const Case cases[] = {
      {800, 480, 1.0, 0, 0},        // the design size
      {1600, 960, 2.0, 0, 0},       // twice as big
      {1000, 700, 1.25, 0, 50},     // taller: bars above and below
      {1920, 480, 1.0, 560, 0},     // wider: bars left and right
      {400, 480, 0.5, 0, 120},      // smaller than the design
  };
  for (const auto& c : cases) {
    const Viewport v = Viewport::fit(c.w, c.h);
    EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.x, c.x) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(v.y, c.y) << c.w << "x" << c.h;
  }
}

TEST(Viewport, MapsPixelsToDesignPointsWithYUp) {
  const Viewport v = Viewport::fit(1000, 700);  // scale 1.25, bars of 50 pixels top and bottom
  // The top-left pixel of the screen area is the design screen's top-left corner.
  EXPECT_NEAR(v.toDesign(0, 50).x, 0, 1e-9);
  EXPECT_NEAR(v.toDesign(0, 50).y, 480, 1e-9);
  // The centre stays the centre; a point in the lower bar lies below the screen.
  EXPECT_NEAR(v.toDesign(500, 350).x, 400, 1e-9);
  EXPECT_NEAR(v.toDesign(500, 350).y, 240, 1e-9);
  EXPECT_LT(v.toDesign(500, 690).y, 0);
  // Round trip.
  for (Point p : {Point{0, 0}, Point{123.5, 400}, Point{800, 480}}) {
    const Point px = v.toPixels(p);
    EXPECT_NEAR(v.toDesign(px.x, px.y).x, p.x, 1e-9);
    EXPECT_NEAR(v.toDesign(px.x, px.y).y, p.y, 1e-9);
  }
  // A design rect's bottom-left corner becomes the output rect's bottom edge.
  const PixelRect r = v.toPixels(Rect{100, 100, 80, 40});
  EXPECT_FLOAT_EQ(r.x, 125);
  EXPECT_FLOAT_EQ(r.y, 50 + (480 - 140) * 1.25);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 50);
}

}  // namespace
}  // namespace bw::sdl

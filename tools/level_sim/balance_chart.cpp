/*
 * Draws win rates per level against a target curve and writes the chart as a PNG.
 * writeBalanceChart checks the input, starts SDL_ttf, has draw paint a canvas, and wraps the
 * finished pixels in an SDL surface for saving. In draw, Plot turns levels and shares into
 * positions and Lettering sets the labels; the layers go from grounds and grid through target and
 * curves to the legend on top. Errors inside drawing are thrown and become a message and a false
 * result. Fonts must be closed before SDL_ttf shuts down.
 */
#include "balance_chart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "text.h"

namespace bw::sim {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kLeft = 84, kRight = 24, kTop = 64, kBottom = 72;

// Lettering at one font size whatever the letters (the art's own text is fitted to its
// ink, which suits titles, not labels of one size): the line's whole height, so labels
// share a baseline.
class Lettering {
 public:
  // SDL_ttf must be running by now. A failed open throws, and writeBalanceChart turns that into
  // its error text.
  explicit Lettering(int pixelSize)
      : font_(TTF_OpenFontIndex(art::fontFace(art::Face::Sans).file.c_str(), pixelSize,
                                art::fontFace(art::Face::Sans).index)) {
    if (!font_) throw std::runtime_error(std::string("cannot open the chart's font: ") + TTF_GetError());
  }
  ~Lettering() { TTF_CloseFont(font_); }
  // The object owns its font handle, and a copy would close the same font twice.
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  float width(const std::string& text) const {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    return static_cast<float>(w);
  }
  float height() const { return static_cast<float>(TTF_FontHeight(font_)); }
  // Draws with the line's top-left at (x, y).
  void draw(art::Canvas& c, const std::string& text, float x, float y, art::Rgba colour) const {
    // Only the coverage of the white rendering is kept, and the colour comes from the paint. The
    // mask's pixel size serves as its size in points, which holds because the canvas is made at
    // scale 1.
    const art::Mask m = art::maskFromSurface(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255}),
                                             "a chart label");
    c.drawMask(m, {x, y, static_cast<float>(m.w), static_cast<float>(m.h)}, art::solid(colour));
  }

 private:
  TTF_Font* font_;
};

// One colour per pace in the order level_sim measures them; the casual pace, the one the
// levels are sized for, is the strongest.
art::Rgba colourOf(const std::string& name) {
  // Names are compared exactly, and any other name gets the dark fallback. The target line and its
  // band borrow the casual colour, so a change here recolours them too.
  if (name == "fast") return art::hex(0x8a94a6);
  if (name == "quick") return art::hex(0x2e8b57);
  if (name == "casual") return art::hex(0xd9480f);
  if (name == "first time") return art::hex(0x6741d9);
  return art::hex(0x1f2937);
}
float widthOf(const std::string& name) { return name == "casual" ? 2.4f : 1.0f; }

// Level 1 falls on the plot's left edge and the last level on its right; a share of 1 is at the
// top. With 101 levels, level 51 is at x = 84 + 1172 / 2 = 670, and a share of 0.5 is at y = 356.
struct Plot {
  int levels;
  float x(double level) const {  // level from 1
    const float span = kWidth - kLeft - kRight;
    return kLeft + span * static_cast<float>((level - 1) / std::max(1, levels - 1));
  }
  float y(double share) const { return kTop + (kHeight - kTop - kBottom) * static_cast<float>(1 - share); }
};

void line(art::Canvas& c, art::Pt a, art::Pt b, float halfWidth, art::Rgba colour) {
  // The box confines the fill to the line's surroundings. Its padding covers the half-width plus
  // two points, so a level or upright line still gets a box with some area.
  const float pad = halfWidth + 2;
  c.fill(art::segment(a, b, halfWidth), colour,
         {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::abs(a.x - b.x) + 2 * pad, std::abs(a.y - b.y) + 2 * pad});
}

void draw(art::Canvas& c, const ChartInput& in) {
  const art::Rgba ink = art::hex(0x1f2937), faint = art::hex(0x6b7280), grid = art::hex(0xe5e7eb);
  c.fill(art::roundRect(0, 0, kWidth, kHeight, 0), art::hex(0xffffff));
  const int levels = static_cast<int>(in.target.size());
  const Plot p{levels};
  const Lettering small(13), large(15);
  const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;

  // Every other episode on a light ground, so the episodes read as columns.
  for (int first = 1; first <= levels; first += 20) {
    // Half a level is added on both sides so that a column encloses its ten levels, such as 0.5 to
    // 10.5. The ends are then clamped, since level 0.5 lies left of the plot.
    const float x0 = p.x(first - 0.5), x1 = p.x(std::min(levels, first + 9) + 0.5);
    c.fill(art::roundRect(std::max(kLeft, x0), kTop, std::min(kLeft + plotW, x1) - std::max(kLeft, x0), plotH, 0),
           art::hex(0xf6f7f9));
  }
  for (int tenth = 0; tenth <= 10; ++tenth) {
    const float y = p.y(tenth / 10.0);
    // The lines at 0, 50 and 100% are heavier, while labels stand at every 20%.
    line(c, {kLeft, y}, {kLeft + plotW, y}, tenth % 5 == 0 ? 0.7f : 0.45f, tenth % 5 == 0 ? art::hex(0xc9ced6) : grid);
    if (tenth % 2 == 0) {
      const std::string label = std::to_string(tenth * 10) + "%";
      small.draw(c, label, kLeft - 10 - small.width(label), y - small.height() / 2, faint);
    }
  }
  for (int level = 1; level <= levels; level += 10) {
    const std::string label = std::to_string(level);
    small.draw(c, label, p.x(level) - small.width(label) / 2, kTop + plotH + 8, faint);
  }
  const std::string axis = "Level (episodes of ten on alternate grounds)";
  large.draw(c, axis, kLeft + (plotW - large.width(axis)) / 2, kHeight - 32, ink);
  art::drawText(c, art::Face::SansBold, in.title, kLeft, 22, 15, art::solid(ink));

  // The target with its band, one pixel column at a time.
  for (float x = kLeft; x <= kLeft + plotW; x += 1) {
    const double level = 1 + (x - kLeft) / plotW * (levels - 1);
    // In the last column a is the last level, and the min keeps b from reading past the end. With
    // 101 levels, x = 90 gives level 1.51, so the target is read about half way between levels 1
    // and 2.
    const int a = static_cast<int>(std::floor(level)), b = std::min(levels, a + 1);
    const double ta = in.target[static_cast<std::size_t>(a - 1)], tb = in.target[static_cast<std::size_t>(b - 1)];
    // A negative target means the level has none, and the band breaks off there.
    if (ta < 0 || tb < 0) continue;
    const double t = ta + (tb - ta) * (level - a);
    // The band is cut at 0 and 100%: a target of 0.9 with a band of 0.15 is shown from 0.75 to 1.
    const float hi = p.y(std::min(1.0, t + in.band)), lo = p.y(std::max(0.0, t - in.band));
    c.fill(art::roundRect(x, hi, 1, lo - hi, 0), art::withAlpha(colourOf("casual"), 0.12f), {x - 1, hi - 1, 3, lo - hi + 2});
  }
  for (int level = 1; level < levels; ++level) {
    const double ta = in.target[static_cast<std::size_t>(level - 1)], tb = in.target[static_cast<std::size_t>(level)];
    // Steps starting at levels 1, 4, 5, 8 and 9 are drawn and those at 2, 3, 6 and 7 left out, so
    // dashes and gaps are two levels long after the first.
    if (ta < 0 || tb < 0 || level % 4 >= 2) continue;  // dashed
    line(c, {p.x(level), p.y(ta)}, {p.x(level + 1), p.y(tb)}, 0.9f, art::darker(colourOf("casual"), 0.35f));
  }

  // The casual line first and widest, so a pace that plays the same games (quick, when
  // the clock never ends them) shows on top of it.
  std::vector<const ChartSeries*> order;
  for (const ChartSeries& s : in.series)
    if (s.name == "casual") order.push_back(&s);
  for (const ChartSeries& s : in.series)
    if (s.name != "casual") order.push_back(&s);
  // Index i holds level i + 1. Comparing i + 1 with the size avoids subtracting from an unsigned
  // zero.
  for (const ChartSeries* s : order)
    for (std::size_t i = 0; i + 1 < s->winRates.size(); ++i)
      line(c, {p.x(static_cast<double>(i + 1)), p.y(s->winRates[i])},
           {p.x(static_cast<double>(i + 2)), p.y(s->winRates[i + 1])}, widthOf(s->name), colourOf(s->name));

  // Legend, top right inside the plot.
  const std::string bandLabel = "target (casual), and " + std::to_string(static_cast<int>(std::lround(100 * in.band))) +
                                " points either side";
  float legendW = small.width(bandLabel);
  for (const ChartSeries& s : in.series) legendW = std::max(legendW, small.width(s.name));
  // The text starts 38 points in, after the 28-point sample, and the remaining 18 are spare room
  // at the right.
  legendW += 56;
  const float rowH = small.height() + 4;
  float lx = kLeft + plotW - legendW - 8, ly = kTop + 12;
  // This nearly opaque ground is painted after the curves, so the legend stays readable where they
  // pass under it. It counts one row more than the series, for the target.
  c.fill(art::roundRect(lx - 12, ly - 8, legendW + 12, (static_cast<float>(in.series.size()) + 1) * rowH + 12, 6),
         art::withAlpha(art::hex(0xffffff), 0.92f));
  for (const ChartSeries& s : in.series) {
    line(c, {lx, ly + rowH / 2}, {lx + 28, ly + rowH / 2}, widthOf(s.name) + 0.4f, colourOf(s.name));
    small.draw(c, s.name, lx + 38, ly + 2, ink);
    ly += rowH;
  }
  c.fill(art::roundRect(lx, ly + rowH / 2 - 7, 28, 14, 0), art::withAlpha(colourOf("casual"), 0.12f));
  line(c, {lx, ly + rowH / 2}, {lx + 11, ly + rowH / 2}, 0.9f, art::darker(colourOf("casual"), 0.35f));
  line(c, {lx + 17, ly + rowH / 2}, {lx + 28, ly + rowH / 2}, 0.9f, art::darker(colourOf("casual"), 0.35f));
  small.draw(c, bandLabel, lx + 38, ly + 2, ink);
}

}  // namespace

// Returns false on failure and stores the reason if error is not null; on success error is left
// untouched.
bool writeBalanceChart(const ChartInput& input, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (input.target.size() < 2) return fail("a chart needs at least two levels");
  // draw indexes the rates and the target by the same levels, so their lengths must agree.
  for (const ChartSeries& s : input.series)
    if (s.winRates.size() != input.target.size()) return fail("a series does not have one rate per level");
  if (TTF_Init() != 0) return fail(std::string("cannot start the font library: ") + TTF_GetError());
  bool ok = false;
  try {
    art::Canvas canvas(kWidth, kHeight, 1.0f);
    draw(canvas, input);
    std::vector<std::uint8_t> pixels = canvas.rgba8();
    // The surface borrows the vector's memory, so pixels must outlive it, and freeing the surface
    // leaves them alone. A row is four bytes a pixel, 5120 in all.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.widthPx(), canvas.heightPx(), 32,
                                                        canvas.widthPx() * 4, SDL_PIXELFORMAT_RGBA32);
    ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok && error) *error = "cannot write " + path + ": " + SDL_GetError();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  // Reached after success and after a caught exception alike. The Lettering fonts are already
  // closed by then, as draw has returned or unwound; the art's cached fonts have to go before
  // TTF_Quit.
  art::closeFonts();
  TTF_Quit();
  return ok;
}

}  // namespace bw::sim

// Speed of the texts: filling the placeholders of a string-table text, and breaking a
// label's text into lines, each of which should grow with the text (the complexity
// reported should be O(N); SDL_ttf's own wrapped renderer is there to compare: O(N^2)).
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "locales/strings.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/text_wrap.h"

namespace bw {
namespace {

void BM_FillPlaceholders(benchmark::State& state) {
  std::string text;
  for (long i = 0; i < state.range(0); ++i) text += "{1}";
  const std::vector<Value> args = {Value(1500.0)};
  for (auto _ : state) benchmark::DoNotOptimize(strings::fill(text, args));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillPlaceholders)->RangeMultiplier(10)->Range(1000, 100'000)->Complexity();

TTF_Font* benchFont() {
  static TTF_Font* font = [] {
    TTF_Init();
    const auto face = fonts::find(fonts::latinWish(false));
    return face ? TTF_OpenFontIndex(face->file.c_str(), 20, face->index) : nullptr;
  }();
  return font;
}

std::string words(long n) {
  std::string text;
  for (long i = 0; i < n; ++i) text += "word ";
  return text;
}

// A help text of N words broken at 400 pixels.
void BM_WrapWords(benchmark::State& state) {
  const std::string text = words(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(sdl::wrapLines(benchFont(), text, 400));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapWords)->RangeMultiplier(4)->Range(500, 32'000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_SdlTtfWrappedRenderer(benchmark::State& state) {
  const std::string text = words(state.range(0));
  const SDL_Color white{255, 255, 255, 255};
  for (auto _ : state) SDL_FreeSurface(TTF_RenderUTF8_Blended_Wrapped(benchFont(), text.c_str(), white, 400));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SdlTtfWrappedRenderer)->RangeMultiplier(4)->Range(500, 8'000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw

// The renderer the window gets: chosen from the display's facts before the window exists.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace bw::sdl {
namespace {

TEST(RendererChoice, SoftwareWhereOpenGlWouldOnlyBeARasteriserOnTheCpu) {
  struct Case {
    DisplayFacts facts;
    RendererKind kind;
    bool openGlWindow;
  };
  const Case cases[] = {
      {{"x11", "", false, false}, RendererKind::Software, false},    // no GPU at all
      {{"x11", "", true, false}, RendererKind::Software, false},     // a GPU, but a virtual X server
      {{"x11", "", true, true}, RendererKind::Accelerated, true},    // the GPU drives the display
      {{"wayland", "", true, false}, RendererKind::Accelerated, true},
      {{"wayland", "", false, false}, RendererKind::Software, false},
      {{"windows", "", false, false}, RendererKind::Accelerated, false},  // the system's own
      {{"x11", "software", true, true}, RendererKind::Software, false},  // what the user asked for
      {{"x11", "SOFTWARE", true, true}, RendererKind::Software, false},
      {{"x11", "opengl", false, false}, RendererKind::Accelerated, true},
      {{"x11", "opengles2", false, false}, RendererKind::Accelerated, true},
  };
  for (const Case& c : cases) {
    const RendererChoice choice = chooseRenderer(c.facts);
    EXPECT_EQ(choice.kind, c.kind) << c.facts.videoDriver << " asked '" << c.facts.askedDriver << "' gpu "
                                   << c.facts.gpuDevice << " direct " << c.facts.directRendering;
    EXPECT_EQ(choice.openGlWindow, c.openGlWindow) << c.facts.videoDriver << " asked '" << c.facts.askedDriver << "'";
    EXPECT_FALSE(choice.why.empty());
  }
}

TEST(RendererChoice, KnowsMesasSoftwareRasterisersByName) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "swrast"})
    EXPECT_TRUE(isSoftwareRasteriser(name)) << name;
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                           "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", ""})
    EXPECT_FALSE(isSoftwareRasteriser(name)) << name;
}

}  // namespace
}  // namespace bw::sdl

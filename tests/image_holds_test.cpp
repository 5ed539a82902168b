// Images held by live nodes: what a renderer may let go of is what no node names.
#include "display/image_holds.h"

#include <gtest/gtest.h>

#include "display/button.h"
#include "display/sprite.h"

namespace bw {
namespace {

TEST(ImageHolds, ANodeHoldsItsImageFromSettingItUntilItIsReplacedOrGone) {
  const std::size_t before = display::heldImageCount();
  {
    auto first = std::make_shared<Sprite>();
    first->setTexture("no-such-image-for-holds.png");  // a missing image leaves it blank
    EXPECT_FALSE(display::imageHeld("no-such-image-for-holds.png"));

    display::HeldImage a("holds/a.png");
    display::HeldImage copy = a;
    EXPECT_TRUE(display::imageHeld("holds/a.png"));
    a = "holds/b.png";
    EXPECT_TRUE(display::imageHeld("holds/a.png")) << "the copy still names it";
    EXPECT_TRUE(display::imageHeld("holds/b.png"));
    copy.clear();
    EXPECT_FALSE(display::imageHeld("holds/a.png"));
    {
      display::HeldImage again = a;
      a.clear();
      EXPECT_TRUE(display::imageHeld("holds/b.png"));
    }
    EXPECT_FALSE(display::imageHeld("holds/b.png"));
  }
  EXPECT_EQ(display::heldImageCount(), before);
}

}  // namespace
}  // namespace bw

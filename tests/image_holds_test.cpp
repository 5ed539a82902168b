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

// A serial names one name for good: the same serial is the same name (a copy shares it),
// and every change of the name, back to an earlier one too, gives a serial never seen.
TEST(ImageHolds, ASerialMovesOnWithEveryChangeOfTheName) {
  display::HeldImage a("holds/serial_a.png");
  const std::uint64_t first = a.serial();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(display::HeldImage().serial(), 0u) << "no name";
  const display::HeldImage copy = a;
  EXPECT_EQ(copy.serial(), first);
  a = "holds/serial_a.png";
  EXPECT_EQ(a.serial(), first) << "the same name set again";
  a = "holds/serial_bbbbbbbbbbbbbbbbbbbbbbbbb.png";
  const std::uint64_t second = a.serial();
  EXPECT_NE(second, first);
  a = "holds/serial_a.png";
  EXPECT_NE(a.serial(), first);
  EXPECT_NE(a.serial(), second);
  display::HeldImage b;
  b = copy;
  EXPECT_EQ(b.serial(), first);
}

}  // namespace
}  // namespace bw

/*
 * Sets up the root node and plays whole taps.
 */
#include "display/stage.h"

namespace bw {

Stage::Stage() {
  setName("stage");
  setContentSize(kWidth, kHeight);
}

void Stage::tap(Point p, int id) {
  // Must come first: touchEnded ignores unknown ids.
  touchBegan(p, id);
  touchEnded(p, id);
}

}  // namespace bw

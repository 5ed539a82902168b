#pragma once
// The stage: the root node that screens, dialogs and toasts are added to (800 by 480
// points), and the entry for touches from the platform.
#include <memory>

#include "display/node.h"
#include "display/touch_dispatcher.h"

namespace bw {

class Stage final : public Node {
 public:
  static constexpr double kWidth = 800;
  static constexpr double kHeight = 480;

  Stage();
  NodeKind kind() const override { return NodeKind::Stage; }

  // Touches in stage points (origin bottom left, y up); id tells fingers apart.
  void touchBegan(Point p, int id = 0) { touches_.began(*this, id, p); }
  void touchMoved(Point p, int id = 0) { touches_.moved(id, p); }
  void touchEnded(Point p, int id = 0) { touches_.ended(id, p); }
  void touchCancelled(int id = 0) { touches_.cancelled(id); }
  // A whole tap at one point.
  void tap(Point p, int id = 0);
  TouchDispatcher& touches() { return touches_; }

 protected:
  Stage* asStage() override { return this; }
  const Stage* asStage() const override { return this; }

 private:
  TouchDispatcher touches_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace bw

#pragma once
// Steps the display layer once per engine frame: timed actions, playing clips and moving
// scroll views. Nodes ask for it with Node::scheduleUpdate() and are held weakly, so a node
// released by its owner simply drops out; while a node is being stepped it is held, so it
// may remove itself from the stage in its own callback. Its quiet frames are the fewest its
// nodes promise: a clip between two of its frames, a delay running out.
#include <functional>
#include <memory>
#include <vector>

#include "core/frame_update.h"

namespace bw {

class Node;

class DisplayScheduler {
 public:
  using Drop = void (*)(Node&);

  // Calls node->update(elapsed) every frame until it returns false; then onDrop(node).
  void add(std::weak_ptr<Node> node, Drop onDrop);
  // One frame. Registered with engineUpdate() on first use (and again after a reset).
  void step(double elapsed);
  std::size_t size() const { return entries_.size(); }
  // Makes sure the scheduler is registered with engineUpdate() (it may have been reset).
  void wake() { ensureRegistered(); }

 private:
  struct Entry {
    std::weak_ptr<Node> node;
    Drop onDrop;
  };
  void ensureRegistered();
  // The fewest quiet steps of the nodes stepped (see Node::quietSteps), at the frame time
  // of the latest step.
  std::int64_t quietFrames() const;
  std::vector<Entry> entries_;
  double lastElapsed_ = 0;
  FrameUpdate::Id registration_ = 0;
};

DisplayScheduler& displayScheduler();

}  // namespace bw

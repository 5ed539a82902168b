#pragma once
// Routes touches to nodes. When a touch begins, the visible nodes that take touches and lie
// under the point are visited from the topmost down; each receives the touch until one
// that swallows it. Those receivers then get every later phase of that touch, wherever the
// finger goes. Parents hidden, clipped away (clipping nodes, scroll views) or scaled to
// nothing hide their subtree from touches. A scroll view around the first receiver watches
// the touch too and takes it over when it turns into a drag.
#include <map>
#include <memory>
#include <vector>

#include "display/geometry.h"

namespace bw {

class Node;
class ScrollView;

class TouchDispatcher {
 public:
  void began(Node& root, int id, Point p);
  void moved(int id, Point p);
  void ended(int id, Point p);
  void cancelled(int id);
  void cancelAll();
  std::size_t activeTouches() const { return touches_.size(); }

  // The nodes a touch beginning at p would reach, topmost first (for tests and tools).
  static std::vector<std::shared_ptr<Node>> receiversAt(Node& root, Point p);

 private:
  struct Active {
    std::vector<std::shared_ptr<Node>> receivers;
    std::shared_ptr<ScrollView> watcher;
  };
  std::map<int, Active> touches_;
};

}  // namespace bw

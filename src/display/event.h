#pragma once
// Events that display nodes deliver to their listeners: touches in four phases, and named
// node events such as a clip's "sprite" (end of a sequence).
#include <functional>
#include <string>
#include <string_view>

#include "display/geometry.h"

namespace bw {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// "began", "moved", "ended", "cancelled".
std::string_view phaseName(TouchPhase phase);

struct Event {
  std::string name;                      // "touch", "sprite", ...
  TouchPhase phase = TouchPhase::Began;  // touches only
  Point location;                        // touches: the point on the stage
  int touchId = 0;                       // touches: which finger
  Node* node = nullptr;                  // the node the listener was added to
  std::string sequence;                  // "sprite": the sequence that ended

  std::string_view phaseName() const { return bw::phaseName(phase); }
};

using EventListener = std::function<void(const Event&)>;

}  // namespace bw

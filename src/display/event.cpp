/*
 * Gives the lower-case name of each touch phase.
 */
#include "display/event.h"

namespace bw {

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the four enumerators.
  return "began";
}

}  // namespace bw

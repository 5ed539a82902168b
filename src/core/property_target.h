#pragma once
// Anything a tween may move: display nodes (x, y, alpha, scaleX, scaleY, frame) and plain
// objects with named numeric fields (a running coin count). The property getter and setter
// of the support library reach every target through this interface.
#include <optional>
#include <string_view>

namespace bw {

class PropertyTarget {
 public:
  virtual ~PropertyTarget() = default;
  // The value of a named numeric property, or nullopt when the target has none by that name.
  virtual std::optional<double> getProperty(std::string_view name) const = 0;
  // Writes a named numeric property; false when the target has none by that name.
  virtual bool setProperty(std::string_view name, double value) = 0;
};

}  // namespace bw

#pragma once
// Which images the live nodes name: a sprite's or a button's image is held from the moment
// it is set until it is replaced or the node is gone, whether the node is on the stage,
// hidden, or kept off stage by a screen. A renderer lets go of the pixels of an image that
// nothing holds any more (and that it has not drawn for a while).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::display {

// An image name that counts as held for as long as this object names it.
class HeldImage {
 public:
  HeldImage() = default;
  explicit HeldImage(std::string_view name);
  HeldImage(const HeldImage& other);
  HeldImage& operator=(const HeldImage& other);
  HeldImage& operator=(std::string_view name);
  ~HeldImage();

  const std::string& name() const { return name_; }
  // Moves on (to a number never given before) each time the name changes, and is the same
  // for a copy: a caller that kept what it resolved for a serial knows the name is still
  // the one it resolved, without comparing it. 0 for no name.
  std::uint64_t serial() const { return serial_; }
  operator const std::string&() const { return name_; }
  bool empty() const { return name_.empty(); }
  void clear() { *this = std::string_view(); }
  friend bool operator==(const HeldImage& a, std::string_view b) { return a.name_ == b; }

 private:
  std::string name_;
  std::uint64_t serial_ = 0;
};

// Whether some live node holds the image.
bool imageHeld(std::string_view name);
// Distinct images held now.
std::size_t heldImageCount();

}  // namespace bw::display

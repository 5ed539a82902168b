#include "display/image_holds.h"

#include <map>

namespace bw::display {

namespace {

std::map<std::string, int, std::less<>>& holds() {
  static auto* counts = new std::map<std::string, int, std::less<>>();  // outlives every node
  return *counts;
}

void hold(const std::string& name) {
  if (!name.empty()) ++holds()[name];
}

void release(const std::string& name) {
  if (name.empty()) return;
  auto& counts = holds();
  if (auto it = counts.find(name); it != counts.end() && --it->second <= 0) counts.erase(it);
}

}  // namespace

HeldImage::HeldImage(std::string_view name) : name_(name) { hold(name_); }

HeldImage::HeldImage(const HeldImage& other) : name_(other.name_) { hold(name_); }

HeldImage& HeldImage::operator=(const HeldImage& other) { return *this = std::string_view(other.name_); }

HeldImage& HeldImage::operator=(std::string_view name) {
  if (name == name_) return *this;
  std::string next(name);
  hold(next);
  release(name_);
  name_ = std::move(next);
  return *this;
}

HeldImage::~HeldImage() { release(name_); }

bool imageHeld(std::string_view name) { return holds().find(name) != holds().end(); }

std::size_t heldImageCount() { return holds().size(); }

}  // namespace bw::display

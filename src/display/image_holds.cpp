/*
 * Counts how many HeldImage objects name each image. Construction adds a hold, assignment moves it
 * and destruction drops it; an entry exists only while its count is above zero, so lookups test
 * presence alone.
 */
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

std::uint64_t nextSerial(const std::string& name) {
  static std::uint64_t last = 0;
  return name.empty() ? 0 : ++last;
}

void release(const std::string& name) {
  if (name.empty()) return;
  auto& counts = holds();
  // With two holders the first release leaves 1; the second reaches 0 and removes the entry.
  if (auto it = counts.find(name); it != counts.end() && --it->second <= 0) counts.erase(it);
}

}  // namespace

HeldImage::HeldImage(std::string_view name) : name_(name), serial_(nextSerial(name_)) { hold(name_); }

HeldImage::HeldImage(const HeldImage& other) : name_(other.name_), serial_(other.serial_) { hold(name_); }

HeldImage& HeldImage::operator=(const HeldImage& other) {
  *this = std::string_view(other.name_);
  // Taken even when the names already match, so a copy always carries its source's serial.
  serial_ = other.serial_;
  return *this;
}

HeldImage& HeldImage::operator=(std::string_view name) {
  if (name == name_) return *this;
  // Copied first, since the view may point into name_, which is changed below.
  std::string next(name);
  hold(next);
  release(name_);
  name_ = std::move(next);
  serial_ = nextSerial(name_);
  return *this;
}

HeldImage::~HeldImage() { release(name_); }

bool imageHeld(std::string_view name) { return holds().find(name) != holds().end(); }

std::size_t heldImageCount() { return holds().size(); }

}  // namespace bw::display

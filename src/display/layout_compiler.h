#pragma once
// The layout compiler: reads a parsed layout or clip file into Entries
// (layout_compiled.h). Values outside their bounds are brought inside and reported; the
// reports are kept as steps of the entries, so each build says what reading the file would.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "display/layout_compiled.h"

namespace bw::display::layout {

using json = nlohmann::json;

// The bounds of the numbers a file may give. Values outside are brought inside and
// reported: a z of 1e10 or a frame rate of 1e12 is a typo, and left as it stands it
// would overflow a conversion or keep a clip stepping for ever.
constexpr Range kCoordinate{-1e6, 1e6};  // positions, sizes, moves: points
constexpr Range kExtent{0, 1e6};
constexpr Range kScale{-1000, 1000};
constexpr Range kAnchor{-100, 100};
constexpr Range kUnit{0, 1};
constexpr Range kOrder{-1e6, 1e6};  // z
constexpr Range kTag{-2147483648.0, 2147483647.0};
constexpr Range kByte{0, 255};  // colour channels, layer opacity
constexpr Range kFontSize{1, 1000};
constexpr Range kFps{1, 1000};
constexpr Range kRepeat{1, 10000};
constexpr Range kTimes{0, 1e6};
constexpr Range kSeconds{0, 3600};
constexpr Range kFrame{0, 1e6};
// A clip of more than this many frames (repeats counted) is a typo, not an animation.
constexpr std::size_t kMaxClipFrames = 10000;

// Reads a parsed file into Entries. Paths are relative to the entry being read, so the
// reports it records fit wherever the entry is built.
class Compiler {
 public:
  // An entry of a layout (the file's root or one of its children).
  EntryPtr entry(const json& e, int depth = 0);
  // The root of a clip file: its slots, then its frames, then its properties.
  EntryPtr clipRoot(const json& doc, std::string_view clipName);
  std::shared_ptr<ClipData> clipData(const json& entry, const std::string& path, const std::string& clipName);
  // Reports recorded outside any entry (the frames of a clip file), to be emitted at once.
  std::vector<Op> loose;

 private:
  void applyProperties(const json& entry, unsigned kind, const std::string& path);
  void addChildren(const json& entry, const std::string& path, int depth);
  std::shared_ptr<const AnimationSet> animations(const json& entry, const std::string& path);

  void emit(Op op) { out_->push_back(std::move(op)); }
  void warn(const std::string& path, const std::string& what) {
    Op op;
    op.warning = {path, what};
    emit(std::move(op));
  }
  // A number brought into its range; a NaN or an infinity takes the nearer end.
  double bounded(double v, Range r, std::string_view key, const std::string& path) {
    if (v >= r.min && v <= r.max) return v;
    const double used = std::isnan(v) ? r.min : std::clamp(v, r.min, r.max);
    warn(path, "\"" + std::string(key) + "\" is " + formatNumber(v) + ", outside " + formatNumber(r.min) + ".." +
                   formatNumber(r.max) + "; " + formatNumber(used) + " is used");
    return used;
  }
  // Checks a value against a type and a range; false (reported) when the type is wrong.
  bool read(const json& v, Type type, Range range, std::string_view key, const std::string& path, Arg& out);
  // Optional fields of the objects inside an entry (frames, slots, animation steps).
  std::optional<double> number(const json& e, std::string_view key, Range range, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Number, range, key, path, a)) return std::nullopt;
    return a.number;
  }
  std::optional<std::string> text(const json& e, std::string_view key, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Text, {}, key, path, a)) return std::nullopt;
    return a.text;
  }
  std::optional<bool> flag(const json& e, std::string_view key, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Flag, {}, key, path, a)) return std::nullopt;
    return a.flag;
  }
  std::optional<Point> pair(const json& e, std::string_view key, Range range, const std::string& path,
                            bool single = false) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, single ? Type::NumberOrPair : Type::Pair, range, key, path, a)) return std::nullopt;
    return a.pair;
  }
  // A property of the table read by the compiler itself, checked against the table's type
  // and range; false when the entry lacks it or its value is wrong (reported).
  bool field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out);
  // Reports the keys of an object that are not among the known ones.
  void onlyKeys(const json& e, std::initializer_list<std::string_view> known, const std::string& path) {
    for (const auto& [key, value] : e.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) warn(path, "unknown property \"" + key + "\"");
    }
  }
  int frameRef(const json& v, const ClipData& data, const std::string& path) {
    const int last = std::max(0, static_cast<int>(data.frames.size()) - 1);
    if (v.is_number()) {
      const double n = v.get<double>();
      if (n >= 0 && n <= last) return static_cast<int>(n);
      warn(path, "frame " + formatNumber(n) + " is outside the clip's frames 0.." + std::to_string(last));
      return std::isnan(n) || n < 0 ? 0 : last;
    }
    if (v.is_string()) {
      for (std::size_t i = 0; i < data.frames.size(); ++i) {
        if (data.frames[i].label == v.get<std::string>()) return static_cast<int>(i);
      }
      warn(path, "no frame labelled \"" + v.get<std::string>() + "\"");
      return 0;
    }
    warn(path, "a frame is a number or a label");
    return 0;
  }
  SlotState slotState(const json& s, const std::string& path) {
    SlotState state;
    if (!s.is_object()) {
      warn(path, "a slot's state should be an object");
      return state;
    }
    onlyKeys(s, {"image", "x", "y", "alpha", "scale", "scaleX", "scaleY", "visible"}, path);
    state.image = text(s, "image", path);
    state.x = number(s, "x", kCoordinate, path);
    state.y = number(s, "y", kCoordinate, path);
    state.alpha = number(s, "alpha", kUnit, path);
    if (auto sc = pair(s, "scale", kScale, path, true)) {
      state.scaleX = sc->x;
      state.scaleY = sc->y;
    }
    if (auto v = number(s, "scaleX", kScale, path)) state.scaleX = v;
    if (auto v = number(s, "scaleY", kScale, path)) state.scaleY = v;
    state.visible = flag(s, "visible", path);
    return state;
  }

  std::vector<Op>* out_ = &loose;
};

// The compiled form of a file (a layout's root entry, or a clip file's root), or null
// when the file is missing.
EntryPtr compiled(std::string_view folder, std::string_view name);
}  // namespace bw::display::layout

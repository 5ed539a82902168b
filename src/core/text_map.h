#pragma once
// A hash map keyed by text that is looked up by any string_view without making a string:
// the renderer asks for an image's texture and size by name for every node of every frame,
// where an ordered map compared the names character by character down its tree.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace bw

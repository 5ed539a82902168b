#pragma once
// The level list: an ordered list of level records, loaded from a JSON file such as
// <asset root>/data/Levels.json:
//
//   [ {"layout": "1::0,0,1,...:..."}, {"layout": "..."}, ... ]
//
// A record's place in the list (from 1) is its level number. A record without "layout"
// plays the fallback layout. Loading never fails hard: a missing or malformed file prints
// a clear console error and gives a list of one level on the fallback layout, so the game
// stays playable; a bad record prints an error naming its level and is kept (on the
// fallback layout) so that the numbering of the levels after it does not shift.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class LevelList {
 public:
  LevelList() = default;
  explicit LevelList(std::vector<std::optional<std::string>> layouts) : layouts_(std::move(layouts)) {}

  // Parses JSON text; `source` names it in error lines.
  static LevelList fromJson(std::string_view text, std::string_view source = "level list");
  // Reads and parses a file.
  static LevelList loadFile(const std::string& path);
  // The list of a file, loaded on first use and kept for the rest of the run.
  static const LevelList& cached(const std::string& path);

  // Number of levels.
  int size() const { return static_cast<int>(layouts_.size()); }
  // The layout string of a level (from 1); nothing for a record without one or a level
  // outside the list.
  std::optional<std::string> layoutOf(int level) const;
  bool contains(int level) const { return level >= 1 && level <= size(); }
  // False when the list is the fallback that replaced an unreadable file.
  bool loadedFromSource() const { return loaded_; }

 private:
  std::vector<std::optional<std::string>> layouts_;
  bool loaded_ = true;
};

}  // namespace bw

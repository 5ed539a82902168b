/*
 * Reads the level records from JSON and keeps one optional layout text per level, so that
 * positions in the list match level numbers. Trouble with the whole document gives a one-level
 * list marked as not loaded, while trouble with a single record is logged and costs only that
 * level its layout. Files go through loadFile into fromJson, and cached keeps the outcome per
 * path.
 */
#include "data/level_list.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/console.h"
#include "data/layout_text.h"

namespace bw {

namespace {

LevelList fallbackList(std::string_view source, std::string_view why) {
  console::log("LevelList: cannot use " + std::string(source) + ": " + std::string(why) +
               "; playing a single level on the fallback layout");
  // The single empty record makes level 1 exist without a layout, which the formation code answers
  // with its fallback.
  LevelList list(std::vector<std::optional<std::string>>{std::nullopt});
  return list;
}

}  // namespace

LevelList LevelList::fromJson(std::string_view text, std::string_view source) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
  // tested before anything else is asked of the document.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    LevelList list = fallbackList(source, "not valid JSON");
    list.loaded_ = false;
    return list;
  }
  if (!doc.is_array() || doc.empty()) {
    LevelList list = fallbackList(source, doc.is_array() ? "the list is empty" : "not a JSON array of level records");
    list.loaded_ = false;
    return list;
  }
  std::vector<std::optional<std::string>> layouts;
  layouts.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& record = doc[i];
    const std::string where = std::string(source) + " level " + std::to_string(i + 1);
    if (!record.is_object()) {
      console::log("LevelList: " + where + " is not a record; it plays the fallback layout");
      // A bad record still takes up its place; skipping it would shift the later levels down by
      // one number.
      layouts.emplace_back(std::nullopt);
      continue;
    }
    auto it = record.find("layout");
    if (it == record.end()) {
      layouts.emplace_back(std::nullopt);
      continue;
    }
    if (!it->is_string()) {
      console::log("LevelList: " + where + " has a layout that is not text; it plays the fallback layout");
      layouts.emplace_back(std::nullopt);
      continue;
    }
    std::string layout = it->get<std::string>();
    std::string error;
    if (!layoutText::parse(layout, &error)) {
      console::log("LevelList: " + where + ": " + error + "; it plays the fallback layout");
    }
    // A text that failed the check is stored all the same. GetFormation parses it again, reports
    // it and falls back when the level is played.
    layouts.emplace_back(std::move(layout));
  }
  return LevelList(std::move(layouts));
}

LevelList LevelList::loadFile(const std::string& path) {
  // Read whole, up to a bound far above any real list (the shipped one is some tens of
  // KB), so a device or a huge file in the asset folder cannot exhaust the memory.
  constexpr std::size_t kMaxBytes = 16u << 20;
  auto refused = [&](std::string_view why) {
    LevelList list = fallbackList(path, why);
    list.loaded_ = false;
    return list;
  };
  std::error_code ec;
  // If the query itself fails, it returns false and the open below decides. A folder is caught
  // first because on some platforms it opens as a stream and only fails on reading.
  if (std::filesystem::is_directory(path, ec)) return refused("it is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refused("the file cannot be opened");
  std::string text;
  char chunk[1 << 16];
  // The last, short read sets the fail state but still delivers bytes, so gcount is tested too:
  // 70000 bytes arrive as 65536 and then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) return refused("it is longer than " + std::to_string(kMaxBytes) + " bytes");
  }
  return fromJson(text, path);
}

const LevelList& LevelList::cached(const std::string& path) {
  static std::map<std::string, LevelList> lists;
  auto it = lists.find(path);
  // A failed load is cached as well, so a path is read once per run. Map entries do not move when
  // others are added, which keeps the returned references valid.
  if (it == lists.end()) it = lists.emplace(path, loadFile(path)).first;
  return it->second;
}

std::optional<std::string> LevelList::layoutOf(int level) const {
  // Nothing is returned both for a level outside the list and for one without a layout; callers
  // that need to tell them apart ask contains first.
  if (!contains(level)) return std::nullopt;
  return layouts_[static_cast<std::size_t>(level - 1)];
}

}  // namespace bw

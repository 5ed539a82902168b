#pragma once
// What the layout loader keeps per asset root, and how it finds and parses a file.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "display/layout_compiled.h"

namespace bw::display::layout {

using json = nlohmann::json;

// What is kept per asset root: each file as parsed and as compiled (Entry, below), the
// clips' frame data, and the names newSprite accepted. A build walks the compiled form, so
// a file's JSON is read and checked once however often it is built.
struct Cache {
  std::filesystem::path root;
  std::map<std::string, std::shared_ptr<const json>, std::less<>> files;
  std::map<std::string, EntryPtr, std::less<>> entries;
  std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips;
  std::set<std::string, std::less<>> acceptedNames;

  void clear() {
    files.clear();
    entries.clear();
    clips.clear();
    acceptedNames.clear();
  }
};

// The cache of the current asset root (emptied when the root changes).
Cache& cache();

// "layouts/NAME.json".
std::string fileOf(std::string_view folder, std::string_view name);
// Whether the file is there (read already, or found under the asset root).
bool exists(std::string_view folder, std::string_view name);
// The parsed file, or null when it is missing; a file that is not valid JSON is reported
// once and then treated as an empty layout.
std::shared_ptr<const json> parsed(std::string_view folder, std::string_view name);

}  // namespace bw::display::layout

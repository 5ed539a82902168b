#include "display/layout_cache.h"

#include "core/console.h"
#include "display/layout_loader.h"
#include "services/assets.h"

namespace bw::display::layout {

Cache& cache() {
  static Cache c;
  // The root as text: comparing paths part by part is slow, and this runs for every node.
  if (c.root.native() != assets::root().native()) {
    c.clear();
    c.root = assets::root();
  }
  return c;
}

std::string fileOf(std::string_view folder, std::string_view name) {
  return std::string(folder) + "/" + std::string(name) + ".json";
}

bool exists(std::string_view folder, std::string_view name) {
  if (name.empty()) return false;
  const std::string file = fileOf(folder, name);
  // A file read once is kept for the run: no need to look for it on disk again.
  if (cache().files.contains(file)) return true;
  return assets::find(file).has_value();
}

std::shared_ptr<const json> parsed(std::string_view folder, std::string_view name) {
  std::string file = fileOf(folder, name);
  Cache& c = cache();
  if (auto it = c.files.find(file); it != c.files.end()) return it->second;
  auto text = assets::readText(file);
  if (!text) return nullptr;
  auto doc = std::make_shared<json>(json::parse(*text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    console::log("display: " + file + " is not a valid layout (expected a JSON object)");
    *doc = json::object();
  }
  c.files.emplace(file, doc);
  return doc;
}

}  // namespace bw::display::layout

namespace bw::display {

using layout::cache;

bool nameAccepted(std::string_view name) { return cache().acceptedNames.contains(name); }

void acceptName(std::string_view name) { cache().acceptedNames.emplace(name); }

void forgetLayouts() { cache().clear(); }

}  // namespace bw::display

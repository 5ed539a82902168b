/*
 * Turns resource names into paths below one process-wide root folder and reads text through them.
 * Requests from imagePath and readText pass through find and then resolve, which checks a name
 * first as text and then, with links followed, as a real location. The root is looked up on each
 * call, so setRoot affects later lookups but not paths already handed out.
 */
#include "services/assets.h"

#include <system_error>


#include "core/console.h"
#include "services/text_file.h"

namespace bw::assets {
namespace {

namespace fs = std::filesystem;

fs::path& rootSlot() {
  // Initialised on first use, so defaultRoot runs even when setRoot comes first; its result is
  // then overwritten.
  static fs::path root = defaultRoot();
  return root;
}

void refuse(std::string_view name, std::string_view why) {
  console::log("assets: refused \"" + std::string(name) + "\": " + std::string(why));
}

// True when `inner` is `outer` or lies below it (both canonical).
bool within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    // Whole path steps are compared, not characters: "/g/assets2/x" is not within "/g/assets",
    // though the strings start alike.
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

fs::path defaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec) / "assets";
  // A build keeps the assets beside the program; an installed program finds them in
  // share/brindlewick/assets beside its bin/ folder.
  const fs::path beside = exe.parent_path() / "assets";
  const fs::path installed = exe.parent_path().parent_path() / "share" / "brindlewick" / "assets";
  // The installed folder is chosen only when it exists and the one beside the program does not;
  // with neither, the path beside is returned.
  if (!fs::is_directory(beside, ec) && fs::is_directory(installed, ec)) return installed;
  return beside;
}

const fs::path& root() { return rootSlot(); }

void setRoot(const fs::path& dir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  rootSlot() = ec ? dir : absolute.lexically_normal();
}

std::optional<fs::path> resolve(std::string_view name) {
  if (name.empty()) {
    refuse(name, "empty name");
    return std::nullopt;
  }
  // A NUL would end the name early in system calls, and a backslash is an ordinary character on
  // Linux, so "..\x" would pass the step check below.
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    refuse(name, "not a plain relative name");
    return std::nullopt;
  }
  fs::path relative(name);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    refuse(name, "absolute paths are not allowed; names are relative to the asset folder");
    return std::nullopt;
  }
  for (const auto& part : relative) {
    if (part == "..") {
      refuse(name, "\"..\" would leave the asset folder");
      return std::nullopt;
    }
  }
  fs::path full = root() / relative;
  // Links inside the root may point anywhere; follow them and check where they lead.
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root(), ec);
  if (ec) realRoot = root();
  // Resolves the part of the path that exists and appends the rest, so a missing file still gets a
  // path.
  fs::path real = fs::weakly_canonical(full, ec);
  if (ec) real = full.lexically_normal();
  if (!within(real, realRoot)) {
    refuse(name, "it leads outside the asset folder");
    return std::nullopt;
  }
  return real;
}

std::optional<fs::path> find(std::string_view name) {
  auto path = resolve(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  return path;
}

std::optional<std::string> readText(std::string_view name) {
  auto path = find(name);
  if (!path) return std::nullopt;
  std::string why;
  auto text = readTextFile(*path, kMaxTextBytes, &why);
  if (!text) console::log("assets: cannot read \"" + std::string(name) + "\": " + why);
  return text;
}

std::optional<fs::path> imagePath(std::string_view image) { return find("images/" + std::string(image)); }

}  // namespace bw::assets

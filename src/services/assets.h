#pragma once
// The asset root and the resolution of resource names inside it. Every file the game reads
// by name (layouts, clips, images, fonts, sounds, the level list) is found through here.
// A name is a relative path below the root ("layouts/IntroClip.json", "fx/unlock.mp3");
// one that would reach outside the root (an absolute path, a ".." step, a link that points
// out) is refused with a console line and never opened.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bw::assets {

// The root; by default the folder "assets" beside the running executable, or for an
// installed program share/brindlewick/assets beside its bin/ folder.
const std::filesystem::path& root();
void setRoot(const std::filesystem::path& dir);
std::filesystem::path defaultRoot();

// The path of a name inside the root, or nullopt (reported) when the name is refused.
// The file need not exist.
std::optional<std::filesystem::path> resolve(std::string_view name);
// The path of an existing regular file, or nullopt: refused names are reported, missing
// files are not (callers report them with what they were looking for).
std::optional<std::filesystem::path> find(std::string_view name);
// Text resources (layouts, clips, the level list, fonts' descriptions) are read whole, up
// to this size; a longer one is reported and not read.
inline constexpr std::size_t kMaxTextBytes = 16u << 20;
// The whole content of an existing file, or nullopt as for find().
std::optional<std::string> readText(std::string_view name);

// Images live under images/: the path of one by its file name ("settingbg.png").
std::optional<std::filesystem::path> imagePath(std::string_view image);

}  // namespace bw::assets

// The desktop files name one application id and show the README's own pictures: each
// screenshot of the metainfo is a file of docs/screenshots/ of the size it declares (at
// most about 1000x700, as software centres show them), and the newest release is the
// program's version. The desktop's validators check the files themselves
// (scripts/package_test.sh).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const fs::path kSource = BW_SOURCE_DIR;
const std::string kId = BW_APP_ID;

std::string metainfo() { return readFile(kSource / "packaging" / (kId + ".metainfo.xml")); }

// The width and height in a PNG's header, or {0, 0} when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& path) {
  const std::string bytes = readFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto big = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

TEST(Packaging, TheDesktopEntryMetainfoAndLaunchableShareTheId) {
  const std::string xml = metainfo();
  EXPECT_NE(xml.find("<id>" + kId + "</id>"), std::string::npos);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(kSource / "packaging" / (kId + ".desktop")));
}

TEST(Packaging, EveryScreenshotIsAReadmePictureOfTheSizeItDeclares) {
  const std::string xml = metainfo();
  const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)">[^<]*/([^/<]+\.png)</image>)re");
  int shots = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image); it != std::sregex_iterator(); ++it, ++shots) {
    const fs::path file = kSource / "docs" / "screenshots" / (*it)[3].str();
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const auto [w, h] = pngSize(file);
    EXPECT_EQ(std::to_string(w), (*it)[1].str()) << file;
    EXPECT_EQ(std::to_string(h), (*it)[2].str()) << file;
    EXPECT_LE(w, 1000u) << file;
    EXPECT_LE(h, 700u) << file;
    // The README shows the same picture.
    EXPECT_NE(readFile(kSource / "README.md").find("docs/screenshots/" + file.filename().string()), std::string::npos)
        << file;
  }
  EXPECT_GE(shots, 1);
  // Each has a caption in both languages.
  const std::regex shot(R"re(<screenshot[^>]*>([\s\S]*?)</screenshot>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), shot); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[1].str();
    EXPECT_NE(body.find("<caption>"), std::string::npos) << body;
    EXPECT_NE(body.find("<caption xml:lang=\"zh-CN\">"), std::string::npos) << body;
  }
}

TEST(Packaging, TheNewestReleaseIsTheProgramsVersion) {
  const std::string xml = metainfo();
  const std::smatch first = [&] {
    std::smatch m;
    std::regex_search(xml, m, std::regex(R"re(<release version="([^"]+)" date="(\d{4}-\d\d-\d\d)")re"));
    return m;
  }();
  ASSERT_FALSE(first.empty()) << "no release entry";
  EXPECT_EQ(first[1].str(), BW_VERSION);
}

}  // namespace
}  // namespace bw

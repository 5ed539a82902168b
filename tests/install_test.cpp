// `cmake --install` lays out a working game: the program, its assets where it looks for
// them, the desktop entry and the icon.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheProgramItsAssetsTheDesktopEntryAndTheIconInPlace) {
  const fs::path prefix = fs::temp_directory_path() / ("bw_install_test_" + std::to_string(::getpid()));
  const auto install = test_support::runShell("cmake --install " + std::string(BW_BUILD_DIR) + " --prefix " +
                                              prefix.string());
  ASSERT_EQ(install.status, 0) << install.output;

  for (const char* file : {"bin/brindlewick", "share/applications/brindlewick.desktop",
                           "share/icons/hicolor/256x256/apps/brindlewick.png",
                           "share/brindlewick/assets/images/cards/card_1_1.png",
                           "share/brindlewick/assets/fonts/scorefont.fnt"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // Build bookkeeping stays behind.
  for (const auto& entry : fs::recursive_directory_iterator(prefix / "share/brindlewick/assets")) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  std::ifstream entry(prefix / "share/applications/brindlewick.desktop");
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exec=brindlewick"), std::string::npos);
  EXPECT_NE(text.find("Icon=brindlewick"), std::string::npos);

  // The installed program finds its assets in share/brindlewick beside its bin/ folder
  // (a program that finds none says so).
  const auto run = test_support::runShell((prefix / "bin/brindlewick").string() + " --headless --frames 1 --store " +
                                          (prefix / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("no asset folder"), std::string::npos) << run.output;
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace bw

// `cmake --install` lays out a working game: the program, its assets where it looks for
// them, the desktop entry, the metainfo, the icons and the manual page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheProgramItsAssetsTheDesktopFilesAndTheManualInPlace) {
  const fs::path prefix = fs::temp_directory_path() / ("bw_install_test_" + std::to_string(::getpid()));
  const auto install = test_support::runShell("cmake --install " + std::string(BW_BUILD_DIR) + " --prefix " +
                                              prefix.string());
  ASSERT_EQ(install.status, 0) << install.output;

  const std::string id = BW_APP_ID;
  for (const std::string& file :
       {std::string("bin/brindlewick"), "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/16x16/apps/" + id + ".png", "share/icons/hicolor/512x512/apps/" + id + ".png",
        "share/icons/hicolor/scalable/apps/" + id + ".svg", "share/icons/hicolor/symbolic/apps/" + id + "-symbolic.svg",
        std::string("share/man/man6/brindlewick.6.gz"), std::string("share/brindlewick/assets/images/cards/card_1_1.png"),
        std::string("share/brindlewick/assets/fonts/scorefont.fnt")}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // Build bookkeeping stays behind.
  for (const auto& entry : fs::recursive_directory_iterator(prefix / "share/brindlewick/assets")) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  // The desktop entry starts the program and names the icon and the window by the id.
  std::ifstream entry(prefix / ("share/applications/" + id + ".desktop"));
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nExec=brindlewick\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=" + id + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nStartupWMClass=" + id + "\n"), std::string::npos) << text;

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

// The layer picture of docs/architecture.md holds: every #include of a project header under
// src/ follows an edge that the picture's table allows, and the table itself only points
// down (a row names itself and rows above it). The test reads the same table the document
// shows, so the two cannot drift apart; the check runs on the real tree and on small trees
// written here, so a refused include is seen to be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

struct Rules {
  // For each folder, the folders ("host") and single files ("services/store.h") it may include.
  std::map<std::string, std::set<std::string>> allowed;
  std::vector<std::string> order;  // the folders as the rows list them, lowest layer first
};

std::string trim(std::string s) {
  const auto a = s.find_first_not_of(" \t");
  const auto b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows between the "layers: begin" and "layers: end" markers: | folder | a, b, c |.
Rules readRules(const fs::path& doc, std::string* error) {
  Rules rules;
  std::ifstream in(doc);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.find("<!-- layers: begin -->") != std::string::npos) inside = true;
    else if (line.find("<!-- layers: end -->") != std::string::npos) break;
    else if (inside && line.rfind("| ", 0) == 0 && line.find("---") == std::string::npos) {
      std::vector<std::string> cells;
      std::stringstream row(line.substr(1));
      std::string cell;
      while (std::getline(row, cell, '|')) cells.push_back(trim(cell));
      if (cells.size() < 2 || cells[0] == "folder") continue;
      std::stringstream list(cells[1]);
      if (!rules.allowed.count(cells[0])) rules.order.push_back(cells[0]);
      while (std::getline(list, cell, ',')) rules.allowed[cells[0]].insert(trim(cell));
    }
  }
  if (rules.allowed.empty()) *error = "no layer table between the markers in " + doc.string();
  return rules;
}

struct Edge {
  std::string file;      // src/game/game.cpp
  std::string included;  // display/stage.h
};

std::vector<Edge> projectIncludes(const fs::path& src) {
  std::vector<Edge> edges;
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, include)) {
        edges.push_back({fs::relative(entry.path(), src.parent_path()).generic_string(), m[1]});
      }
    }
  }
  return edges;
}

// Each include under `src` that the table refuses, and each folder without a row, as a
// line saying so.
std::vector<std::string> refusedIncludes(const Rules& rules, const fs::path& src) {
  std::vector<std::string> refused;
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(src)) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  for (const auto& folder : folders) {
    if (!rules.allowed.count(folder)) refused.push_back("src/" + folder + " has no row in the layer table");
  }
  for (const Edge& e : projectIncludes(src)) {
    const std::string from = e.file.substr(4, e.file.find('/', 4) - 4);  // after "src/"
    const auto slash = e.included.find('/');
    if (slash == std::string::npos) continue;  // not a project header ("SDL.h" is platform's own)
    const std::string to = e.included.substr(0, slash);
    if (!folders.count(to)) continue;  // a system or library header
    const auto row = rules.allowed.find(from);
    if (row == rules.allowed.end()) continue;  // reported above
    if (row->second.count(to) || row->second.count(e.included)) continue;
    refused.push_back(e.file + " includes " + e.included + ": the edge " + from + " -> " + to +
                      " is not in the layer table of docs/architecture.md");
  }
  std::sort(refused.begin(), refused.end());
  return refused;
}

// Each entry of the table that points up or sideways: a row may name only itself and the
// rows above it (a single file by its folder).
std::vector<std::string> upwardEntries(const Rules& rules) {
  std::vector<std::string> up;
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < rules.order.size(); ++i) rank[rules.order[i]] = i;
  for (const auto& [folder, allowed] : rules.allowed) {
    for (const std::string& entry : allowed) {
      const std::string to = entry.substr(0, entry.find('/'));
      const auto at = rank.find(to);
      if (to == folder || (at != rank.end() && at->second < rank.at(folder))) continue;
      up.push_back(folder + " may include " + entry + ", which is not below it");
    }
  }
  return up;
}

std::string lines(const std::vector<std::string>& all) {
  std::string text;
  for (const auto& l : all) text += l + "\n";
  return text;
}

// A small tree and its table, written under a temporary folder and removed afterwards.
class LayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("bw_layering_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "src");
  }
  void TearDown() override { fs::remove_all(root_); }
  void file(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  Rules table(const std::string& rows) {
    file("table.md", "<!-- layers: begin -->\n| folder | may include |\n|---|---|\n" + rows + "<!-- layers: end -->\n");
    std::string error;
    Rules rules = readRules(root_ / "table.md", &error);
    EXPECT_TRUE(error.empty()) << error;
    return rules;
  }
  fs::path root_;
};

TEST(Layering, EveryIncludeFollowsAnEdgeOfThePictureAndThePicturePointsDown) {
  const fs::path root = BW_SOURCE_DIR;
  std::string error;
  const Rules rules = readRules(root / "docs" / "architecture.md", &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(projectIncludes(root / "src").empty());
  EXPECT_EQ(lines(refusedIncludes(rules, root / "src")), "");
  EXPECT_EQ(lines(upwardEntries(rules)), "");
}

TEST_F(LayerFixture, ARealIncludeTheTableLacksIsRefusedAndOneItAllowsIsNot) {
  const Rules rules = table("| core | core |\n| display | core, display |\n| game | core, display/geometry.h, game |\n");
  file("src/core/value.h", "#pragma once\n");
  file("src/display/geometry.h", "#pragma once\n#include \"core/value.h\"\n");
  file("src/display/stage.h", "#pragma once\n");
  file("src/game/game.cpp", "#include <vector>\n#include \"display/geometry.h\"\n#include \"game/game.h\"\n");
  EXPECT_EQ(lines(refusedIncludes(rules, root_ / "src")), "");

  file("src/core/value.cpp", "#include \"core/value.h\"\n  #  include \"display/stage.h\"\n");
  file("src/game/board.cpp", "#include \"display/stage.h\"\n");
  file("src/extra/thing.cpp", "#include \"core/value.h\"\n");
  EXPECT_EQ(lines(refusedIncludes(rules, root_ / "src")),
            "src/core/value.cpp includes display/stage.h: the edge core -> display is not in the layer table of "
            "docs/architecture.md\n"
            "src/extra has no row in the layer table\n"
            "src/game/board.cpp includes display/stage.h: the edge game -> display is not in the layer table of "
            "docs/architecture.md\n");
}

TEST_F(LayerFixture, ATableThatLetsALowerLayerIncludeAHigherOneIsRefused) {
  const Rules down = table("| core | core |\n| data | core, data |\n| game | core, data/levels.h, game |\n");
  EXPECT_EQ(down.order, (std::vector<std::string>{"core", "data", "game"}));
  EXPECT_EQ(down.allowed.at("game"), (std::set<std::string>{"core", "data/levels.h", "game"}));
  EXPECT_EQ(lines(upwardEntries(down)), "");
  const Rules up = table("| core | core, game/game.h |\n| data | core, data, data |\n| game | core, data, game, shop |\n");
  EXPECT_EQ(lines(upwardEntries(up)), "core may include game/game.h, which is not below it\n"
                                      "game may include shop, which is not below it\n");
}

}  // namespace
}  // namespace bw

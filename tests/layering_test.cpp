// The layer picture of docs/architecture.md holds: every #include of a project header under
// src/ follows an edge that the picture's table allows. The test reads the same table the
// document shows, so the two cannot drift apart.
#include <gtest/gtest.h>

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

TEST(Layering, EveryIncludeFollowsAnEdgeOfThePicture) {
  const fs::path root = BW_SOURCE_DIR;
  std::string error;
  const Rules rules = readRules(root / "docs" / "architecture.md", &error);
  ASSERT_TRUE(error.empty()) << error;
  const auto edges = projectIncludes(root / "src");
  ASSERT_FALSE(edges.empty());
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(root / "src")) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  for (const auto& folder : folders) EXPECT_TRUE(rules.allowed.count(folder)) << "src/" << folder << " has no row in the layer table";

  for (const Edge& e : edges) {
    const std::string from = e.file.substr(4, e.file.find('/', 4) - 4);  // after "src/"
    const auto slash = e.included.find('/');
    if (slash == std::string::npos) continue;  // not a project header ("SDL.h" is platform's own)
    const std::string to = e.included.substr(0, slash);
    if (!folders.count(to)) continue;  // a system or library header
    const auto row = rules.allowed.find(from);
    if (row == rules.allowed.end()) continue;  // reported above
    const bool ok = row->second.count(to) || row->second.count(e.included);
    EXPECT_TRUE(ok) << e.file << " includes " << e.included << ": the edge " << from << " -> " << to
                    << " is not in the layer table of docs/architecture.md";
  }
}

TEST(Layering, TheTableIsReadAndRefusesAnEdgeItLacks) {
  // The check itself: a table that lacks an edge makes that edge an error.
  const fs::path doc = fs::temp_directory_path() / "bw_layering_table.md";
  std::ofstream(doc) << "<!-- layers: begin -->\n| folder | may include |\n|---|---|\n| core | core |\n"
                        "| game | core, services/store.h |\n<!-- layers: end -->\n";
  std::string error;
  const Rules rules = readRules(doc, &error);
  fs::remove(doc);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(rules.allowed.at("game"), (std::set<std::string>{"core", "services/store.h"}));
  EXPECT_FALSE(rules.allowed.at("core").count("host"));
}

}  // namespace
}  // namespace bw

// The balance tool run as a program: its table at every pace or one, its independence of
// the number of worker processes, the written part of a document, the chart, and its
// refusals.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

const std::string kTool = std::string(BW_BUILD_DIR) + "/tools/level_sim/level_sim";

// Both layouts are written as a first field, "::" and seven rows of thirteen cells joined by
// colons. This one has ones only in row 4, at columns 2, 5, 7 and 9.
const char* kFirstLevel =
    "1::0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,1,0,0,1,0,1,0,1,0,0,0,0:"
    "0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0";
// Four ones in row 3 (columns 4, 6, 8 and 10) and five in row 4 (columns 3, 5, 7, 9 and 11) make
// nine, the number the first test expects in the table's third cell.
const char* kStaggered =
    "1::0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,1,0,1,0,1,0,1,0,0,0:0,0,1,0,1,0,1,0,1,0,1,0,0:"
    "0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0";

// A scratch folder with a level list of the first level and then `staggered` copies of a
// small staggered layout.
struct Scratch {
  // The process id keeps test programs running side by side out of each other's folder. Within one
  // process the name never changes, so two of these objects must not be alive together: the first
  // one destroyed would delete the other's files.
  explicit Scratch(int staggered) : dir(fs::temp_directory_path() / ("bw_level_sim_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
    std::ofstream list(levels());
    list << "[\n  {\"layout\": \"" << kFirstLevel << "\"}";
    for (int i = 0; i < staggered; ++i) list << ",\n  {\"layout\": \"" << kStaggered << "\"}";
    list << "\n]\n";
  }
  ~Scratch() { fs::remove_all(dir); }
  fs::path levels() const { return dir / "levels.json"; }
  fs::path file(const std::string& name) const { return dir / name; }
  fs::path dir;
};

// A file that cannot be opened gives an empty text and no error, so a caller has to check for
// something the text must contain.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The cells of the table row that starts with `prefix`.
std::vector<std::string> rowCells(const std::string& table, const std::string& prefix) {
  std::vector<std::string> cells;
  // The newline in front ties the match to the start of a line, and the closing bar of a prefix
  // such as "| 1 | 1 |" keeps it from matching a longer number. A row on the very first line would
  // not be found.
  const std::size_t at = table.find("\n" + prefix);
  if (at == std::string::npos) return cells;
  std::istringstream row(table.substr(at + 1, table.find('\n', at + 1) - at - 1));
  std::string cell;
  // Drops the empty text before the first bar, so that cell 0 is the first column. The bar that
  // closes the row adds no cell, because nothing follows it.
  std::getline(row, cell, '|');
  while (std::getline(row, cell, '|')) {
    const std::size_t from = cell.find_first_not_of(' ');
    // A cell of spaces alone becomes an empty string; otherwise the trim would start from npos and
    // substr would throw.
    cells.push_back(from == std::string::npos ? "" : cell.substr(from, cell.find_last_not_of(' ') - from + 1));
  }
  return cells;
}

TEST(LevelSim, WritesTheSameTableWhateverTheNumberOfWorkers) {
  Scratch scratch(1);
  const std::string run = kTool + " --levels " + scratch.levels().string() + " --seeds 6 --out ";
  const auto one = test_support::runShell(run + scratch.file("one.md").string() + " --jobs 1");
  const auto three = test_support::runShell(run + scratch.file("three.md").string() + " --jobs 3");
  ASSERT_EQ(one.status, 0) << one.output;
  ASSERT_EQ(three.status, 0) << three.output;
  const std::string table = read(scratch.file("one.md"));
  EXPECT_EQ(read(scratch.file("three.md")), table);
  EXPECT_NE(table.find("### Episodes"), std::string::npos);
  EXPECT_NE(table.find("| Win rate, fast | Win rate, quick | Win rate, casual | Win rate, first time |"), std::string::npos)
      << table;
  // Level 1's fixed deck is won with 200 points at every pace, the fast player leaving
  // the whole clock but its two touches' worth, the people less.
  const auto first = rowCells(table, "| 1 | 1 |");
  // Five leading cells and four measures at four paces make 5 + 4 * 4 = 21. A measure's cells
  // stand together in pace order: win rate from 5, out of time from 9, score from 13 and time left
  // from 17.
  ASSERT_EQ(first.size(), 21u) << table;
  for (int pace = 0; pace < 4; ++pace) {
    EXPECT_EQ(first[5 + pace], "100.0%") << pace;
    EXPECT_EQ(first[9 + pace], "0.0%") << pace;
    EXPECT_EQ(first[13 + pace], "200") << pace;
  }
  EXPECT_EQ(first[17], "150.5");
  for (int pace = 1; pace < 4; ++pace) EXPECT_LT(std::stod(first[17 + pace]), 150.5) << pace;
  EXPECT_EQ(rowCells(table, "| 2 | 1 |").at(2), "9");
}

TEST(LevelSim, PlaysOnePaceWhenAskedTheSameGamesAsInTheWholeTable) {
  Scratch scratch(1);
  const std::string run = kTool + " --levels " + scratch.levels().string() + " --seeds 8 --jobs 2 --out ";
  ASSERT_EQ(test_support::runShell(run + scratch.file("all.md").string()).status, 0);
  const auto alone = test_support::runShell(run + scratch.file("casual.md").string() + " --pace casual");
  ASSERT_EQ(alone.status, 0) << alone.output;
  const auto firstTime = test_support::runShell(run + scratch.file("first.md").string() + " --pace \"first time\"");
  ASSERT_EQ(firstTime.status, 0) << firstTime.output;

  const std::string all = read(scratch.file("all.md")), casual = read(scratch.file("casual.md"));
  EXPECT_NE(casual.find("| Win rate, casual |"), std::string::npos) << casual;
  EXPECT_EQ(casual.find("Win rate, fast"), std::string::npos) << casual;
  EXPECT_NE(read(scratch.file("first.md")).find("| Win rate, first time |"), std::string::npos);
  // Level 2 at the casual pace: win rate, out of time, score and time left as in the
  // casual columns of the whole table.
  const auto whole = rowCells(all, "| 2 | 1 |"), one = rowCells(casual, "| 2 | 1 |");
  ASSERT_EQ(whole.size(), 21u);
  ASSERT_EQ(one.size(), 9u) << casual;
  // Casual is the third pace, offset 2, so cells 5 to 8 of the short row are compared with cells
  // 7, 11, 15 and 19 of the whole one.
  for (int measure = 0; measure < 4; ++measure) EXPECT_EQ(one[5 + measure], whole[5 + 4 * measure + 2]) << measure;
}

TEST(LevelSim, ChecksTheDesignedLevelsAgainstTheCurveAndKeepsTheDocumentAroundItsTable) {
  Scratch scratch(11);  // levels 1 to 12: level 12 is a designed one
  const fs::path doc = scratch.file("balance.md");
  // The temporary stream closes at the end of this statement, so the whole document is on disk
  // before the tool opens it.
  std::ofstream(doc) << "# Notes before\n\n<!-- level_sim writes what follows, to the end marker -->\nold table\n"
                        "<!-- level_sim: end of the written part -->\n\n## Notes after\n";
  const auto run = test_support::runShell(kTool + " --levels " + scratch.levels().string() +
                                          " --seeds 4 --jobs 2 --pace casual --out " + doc.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string written = read(doc);
  // Searching backwards from position 0 can match only at the very start, so the notes must still
  // open the document.
  EXPECT_EQ(written.rfind("# Notes before\n\n", 0), 0u) << written;
  EXPECT_NE(written.find("\n## Notes after\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("old table"), std::string::npos) << written;
  EXPECT_NE(written.find("### The curve at the casual pace"), std::string::npos) << written;
  EXPECT_NE(written.find("of the 1 designed levels lie within 8 points of the target"), std::string::npos) << written;
  EXPECT_NE(written.find("| 2 | 12-12 |"), std::string::npos) << written;
  // Level 12 has a target; the hand-drawn level 11 has none.
  EXPECT_NE(rowCells(written, "| 12 | 2 |").at(4), "");
  // A missing row cannot pass for an empty cell: rowCells would return no cells and at() would
  // throw, failing the test.
  EXPECT_EQ(rowCells(written, "| 11 | 2 |").at(4), "");
}

TEST(LevelSim, DrawsTheChartAsAPicture) {
  Scratch scratch(2);
  const fs::path png = scratch.file("chart.png");
  const auto run = test_support::runShell(kTool + " --levels " + scratch.levels().string() +
                                          " --seeds 3 --jobs 2 --out " + scratch.file("t.md").string() + " --chart " +
                                          png.string());
  ASSERT_EQ(run.status, 0) << run.output;
  SDL_Surface* picture = IMG_Load(png.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 1280);
  EXPECT_EQ(picture->h, 720);
  SDL_FreeSurface(picture);
  // The table goes to the scratch folder again and only the chart's folder does not exist, so the
  // failure must come from the chart.
  const auto nowhere = test_support::runShell(kTool + " --levels " + scratch.levels().string() +
                                              " --seeds 1 --jobs 1 --out " + scratch.file("u.md").string() +
                                              " --chart /nonexistent/chart.png");
  EXPECT_EQ(nowhere.status, 1) << nowhere.output;
  EXPECT_NE(nowhere.output.find("cannot write /nonexistent/chart.png"), std::string::npos) << nowhere.output;
}

TEST(LevelSim, RefusesBadOptionsAndAMissingList) {
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 stands for options the tool does not accept, whether unknown, badly valued or lacking
  // their value. Status 1 stands for a well-formed command whose file cannot be used, as with the
  // chart above.
  const Case cases[] = {
      {"--seeds 0", 2},
      {"--seeds many", 2},
      {"--jobs", 2},
      {"--colour red", 2},
      {"--pace slow", 2},
      {"--pace", 2},
      {"--levels /nonexistent/Levels.json --seeds 1", 1},
  };
  for (const Case& c : cases) {
    const auto run = test_support::runShell(kTool + " " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
  }
}

}  // namespace
}  // namespace bw

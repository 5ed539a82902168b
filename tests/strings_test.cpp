// The string tables of both languages and replace(): numbered placeholders, numbers in
// their shortest form, literal replacement, a missing key shown as itself.
#include "locales/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/console.h"
#include "services/assets.h"
#include "temp_assets.h"

namespace bw {
namespace {

// Checks the language texts in two ways: against the real tables under the source tree's assets,
// and against small tables written for a single test. The assets root and the loaded language are
// shared by the whole process, so the fixture points the root at the source assets before a test
// and restores it afterwards. A test first calls load() for a language and then replace(), which
// looks a key up and fills in its arguments. fill(), formatNumber() and parseTable() are also
// tried directly on literal input. The StringsLoading tests do without the fixture because they
// need broken or oversized files under the root.
class Strings : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = assets::root();
    assets::setRoot(BW_SOURCE_DIR "/assets");
  }
  void TearDown() override {
    assets::setRoot(previous_);
    // Comes after the root is restored, so English is read from the previous root and the next
    // test does not inherit the last language used here.
    strings::load(strings::kEnglish);
  }
  std::filesystem::path previous_;
};

TEST_F(Strings, ReplaceFillsPlaceholdersInBothLanguages) {
  struct Case {
    std::string_view language;
    std::string key;
    std::vector<Value> args;
    std::string expected;
  };
  // In the row with the arguments "{2}" and 7, the first turns "${1}" into "${2}" and the second
  // turns that into "$7". In the row with "a b" and 3, the text has no {2}, so the second argument
  // is ignored.
  const Case cases[] = {
      {"en", "PRICE", {0.99}, "$0.99"},
      {"zh-CN", "PRICE", {6}, "6元"},
      {"en", "BUY_COIN", {130000}, "130000 coins"},
      {"zh-CN", "BUY_COIN", {1500}, "1500个金币"},
      {"en", "BUY_HEART", {1500}, "Cost 1500 coins to get one more life?"},
      {"en", "BUY_HEART_NO_LIVES", {1500}, "Not enough lives, Cost 1500 coins to get one more life?"},
      {"zh-CN", "CHARM_NEED_MORE_COIN", {800}, "金币不足, 需要800个金币。"},
      // Without an argument the placeholder stays visible.
      {"en", "CHARM_NEED_MORE_COIN", {}, "Need more coins! cost {1}"},
      // Each placeholder in turn, over the text as the earlier ones left it.
      {"en", "PRICE", {"{2}", 7}, "$7"},
      {"en", "BUY_COIN", {"a b", 3}, "a b coins"},
      {"en", "TITLE", {}, "title_en.png"},
      {"zh-CN", "TITLE", {}, "title.png"},
      {"en", "CHARM_FROZEN", {}, "The charm is frozen, please wait..."},
      {"zh-CN", "EXTRACARDS", {}, "+5再来5张"},
  };
  for (const auto& c : cases) {
    // Neighbouring rows differ in language, so each row loads its own before the lookup.
    strings::load(c.language);
    EXPECT_EQ(strings::replace(c.key, c.args), c.expected) << c.language << " " << c.key;
  }
}

TEST_F(Strings, FillKeepsPlaceholdersPastTheLastArgumentAndFormatsNumbersShortest) {
  EXPECT_EQ(strings::fill("{1}-{2}-{1}-{3}", {1500, 0.5}), "1500-0.5-1500-{3}");
  // {10} must not be read as {1} followed by a zero: with the one argument 9 it lies past the end
  // and stays.
  EXPECT_EQ(strings::fill("{10} {1}", {9}), "{10} 9");
  // The value put in for {1} is not searched for {1} again, which would never finish. Only a later
  // argument can still match inside it, as in the "$7" row above.
  EXPECT_EQ(strings::fill("a{1}b", {"{1}"}), "a{1}b") << "a value that holds a placeholder is not filled again";
  // Near misses with one argument given: a leading zero, zero itself, a number past the arguments,
  // a missing brace, and a letter, sign or blank inside the braces. Each text must come back
  // unchanged.
  for (const char* kept : {"{01}", "{0}", "{11}", "{1", "{", "}{1x}", "{-1}", "{ 1}"}) {
    EXPECT_EQ(strings::fill(kept, {7}), kept);
  }
  // A text of many placeholders (the fill's time is measured in bench/text_bench.cpp).
  std::string many, filled;
  // Each three-byte placeholder becomes two bytes, so 300,000 bytes shrink to 200,000 and every
  // later placeholder shifts. A wrong offset after a replacement would show in the comparison.
  for (int i = 0; i < 100'000; ++i) {
    many += "{1}";
    filled += "ab";
  }
  EXPECT_EQ(strings::fill(many, {"ab"}), filled);
}

TEST_F(Strings, TheTablesHoldTheSameFourteenKeysAndTheHelpAsNumberedPoints) {
  const std::vector<std::string> keys = {"TITLE", "BUY_TIP", "BUY_COIN", "PRICE", "BUY_HEART", "BUY_HEART_NO_LIVES",
                                         "CHARM_FROZEN", "CHARM_NEED_MORE_COIN", "DAILY_REWARD_TIP", "HELP",
                                         "BLACK_HOLE", "HARMMER", "FROZENTIME", "EXTRACARDS"};
  for (std::string_view language : strings::kLanguages) {
    const auto text = assets::readText("locales/" + std::string(language) + "/language.json");
    // Must be an ASSERT, because the text is dereferenced below.
    ASSERT_TRUE(text) << language;
    std::map<std::string, std::string, std::less<>> table;
    std::string why;
    ASSERT_TRUE(strings::parseTable(*text, table, &why)) << why;
    std::vector<std::string> found;
    for (const auto& [key, value] : table) found.push_back(key);
    std::vector<std::string> wanted = keys;
    // The map yields its keys sorted, so the wanted list is sorted as well. Comparing whole lists
    // catches a missing key and an extra one alike.
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(found, wanted) << language;
  }
  strings::load("en");
  const std::string help = strings::replace("HELP");
  // rfind with position 0 can only match at the very start, so this is a "begins with" test.
  EXPECT_EQ(help.rfind("1. Make combinations", 0), 0u);
  EXPECT_NE(help.find("runs out. \n\n2. Click"), std::string::npos) << "a blank line between points, the blank kept";
  EXPECT_NE(help.find("\n\n5. Get Free coins every day!"), std::string::npos);
  strings::load("zh-CN");
  EXPECT_NE(strings::replace("HELP").find("\n\n6. 获得的星星越多"), std::string::npos);
}

// The placeholders of a text, in order ("{1}", "{2}" ...).
std::vector<std::string> placeholders(const std::string& text) {
  std::vector<std::string> found;
  // The search resumes one character after the last brace, not after the closing one, so "{{1}"
  // yields both "{{1}" and "{1}".
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const std::size_t end = text.find('}', at);
    if (end != std::string::npos) found.push_back(text.substr(at, end - at + 1));
  }
  // Sorted because a translation may need its placeholders in another order. Repeats are kept, so
  // a text using {1} twice does not equal one using it once.
  std::sort(found.begin(), found.end());
  return found;
}

// Every language's files have the English keys, no others, and each text the English
// placeholders; the help has the English five points (the Chinese its own six).
TEST_F(Strings, EveryTableHasTheEnglishKeysAndPlaceholders) {
  for (const char* file : {"language.json", "ui.json"}) {
    const auto read = [&](std::string_view language) {
      std::map<std::string, std::string, std::less<>> table;
      const auto text = assets::readText("locales/" + std::string(language) + "/" + file);
      std::string why;
      // An ASSERT cannot stand in a lambda that returns a value, so a failed read is recorded here
      // and the table is returned as it is. The && keeps an absent text from being dereferenced.
      EXPECT_TRUE(text && strings::parseTable(*text, table, &why)) << language << "/" << file << " " << why;
      return table;
    };
    const auto english = read(strings::kEnglish);
    // With an empty English table the loop over its keys would check nothing and still pass.
    ASSERT_FALSE(english.empty());
    for (std::string_view language : strings::kLanguages) {
      const auto table = read(language);
      for (const auto& [key, text] : english) {
        const auto it = table.find(key);
        // Reported and skipped, since the checks below dereference the iterator; the remaining
        // keys are still compared.
        if (it == table.end()) {
          ADD_FAILURE() << language << "/" << file << " lacks " << key;
          continue;
        }
        EXPECT_FALSE(it->second.empty()) << language << " " << key;
        EXPECT_EQ(placeholders(it->second), placeholders(text)) << language << " " << key << ": " << it->second;
      }
      // The reverse direction: finds keys that a translation has and English lacks.
      for (const auto& [key, text] : table) EXPECT_TRUE(english.count(key)) << language << "/" << file << " has " << key;
    }
  }
  for (std::string_view language : strings::kLanguages) {
    strings::load(language);
    const std::string help = strings::replace("HELP");
    const int points = language == strings::kChinese ? 6 : 5;
    for (int i = 1; i <= points; ++i) {
      const std::string point = std::to_string(i) + ". ";
      // The first point opens the text, while each later one must follow a blank line.
      EXPECT_TRUE(i == 1 ? help.rfind(point, 0) == 0 : help.find("\n\n" + point) != std::string::npos)
          << language << " help point " << i;
    }
    // One number past the last point must be absent, so a language with five points fails if a
    // sixth appears.
    EXPECT_EQ(help.find("\n\n" + std::to_string(points + 1) + ". "), std::string::npos) << language;
  }
}

// Numbers filled into a text follow the language: English and Chinese stay plain.
TEST_F(Strings, NumbersInTheTextsFollowTheLanguage) {
  struct Case {
    std::string_view language;
    std::string key;
    double number;
    std::string expected;
  };
  const Case cases[] = {
      {"en", "BUY_COIN", 130000, "130000 coins"},
      {"zh-CN", "PRICE", 30, "30元"},
      {"de", "BUY_COIN", 130000, "130.000\u00a0Münzen"},
      {"de", "PRICE", 0.99, "0,99\u00a0$"},
      {"es", "BUY_COIN", 1500, "1500\u00a0monedas"},  // grouped from five digits
      {"es", "BUY_COIN", 13000, "13.000\u00a0monedas"},
      {"fr", "BUY_COIN", 130000, "130\u202f000\u00a0pièces"},
      {"fr", "PRICE", 4.99, "4,99\u00a0$US"},
      {"pt-BR", "PRICE", 0.99, "US$\u00a00,99"},
      {"ru", "BUY_COIN", 1500, "1500\u00a0монет"},
      {"ru", "BUY_COIN", 600000, "600\u00a0000\u00a0монет"},
      {"ja", "BUY_COIN", 10000, "10,000コイン"},
      {"ja", "PRICE", 0.99, "$0.99"},
  };
  for (const auto& c : cases) {
    strings::load(c.language);
    EXPECT_EQ(strings::replace(c.key, {c.number}), c.expected) << c.language << " " << c.key;
  }
  const strings::NumberFormat german = strings::numberFormat("de");
  // Only the whole part is grouped, counting from its right end: 1234567 becomes 1.234.567, the
  // decimal point becomes a comma and the sign stays in front.
  EXPECT_EQ(strings::formatNumber(-1234567.5, german), "-1.234.567,5");
  EXPECT_EQ(strings::formatNumber(1e20, german), "1e+20") << "a number not written in plain digits stays";
  EXPECT_EQ(strings::formatNumber(999, german), "999");
  EXPECT_EQ(strings::formatNumber(1500, strings::numberFormat("nl")), "1500");
}

TEST_F(Strings, AMissingKeyWarnsAndShowsItself) {
  strings::load("en");
  // Created after load(), so it holds only what the lookups print.
  console::Capture capture;
  EXPECT_EQ(strings::replace("NO_SUCH_KEY", {1}), "NO_SUCH_KEY");
  // An empty key also comes back as itself, but the warning below names it nil.
  EXPECT_EQ(strings::replace(""), "");
  EXPECT_TRUE(capture.contains("WARING::cant find then language with NO_SUCH_KEY"));
  EXPECT_TRUE(capture.contains("WARING::cant find then language with nil"));
}

// A table beyond its bound is not read (the other language's stands in) and a text beyond
// its bound is cut at a whole character, each said with the file (and the key).
TEST(StringsLoading, ATableOrATextBeyondItsBoundIsRefusedOrCutWithALineNamingFileAndKey) {
  console::Capture capture;
  testing::TempAssets assets;
  // The value alone fills the bound, so the key and quotes around it push the file over.
  std::string huge(strings::kMaxTableBytes, 'x');
  assets.write("locales/en/language.json", R"({"PRICE": ")" + huge + R"("})");
  assets.write("locales/zh-CN/language.json", R"({"PRICE": "¥{1}"})");
  // A long text whose bound falls inside a three-byte character.
  const std::string longText = std::string(strings::kMaxTextBytes - 1, 'a') + "星" + "tail";
  assets.write("locales/en/ui.json", R"({"SCORE": ")" + longText + R"(", "LEVEL": "L"})");
  // The files are written and the capture is in place before this call, which reads the tables and
  // prints the lines checked below.
  strings::load("en");
  EXPECT_TRUE(capture.containsSubstring("strings: the table locales/en/language.json cannot be read: it is longer than"));
  EXPECT_EQ(strings::replace("PRICE", {6}), "¥6");
  EXPECT_TRUE(capture.containsSubstring("strings: the text of \"SCORE\" in locales/en/ui.json is " +
                                        std::to_string(longText.size()) + " bytes, beyond 8192; its first 8191 are used"));
  EXPECT_EQ(strings::replace("SCORE"), std::string(strings::kMaxTextBytes - 1, 'a'));
  // Cutting one text leaves the others in the same table usable.
  EXPECT_EQ(strings::replace("LEVEL"), "L");
}

TEST(StringsLoading, AMissingOrBrokenTableFallsBackToTheOtherLanguageThenToTheKeys) {
  console::Capture capture;
  testing::TempAssets assets;
  assets.write("locales/en/language.json", R"({"PRICE": "${1}", "TITLE": "title_en.png"})");
  assets.write("locales/zh-CN/language.json", "{ not json");
  strings::load("zh-CN");
  EXPECT_TRUE(capture.containsSubstring("strings: the table locales/zh-CN/language.json cannot be read"));
  EXPECT_EQ(strings::replace("PRICE", {6}), "$6") << "the English text rather than a bare key";
  EXPECT_TRUE(capture.containsSubstring("strings: the table locales/zh-CN/ui.json is missing"));
  EXPECT_EQ(strings::replace("SCORE"), "SCORE") << "in neither table: the key itself";
  std::map<std::string, std::string, std::less<>> table;
  std::string why;
  // A value that is a list is refused, and the reason must name its key so the entry can be found.
  EXPECT_FALSE(strings::parseTable(R"({"PRICE": ["a", 3]})", table, &why));
  EXPECT_NE(why.find("PRICE"), std::string::npos);
}

}  // namespace
}  // namespace bw

// Choosing the language and the store channel at start-up: the environment's locale
// variables in their order of precedence, --lang and --channel with their errors, and the
// real program showing the chosen language and selling nothing without a payment host.
#include "locales/system_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "locales/strings.h"
#include "platform/options.h"
#include "program_run.h"

namespace bw {
namespace {

// The environment is a map read through a lookup function handed to systemLanguage, so the cases
// set nothing in the test process and the machine's own locale cannot change a result.
TEST(SystemLanguage, TheFirstLocaleVariableThatIsSetDecides) {
  struct Case {
    // Holds just the variables a case sets; one that is absent here is reported to systemLanguage
    // as a null pointer.
    std::map<std::string, std::string> env;
    // nullopt means that no table was picked, which leaves the default language to the caller.
    std::optional<std::string_view> expected;
  };
  // The two kinds of miss differ. LC_ALL=it_IT ends the search with nullopt although LANG names
  // Chinese, but LANGUAGE=it:nl, a list without a match, falls through to LANG and gives zh-CN. An
  // empty LC_ALL counts as not set. The country matters for Chinese: zh_SG reads the simplified
  // table, zh_TW has none.
  const Case cases[] = {
      {{}, std::nullopt},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh-CN"},
      {{{"LANG", "zh_CN.GB18030"}}, "zh-CN"},
      {{{"LANG", "en_GB.UTF-8"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, std::nullopt},
      // LC_ALL before LC_MESSAGES before LANG; a locale with no table keeps the default.
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh-CN"},
      {{{"LC_MESSAGES", "zh_SG.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh-CN"},
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, std::nullopt},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "fr"},
      {{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, "zh-CN"},
      // LANGUAGE is a list of preferences: its first entry with a table wins.
      {{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US.UTF-8"}}, "zh-CN"},
      {{{"LANGUAGE", "it:nl:zh_CN"}, {"LANG", "en_US.UTF-8"}}, "zh-CN"},
      {{{"LANGUAGE", "it:nl"}, {"LANG", "zh_CN.UTF-8"}}, "zh-CN"},
      {{{"LANGUAGE", "it:de:zh_CN"}, {"LANG", "en_US.UTF-8"}}, "de"},
      // Each table's language, whatever the country; every Portuguese reads the Brazilian one.
      {{{"LANG", "es_MX.UTF-8"}}, "es"},
      {{{"LANG", "de_AT.UTF-8"}}, "de"},
      {{{"LANG", "fr_CA.UTF-8"}}, "fr"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, "pt-BR"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANGUAGE", "ja"}}, "ja"},
      {{{"LANG", "nl_NL.UTF-8"}}, std::nullopt},
      // Traditional Chinese is not the simplified table.
      {{{"LANG", "zh_TW.UTF-8"}}, std::nullopt},
      {{{"LANGUAGE", "zh_Hans_CN"}}, "zh-CN"},
      {{{"LANGUAGE", "zh"}}, "zh-CN"},
  };
  for (const auto& c : cases) {
    // Unset gives null and set-to-nothing gives "", as getenv does, so the empty LC_ALL case
    // reaches systemLanguage as its own situation. The pointer refers to a string inside the
    // case's map, which outlives the call.
    auto lookup = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    // The cases have no names, so a failure prints the variables that made it up.
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(strings::systemLanguage(lookup), c.expected) << shown;
  }
}

TEST(LanguageAndChannelOptions, AreCheckedAgainstTheKnownNames) {
  // One option has its value as the next argument and the other has it after "=", which covers
  // both spellings.
  ParsedOptions zh = parseOptions({"--lang", "zh-CN", "--channel=free"});
  ASSERT_TRUE(zh.ok()) << zh.error;
  EXPECT_EQ(zh.options.language, "zh-CN");
  EXPECT_EQ(zh.options.channel, "free");
  // The same sort of channel is refused at the end of this test when no bridge comes with it.
  ParsedOptions shop = parseOptions({"--channel", "mm", "--bridge", "sandbox"});
  EXPECT_TRUE(shop.ok()) << shop.error;
  EXPECT_TRUE(parseOptions({"--channel", "paypal", "--script", "s.txt"}).ok()) << "a script gets the log bridge";

  // Running over kLanguages ties the parser to the list of tables. The messages below spell the
  // names out, so a new language needs them edited too.
  for (std::string_view language : strings::kLanguages) {
    ParsedOptions chosen = parseOptions({"--lang", std::string(language)});
    EXPECT_TRUE(chosen.ok()) << language << ": " << chosen.error;
    EXPECT_EQ(chosen.options.language, language);
  }
  // Option values must match a table's name exactly: "zh_CN" and "pt" are refused here, although
  // the environment's looser locale names zh_CN and pt_PT do find a table.
  EXPECT_EQ(parseOptions({"--lang", "it"}).error, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'it'");
  EXPECT_EQ(parseOptions({"--lang", "zh_CN"}).error, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'zh_CN'");
  EXPECT_EQ(parseOptions({"--lang", "pt"}).error, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'pt'");
  EXPECT_EQ(parseOptions({"--channel", "steam"}).error,
            "--channel is paypal, cy, xiaomi, mm, yz or free, not 'steam'");
  // The name is a known one, so the complaint has to be about the missing host and not the "not
  // '...'" message for unknown names.
  EXPECT_NE(parseOptions({"--channel", "xiaomi"}).error.find("needs a payment host"), std::string::npos)
      << "without a bridge, a shop channel would start purchases that never complete";
}

using test_support::runShell;

// Runs the built program as a child process on small scripts in a temporary folder, and judges it
// by its output and exit status.
class LanguageProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    dir_ = std::filesystem::temp_directory_path() / ("bw_lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The unnamed stream closes at the end of the statement, so the script is fully written before
    // the program is started.
    std::ofstream(dir_ / "logo.script") << "wait 1\nprint logoShort\n";
    std::ofstream(dir_ / "shop.script") << "wait 1\ndialog shop\nwait 1\nprint item1\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The program with the given environment in front and the arguments after it.
  test_support::ProgramRun run(const std::string& env, const std::string& args) {
    // All four locale variables are removed first and the case's own are then added, because env
    // applies its assignments after -u. Without this the developer's locale would decide the
    // result. The store goes into the temporary folder, so each test begins without saved data.
    return runShell("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " " + BW_BINARY + " --store " +
                    (dir_ / "store.db").string() + " " + args);
  }
  std::string script(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(LanguageProgram, TheEnvironmentChoosesTheLanguageUnlessLangDoes) {
  // The script prints the logo node, whose image name tells the language: title.png is the Chinese
  // picture, and the others carry the language's name, as in title_en.png.
  const std::string logo = "--headless --script " + script("logo.script");
  EXPECT_NE(run("LANG=zh_CN.UTF-8", logo).output.find("image=title.png"), std::string::npos);
  EXPECT_NE(run("LANGUAGE=zh_CN:en LANG=en_US.UTF-8", logo).output.find("image=title.png"), std::string::npos);
  EXPECT_NE(run("LANG=zh_CN.UTF-8", logo + " --lang en").output.find("image=title_en.png"), std::string::npos);
  EXPECT_NE(run("LANG=de_DE.UTF-8", logo).output.find("image=title_de.png"), std::string::npos);
  EXPECT_NE(run("LANG=ja_JP.UTF-8", logo + " --lang pt-BR").output.find("image=title_pt-BR.png"), std::string::npos);
  // Dutch has no table, so the program shows its default, English.
  EXPECT_NE(run("LANG=nl_NL.UTF-8", logo).output.find("image=title_en.png"), std::string::npos);

  const auto bad = run("", "--headless --frames 1 --lang klingon");
  EXPECT_EQ(bad.status, kUsageExitCode);
  EXPECT_NE(bad.output.find("--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'klingon'"), std::string::npos) << bad.output;
  const auto help = run("", "--help");
  EXPECT_NE(help.output.find("--lang LANG"), std::string::npos);
  EXPECT_NE(help.output.find("--channel NAME"), std::string::npos);
}

TEST_F(LanguageProgram, WithoutAPaymentHostTheChannelIsFreeAndAnUnknownChannelIsRefused) {
  const std::string shop = "--headless --script " + script("shop.script");
  // Without a host the item node still exists at its place but is hidden, and the console names
  // the channel that sells nothing.
  const auto none = run("", shop + " --bridge none");
  EXPECT_NE(none.output.find("BuyGold: the store channel \"free\" sells no coins"), std::string::npos) << none.output;
  EXPECT_NE(none.output.find("node item1: kind=sprite name=item1 x=96 y=212 alpha=1 scaleX=1 scaleY=1 visible=false"),
            std::string::npos);
  // The same node at the same position is now visible, so the channel and bridge alone make the
  // difference.
  const auto sandbox = run("", shop + " --bridge sandbox --channel yz");
  EXPECT_EQ(sandbox.output.find("sells no coins"), std::string::npos) << sandbox.output;
  EXPECT_NE(sandbox.output.find("name=item1 x=96 y=212 alpha=1 scaleX=1 scaleY=1 visible=true"), std::string::npos);

  // A bridge is given here, so the misspelt name is the one thing left to refuse; the next run
  // turns that round with a known channel and no bridge.
  const auto unknown = run("", "--headless --frames 1 --bridge log --channel paypall");
  EXPECT_EQ(unknown.status, kUsageExitCode);
  EXPECT_NE(unknown.output.find("--channel is paypal, cy, xiaomi, mm, yz or free, not 'paypall'"), std::string::npos);
  const auto noHost = run("", "--headless --frames 1 --channel mm");
  EXPECT_EQ(noHost.status, kUsageExitCode);
  EXPECT_NE(noHost.output.find("--bridge log or --bridge sandbox"), std::string::npos) << noHost.output;
}

}  // namespace
}  // namespace bw

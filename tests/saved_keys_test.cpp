// The stored-key table and the bounded readings of stored values, stored moments and the
// clock: whatever 64-bit number a saved game holds, a read gives a value within the key's
// range, says so when it was outside, and no moment read is after the clock.
#include "services/saved_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "services/clock.h"
#include "services/store.h"

namespace bw {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(SavedKeys, EachKeyIsNamedOnceAndItsFallbackIsWhatAnEmptyStoreReads) {
  std::set<std::string_view> names;
  MemoryStore empty;
  for (const saved::Key& key : saved::allKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name << " is in the table twice";
    EXPECT_LE(key.lo, key.hi) << key.name;
    EXPECT_EQ(key.family ? saved::read(empty, key, 7) : saved::read(empty, key), key.fallback) << key.name;
  }
  EXPECT_EQ(saved::member(saved::kStars, 12), "s12");
  EXPECT_EQ(saved::member(saved::kDailyReward, "20261223"), "login20261223");
}

// Each stored key's name, as a string literal, is written in one file under src/: the
// table's. Every other file (comments included) names the key by its table entry, so a
// key cannot be misspelt in one reader or renamed in one place only.
TEST(SavedKeys, EachKeysLiteralIsWrittenInOneFileOfTheSources) {
  namespace fs = std::filesystem;
  std::map<std::string, std::set<std::string>> filesOf;
  for (const saved::Key& key : saved::allKeys()) filesOf["\"" + std::string(key.name) + "\""];
  const fs::path src = fs::path(BW_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (auto& [literal, files] : filesOf) {
      if (all.find(literal) != std::string::npos) files.insert(fs::relative(entry.path(), src).generic_string());
    }
  }
  for (const auto& [literal, files] : filesOf) {
    EXPECT_EQ(files, std::set<std::string>{"services/saved_keys.h"}) << literal << " is written in " << [&] {
      std::string list;
      for (const auto& f : files) list += " " + f;
      return list;
    }();
  }
}

TEST(SavedKeys, AStoredValueOutsideItsRangeReadsAsTheNearerEndWithALine) {
  struct Case {
    const saved::Key& key;
    std::int64_t stored, read;
    const char* line;  // "" when nothing is said
  };
  const Case cases[] = {
      {saved::kBest, 2147483648, saved::kMaxScore, "store: \"h3\" is 2147483648, outside 0..9999999; 9999999 is used"},
      {saved::kBest, kMax, saved::kMaxScore, "store: \"h3\" is 9223372036854775807, outside 0..9999999"},
      {saved::kBest, -1, 0, "store: \"h3\" is -1, outside 0..9999999; 0 is used"},
      {saved::kBest, 123456, 123456, ""},
      {saved::kStars, 7, 3, "\"s3\" is 7, outside 0..3; 3 is used"},
      {saved::kOpened, kMin, 0, "\"o3\" is -9223372036854775808, outside 0..1; 0 is used"},
      {saved::kStarReward, kMin, 0, "\"starreward_3\" is -9223372036854775808, outside 0..253402300799; 0 is used"},
      {saved::kStarReward, 300'000'000'000, kLatestSeconds, "outside 0..253402300799; 253402300799 is used"},
      {saved::kHeartPeriodStart, kMin, -1, "\"last_heart_time\" is -9223372036854775808, outside -1..253402300799"},
      {saved::kHeartPeriodStart, -1, -1, ""},
      {saved::kMusicLevel, -1, -1, ""},  // never set: the fallback passes though below the range
      {saved::kMusicLevel, -2, 0, "\"music\" is -2, outside 0..100; 0 is used"},
      {saved::kCoins, kMax, saved::kMaxCount, "\"usercoins\" is 9223372036854775807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.stored));
    MemoryStore kept;
    const std::string name = c.key.family ? saved::member(c.key, 3) : std::string(c.key.name);
    kept.setInt(name, c.stored);
    console::Capture capture;
    EXPECT_EQ(c.key.family ? saved::read(kept, c.key, 3) : saved::read(kept, c.key), c.read);
    if (*c.line) {
      EXPECT_TRUE(capture.containsSubstring(c.line));
    } else {
      EXPECT_TRUE(capture.lines().empty());
    }
  }
  // A write never stores what a read would refuse.
  MemoryStore kept;
  saved::write(kept, saved::kStars, 4, 99);
  saved::write(kept, saved::kMusicLevel, -1);
  EXPECT_EQ(kept.getInt("s4", 0), 3);
  EXPECT_EQ(kept.getInt("music", 0), -1);
}

TEST(SavedKeys, AStoredMomentIsNeverAfterTheClockNorBeforeNineteenSeventy) {
  struct Case {
    std::int64_t stored, at;
    saved::Moment read;
  };
  const Case cases[] = {
      {1000, 5000, {1000, false}},
      {5000, 5000, {5000, false}},
      {5001, 5000, {5000, true}},                 // a clock set back since
      {300'000'000'000, 5000, {5000, true}},      // beyond the year 9999
      {kMax, 0, {0, true}},
      {kMin, 5000, {0, false}},                   // collected long ago
      {-5, kLatestSeconds, {0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at " + std::to_string(c.at));
    MemoryStore kept;
    kept.setInt("starreward_2", c.stored);
    console::Capture quiet;
    const saved::Moment m = saved::readMoment(kept, saved::kStarReward, 2, c.at);
    EXPECT_EQ(m.seconds, c.read.seconds);
    EXPECT_EQ(m.future, c.read.future);
  }
}

std::int64_t farFuture() { return 300'000'000'000; }
std::int64_t before1970() { return -86400; }
std::int64_t plainDay() { return 1'800'000'000; }

TEST(SavedKeys, TheSystemClockOutsideTheStorableTimesReadsAsTheNearerEndAndSaysSoOnce) {
  struct Case {
    SystemClock::Source source;
    std::int64_t read;
    bool said;
  };
  const Case cases[] = {
      {farFuture, kLatestSeconds, true},
      {before1970, kEarliestSeconds, true},
      {plainDay, 1'800'000'000, false},
  };
  for (const Case& c : cases) {
    SystemClock systemClock(c.source);
    setClock(&systemClock);
    console::Capture capture;
    EXPECT_EQ(systemClock.nowSeconds(), c.read);
    EXPECT_EQ(saved::now(), c.read);
    EXPECT_EQ(systemClock.localDate().size(), 8u);
    setClock(nullptr);
    std::size_t lines = 0;
    for (const auto& line : capture.lines()) lines += line.rfind("clock: the system clock reads", 0) == 0;
    EXPECT_EQ(lines, c.said ? 1u : 0u) << c.read;
  }
}

}  // namespace
}  // namespace bw

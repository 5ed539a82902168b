/*
 * Turns a game record into the text of a replay file and back, and packs its inputs into bytes and
 * back. The text reader takes the header fields in a fixed order, then as many inputs as the
 * header announced, and stops at the first line that does not fit. Fields read early bound later
 * ones: the game's length caps the ticks of its inputs. Both readers hold their input to the same
 * limits on the number of inputs, ids and scores.
 */
#include "history/replay_file.h"

#include <charconv>
#include <fstream>
#include <system_error>
#include <vector>

#include "services/text_file.h"

namespace bw::history {
namespace {

constexpr std::string_view kMagic = "brindlewick replay 1";

// Reads a whole number within [lo, hi]; nothing else of the word may follow.
template <class T>
bool number(std::string_view word, T lo, T hi, T& out) {
  T value{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars takes no leading plus sign or space and reports overflow through ec; the comparison
  // with the word's end refuses a tail such as "12x". `out` is written on success alone, so a
  // refused value leaves the caller's field as it was.
  if (ec != std::errc() || end != word.data() + word.size() || value < lo || value > hi) return false;
  out = value;
  return true;
}

// Splits at spaces, taking a run of them as one gap. Eight words are enough for the callers, which
// want exactly two or four, to see that a line is too long, and the cap keeps a huge line from
// growing the list.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size() && out.size() < 8) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Accepts 1 to `most` printable ASCII characters without spaces. Bytes from 0x80 up fail the first
// comparison where char is signed and the second where it is not.
bool plainText(std::string_view s, std::size_t most) {
  if (s.empty() || s.size() > most) return false;
  for (char c : s) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// Writes seven bits a byte, lowest first, with the high bit set while more bytes follow. 300
// becomes 0xAC 0x02: its low seven bits are 0x2C, 0x80 is added, and 300 >> 7 is 2.
void putNumber(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Undoes putNumber and removes the bytes it reads from `in`. It fails when the bytes run out in
// mid-number or when a tenth byte still announces another; `in` is already shortened by then, so
// the caller must give up.
bool takeNumber(std::string_view& in, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (in.empty()) return false;
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// Folds the sign into the lowest bit, so small negative values stay short: 0, -1, 1, -2 become 0,
// 1, 2, 3. A plain cast of -1 would take ten bytes in putNumber.
std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

}  // namespace

std::string replayText(const GameRecord& g) {
  std::string out;
  out += std::string(kMagic) + "\n";
  // An empty version is written as a word because parseReplay wants one value after the field's
  // name.
  out += "version " + (g.version.empty() ? std::string("unknown") : g.version) + "\n";
  out += "level " + std::to_string(g.level) + "\n";
  out += "seed " + std::to_string(g.seed) + "\n";
  if (!g.daily.empty()) out += "daily " + g.daily + "\n";
  out += "coins " + std::to_string(g.coinsBefore) + "\n";
  out += "hearts " + std::to_string(g.heartsBefore) + "\n";
  out += "help " + std::string(g.help ? "1" : "0") + "\n";
  out += "outcome " + std::string(outcomeName(g.outcome)) + "\n";
  out += "score " + std::to_string(g.score) + "\n";
  out += "ticks " + std::to_string(g.ticks) + "\n";
  out += "events " + std::to_string(g.events.size()) + "\n";
  for (const auto& e : g.events) {
    out += std::to_string(e.tick) + " " + std::string(eventName(e.kind)) + " " + std::to_string(e.id) + " " +
           std::to_string(e.score) + "\n";
  }
  return out;
}

ParsedReplay parseReplay(std::string_view text) {
  ParsedReplay result;
  if (text.size() > kMaxReplayBytes) {
    result.error = "the file is larger than " + std::to_string(kMaxReplayBytes) + " bytes";
    return result;
  }
  GameRecord g;
  std::size_t lineNo = 0;
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    return std::move(result);
  };
  std::size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the line break. One at the very end leaves pos at the text's size, so it does not
    // count as a further empty line.
    pos = end + 1;
    ++lineNo;
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kMagic) return fail("not a replay (it must begin with \"" + std::string(kMagic) + "\")");
  // The header fields, in this order; "daily" may be left out.
  const std::vector<std::string_view> fields = {"version", "level", "seed", "daily", "coins", "hearts",
                                                "help",    "outcome", "score", "ticks", "events"};
  std::size_t events = 0;
  bool haveLine = false;  // a line read ahead (when the optional "daily" was left out)
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (!haveLine && !nextLine(line)) return fail("the file ends before \"" + std::string(fields[f]) + "\"");
    haveLine = false;
    auto w = words(line);
    // Without a date, the line just read already belongs to "coins"; haveLine keeps it for the
    // next round, which then reads no new one.
    if (fields[f] == "daily" && (w.empty() || w[0] != "daily")) {
      haveLine = true;
      continue;
    }
    if (w.empty() || w[0] != fields[f]) return fail("expected \"" + std::string(fields[f]) + "\"");
    if (w.size() != 2) return fail("\"" + std::string(fields[f]) + "\" takes one value");
    const std::string_view v = w[1];
    const std::string_view name = fields[f];
    bool ok = true;
    if (name == "version") {
      ok = plainText(v, 40);
      if (ok) g.version = std::string(v);
    } else if (name == "level") {
      ok = number(v, 1, 9999, g.level);
    } else if (name == "seed") {
      ok = number<std::uint64_t>(v, 0, UINT64_MAX, g.seed);
    } else if (name == "daily") {
      ok = v.size() == 10 && v[4] == '-' && v[7] == '-';
      for (std::size_t i = 0; ok && i < v.size(); ++i) ok = (i == 4 || i == 7) ? true : (v[i] >= '0' && v[i] <= '9');
      if (ok) g.daily = std::string(v);
    } else if (name == "coins") {
      ok = number<std::int64_t>(v, 0, 999'999'999, g.coinsBefore);
    } else if (name == "hearts") {
      ok = number<std::int64_t>(v, 0, 999, g.heartsBefore);
    } else if (name == "help") {
      int h = 0;
      ok = number(v, 0, 1, h);
      g.help = h == 1;
    } else if (name == "outcome") {
      const auto o = outcomeFromName(v);
      ok = o.has_value();
      if (ok) g.outcome = *o;
    } else if (name == "score") {
      ok = number(v, 0, 99'999'999, g.score);
    } else if (name == "ticks") {
      ok = number<std::int64_t>(v, 0, kMaxReplayTicks, g.ticks);
    } else if (name == "events") {
      ok = number<std::size_t>(v, 0, kMaxReplayEvents, events);
    }
    if (!ok) return fail("\"" + std::string(name) + "\" has a value out of shape or range");
  }
  g.events.reserve(events);
  std::int64_t lastTick = 0;
  for (std::size_t i = 0; i < events; ++i) {
    if (!nextLine(line)) return fail("the file ends after " + std::to_string(i) + " of " + std::to_string(events) + " inputs");
    auto w = words(line);
    ReplayEvent e;
    if (w.size() != 4) return fail("an input is \"TICK NAME ID SCORE\"");
    const auto kind = eventFromName(w[1]);
    // The previous tick is the lower bound, so two inputs may share a tick but time cannot run
    // back. packEvents depends on that order, since it stores the difference as an unsigned
    // number.
    if (!number<std::int64_t>(w[0], lastTick, g.ticks, e.tick)) {
      return fail("the tick must be a number from the previous input's (" + std::to_string(lastTick) +
                  ") to the game's length (" + std::to_string(g.ticks) + ")");
    }
    if (!kind) return fail("unknown input \"" + std::string(w[1].substr(0, 20)) + "\"");
    e.kind = *kind;
    if (!number(w[2], -1, 9999, e.id)) return fail("the id must be a number from -1 to 9999");
    if (!number(w[3], 0, 99'999'999, e.score)) return fail("the score must be a number from 0 to 99999999");
    lastTick = e.tick;
    g.events.push_back(e);
  }
  while (nextLine(line)) {
    if (!line.empty()) return fail("unexpected text after the last input");
  }
  result.game = std::move(g);
  return result;
}

ParsedReplay readReplayFile(const std::filesystem::path& path) {
  std::string why;
  const auto text = readTextFile(path, kMaxReplayBytes, &why);
  if (!text) {
    ParsedReplay result;
    result.error = why;
    return result;
  }
  return parseReplay(*text);
}

bool writeReplayFile(const std::filesystem::path& path, const GameRecord& game, std::string* error) {
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << replayText(game);
    // Flushing brings a late write error, such as a full disk, into the stream's state before the
    // test. The inner scope then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot write " + path.string() + ": " + ec.message();
    // The message is built first because this call overwrites ec.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Ticks and scores are stored as steps from the previous input, starting at 0, and the kind takes
// the low three bits below the id. After an input at tick 62 with score 0, "80 deck -1 340" gives
// 18, then 8 plus the kind (-1 folds to 1, shifted by three), then 680 (340 folded): four bytes.
std::string packEvents(const std::vector<ReplayEvent>& events) {
  std::string out;
  out.reserve(events.size() * 4);
  std::int64_t tick = 0;
  int score = 0;
  for (const auto& e : events) {
    putNumber(out, static_cast<std::uint64_t>(e.tick - tick));
    putNumber(out, static_cast<std::uint64_t>(e.kind) | (zigzag(e.id) << 3));
    putNumber(out, zigzag(static_cast<std::int64_t>(e.score) - score));
    tick = e.tick;
    score = e.score;
  }
  return out;
}

std::optional<std::vector<ReplayEvent>> unpackEvents(std::string_view bytes) {
  std::vector<ReplayEvent> events;
  std::int64_t tick = 0;
  std::int64_t score = 0;
  while (!bytes.empty()) {
    std::uint64_t dt = 0, kindId = 0, ds = 0;
    if (!takeNumber(bytes, dt) || !takeNumber(bytes, kindId) || !takeNumber(bytes, ds)) return std::nullopt;
    // Tested before the cast and the sum: the step and the running tick are both at most
    // kMaxReplayTicks, so adding them cannot overflow.
    if (dt > static_cast<std::uint64_t>(kMaxReplayTicks) || events.size() >= kMaxReplayEvents) return std::nullopt;
    const auto kind = kindId & 7;
    const std::int64_t id = unzigzag(kindId >> 3);
    const std::int64_t scoreStep = unzigzag(ds);
    if (scoreStep < -99'999'999 || scoreStep > 99'999'999) return std::nullopt;  // before it can overflow
    tick += static_cast<std::int64_t>(dt);
    score += scoreStep;
    // Help is taken as the highest kind, so a kind added after it would be refused here, and it
    // must still fit in three bits.
    if (kind > static_cast<std::uint64_t>(ReplayEvent::Kind::Help) || id < -1 || id > 9999 || tick > kMaxReplayTicks ||
        score < 0 || score > 99'999'999) {
      return std::nullopt;
    }
    events.push_back({tick, static_cast<ReplayEvent::Kind>(kind), static_cast<int>(id), static_cast<int>(score)});
  }
  return events;
}

}  // namespace bw::history

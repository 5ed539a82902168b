#include "locales/strings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/console.h"
#include "core/support.h"
#include "services/assets.h"
#include "services/text_file.h"

namespace bw::strings {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Loaded {
  std::string language;
  NumberFormat numbers;
  Table texts;
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The files of one language's tables.
constexpr std::string_view kTableFiles[] = {"language.json", "ui.json"};

std::string tableFile(std::string_view language, std::string_view file) {
  return "locales/" + std::string(language) + "/" + std::string(file);
}

// The longest prefix of at most `bytes` bytes that ends on a whole UTF-8 character.
std::size_t utf8Prefix(const std::string& text, std::size_t bytes) {
  std::size_t cut = std::min(bytes, text.size());
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// Reads one table file into `into`; false (reported) when it is missing, too large or
// malformed. A text beyond kMaxTextBytes is cut there, with a line naming the file and
// the key, so no one text can make every look-up and fill slow.
bool readTable(const std::string& file, Table& into) {
  const auto path = assets::find(file);
  if (!path) {
    console::log("strings: the table " + file + " is missing from " + assets::root().string());
    return false;
  }
  std::string why;
  const auto text = readTextFile(*path, kMaxTableBytes, &why);
  if (!text) {
    console::log("strings: the table " + file + " cannot be read: " + why);
    return false;
  }
  Table table;
  if (!parseTable(*text, table, &why)) {
    console::log("strings: the table " + file + " cannot be read: " + why);
    return false;
  }
  for (auto& [key, value] : table) {
    if (value.size() > kMaxTextBytes) {
      const std::size_t was = value.size();
      value.resize(utf8Prefix(value, kMaxTextBytes));
      console::log("strings: the text of \"" + key + "\" in " + file + " is " + std::to_string(was) +
                   " bytes, beyond " + std::to_string(kMaxTextBytes) + "; its first " + std::to_string(value.size()) +
                   " are used");
    }
    into.insert_or_assign(key, std::move(value));
  }
  return true;
}

std::string printed(const Value& v, const NumberFormat& format) {
  if (v.isNumber()) return formatNumber(v.asNumber(), format);
  if (v.isString()) return v.asString();
  if (v.isBool()) return v.asBool() ? "true" : "false";
  if (v.isNil()) return "nil";
  return to_string(v);
}

}  // namespace

bool parseTable(std::string_view text, Table& out, std::string* why) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (why) *why = "expected a JSON object of key: text";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      out[key] = value.get<std::string>();
    } else if (value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
      std::string joined;
      for (const auto& point : value) {
        if (!joined.empty()) joined += "\n\n";
        joined += point.get<std::string>();
      }
      out[key] = joined;
    } else {
      if (why) *why = "the value of \"" + key + "\" is neither a text nor a list of texts";
      return false;
    }
  }
  return true;
}

bool known(std::string_view language) {
  return std::find(std::begin(kLanguages), std::end(kLanguages), language) != std::end(kLanguages);
}

void load(std::string_view language) {
  Loaded& l = loaded();
  l.language = std::string(language);
  l.numbers = numberFormat(language);
  l.texts.clear();
  const std::string_view other = language == kEnglish ? kChinese : kEnglish;
  for (std::string_view file : kTableFiles) {
    Table table;
    if (readTable(tableFile(language, file), table)) {
      for (auto& [key, value] : table) l.texts.insert_or_assign(key, std::move(value));
      continue;
    }
    // The other language's texts are better than bare keys on the screen.
    if (readTable(tableFile(other, file), table)) {
      console::log("strings: using the " + std::string(other) + " texts of " + std::string(file) + " instead");
      for (auto& [key, value] : table) l.texts.try_emplace(key, std::move(value));
    }
  }
}

const std::string& language() { return loaded().language; }

bool has(std::string_view key) { return loaded().texts.find(key) != loaded().texts.end(); }

std::string fill(std::string text, const std::vector<Value>& args, const NumberFormat& format) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string placeholder = "{" + std::to_string(i + 1) + "}";
    std::size_t at = text.find(placeholder);
    if (at == std::string::npos) continue;
    const std::string value = printed(args[i], format);
    // One pass per argument, copying into a new text: replacing in place would move the
    // rest of the text at every placeholder. What was inserted is not scanned again in
    // this pass, so a value holding its own placeholder is not replaced again.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(placeholder, from)) {
      out.append(text, from, at - from).append(value);
      from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  return text;
}

std::string replace(std::string_view key, const std::vector<Value>& args) {
  const auto& texts = loaded().texts;
  const auto it = texts.find(key);
  if (it == texts.end()) {
    console::log("WARING::cant find then language with " + (key.empty() ? std::string("nil") : std::string(key)));
    return std::string(key);
  }
  if (args.empty()) return it->second;
  return fill(it->second, args, loaded().numbers);
}

std::string replace(std::string_view key, std::initializer_list<Value> args) {
  return replace(key, std::vector<Value>(args));
}

}  // namespace bw::strings

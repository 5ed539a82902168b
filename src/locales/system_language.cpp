#include "locales/system_language.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "locales/strings.h"

namespace bw::strings {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<std::string_view> languageOfLocale(std::string_view locale) {
  // "zh_CN.UTF-8@euro": the codeset and the modifier say nothing about the language.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  const std::string name = lower(locale);
  const std::string language = name.substr(0, name.find_first_of("_-"));
  const std::string rest = language.size() < name.size() ? name.substr(language.size() + 1) : std::string();
  if (language == "zh") {
    // Simplified script: mainland China, Singapore, or the script named outright.
    if (rest.empty() || rest == "cn" || rest == "sg" || rest.rfind("hans", 0) == 0) return kChinese;
    return std::nullopt;
  }
  // Every country's Spanish, German, French and Russian reads its language's table, and
  // every Portuguese the Brazilian one (closer to a reader in Portugal than English is).
  for (std::string_view table : {kEnglish, kSpanish, kGerman, kFrench, kRussian, kJapanese}) {
    if (language == table) return table;
  }
  if (language == "pt") return kPortuguese;
  return std::nullopt;
}

std::optional<std::string_view> systemLanguage(const EnvLookup& getenv) {
  if (!getenv) return std::nullopt;
  if (const char* list = getenv("LANGUAGE"); list && *list) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      if (auto found = languageOfLocale(rest.substr(0, colon))) return found;
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = getenv(name); value && *value) return languageOfLocale(value);
  }
  return std::nullopt;
}

}  // namespace bw::strings

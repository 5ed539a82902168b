/*
 * Builds the language list from the disk: a folder under locales/ counts once it holds a ui.json.
 * Nothing is cached, so hasTables scans and parses everything again on each call.
 */
#include "locales/available.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "locales/strings.h"
#include "services/assets.h"
#include "services/text_file.h"

namespace bw::strings {

std::vector<LanguageEntry> availableLanguages() {
  namespace fs = std::filesystem;
  std::vector<LanguageEntry> out;
  std::error_code error;
  const fs::path folder = assets::root() / "locales";
  // The increment runs before the error test and resets error, so a folder without ui.json doesn't
  // end the scan.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path table = it->path() / "ui.json";
    if (!fs::is_regular_file(table, error)) continue;
    LanguageEntry entry{it->path().filename().string(), {}};
    std::map<std::string, std::string, std::less<>> texts;
    if (const auto text = readTextFile(table, kMaxTableBytes, nullptr); text && parseTable(*text, texts, nullptr)) {
      if (auto name = texts.find("LANGUAGE_NAME"); name != texts.end()) entry.name = name->second;
    }
    // A malformed table still lists its language, under the folder's name.
    if (entry.name.empty()) entry.name = entry.code;
    out.push_back(std::move(entry));
  }
  // Directory iteration has no specified order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
  return out;
}

bool hasTables(const std::string& code) {
  const auto all = availableLanguages();
  return std::any_of(all.begin(), all.end(), [&](const auto& e) { return e.code == code; });
}

}  // namespace bw::strings

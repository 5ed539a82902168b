#pragma once
// The languages this copy of the game has tables for: every folder under the asset root's
// locales/ that holds a ui.json, with the name the table gives its own language
// ("LANGUAGE_NAME": "English", "简体中文"), so a table added to the assets is offered
// without a change to the code.
#include <string>
#include <vector>

namespace bw::strings {

struct LanguageEntry {
  std::string code;  // "en", "zh-CN", the folder's name
  std::string name;  // in its own language; the code when the table does not say
};

// Sorted by code; read from the asset root each time (the panel asks when it opens).
std::vector<LanguageEntry> availableLanguages();

// Whether the code is one of them.
bool hasTables(const std::string& code);

}  // namespace bw::strings

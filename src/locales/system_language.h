#pragma once
// The language the player's environment asks for, as the desktop program reads it when no
// --lang is given: the locale variables in the order the C library honours them. LANGUAGE
// is a list of preferences ("zh_CN:en"): its first entry with a table wins. Otherwise the
// first of LC_ALL, LC_MESSAGES and LANG that is set decides, as it decides the rest of the
// player's programs; a locale with no table here ("it_IT.UTF-8", "C") gives nothing, so the
// configured default stays.
//
//   systemLanguage([](const char* name) { return std::getenv(name); })  ->  "zh-CN" for
//   LANG=zh_CN.UTF-8, "de" for LANG=de_AT.UTF-8, "pt-BR" for LANG=pt_PT.UTF-8
#include <functional>
#include <optional>
#include <string_view>

namespace bw::strings {

// Reads one environment variable: its value, or null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// One of strings::kLanguages, or nothing when the environment names none of them.
std::optional<std::string_view> systemLanguage(const EnvLookup& getenv);

// The table a single locale name stands for: "zh_CN.UTF-8", "zh-CN", "zh_SG", "zh_Hans"
// and a bare "zh" are simplified Chinese; "en", "en_GB.UTF-8" ... English; "es_MX",
// "de_CH", "fr_CA", "ru_UA", "ja_JP" ... their language; "pt_BR" and "pt_PT" Brazilian
// Portuguese; anything else (traditional Chinese included) nothing.
std::optional<std::string_view> languageOfLocale(std::string_view locale);

}  // namespace bw::strings

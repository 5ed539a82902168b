#pragma once
// The string table of the chosen language: every text a screen shows in a dialog, a toast,
// a shop item or a caption, looked up by an upper-case key. The tables are data files a
// translator can edit without reading C++: locales/LANG/language.json under the asset root
// (the shared keys every edition has) and locales/LANG/ui.json (the texts of this desktop
// edition's own captions). A value is a text, or a list of texts that are joined with a
// blank line between them (the numbered points of the help).
//
//   strings::replace("PRICE", {0.99})   ->  "$0.99"
//   strings::replace("BUY_COIN", {130000}) -> "130000 coins"
//
// Placeholders are "{1}", "{2}", ...: the argument at that position, numbers in their
// shortest printed form (1500, 0.99, 6), written with the loaded language's decimal mark
// and thousands separator (locales/number_format.h: "1.500" and "0,99" in German, plain in
// English and Chinese). Replacement is literal; a placeholder past the last argument stays
// as it is. A key without an entry prints "WARING::cant find then language with KEY" and
// gives the key itself.
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "locales/number_format.h"

namespace bw::strings {

inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kChinese = "zh-CN";
inline constexpr std::string_view kSpanish = "es";
inline constexpr std::string_view kGerman = "de";
inline constexpr std::string_view kFrench = "fr";
inline constexpr std::string_view kPortuguese = "pt-BR";  // as written in Brazil
inline constexpr std::string_view kRussian = "ru";
inline constexpr std::string_view kJapanese = "ja";
// The languages that have tables, in the order --help lists them.
inline constexpr std::string_view kLanguages[] = {kEnglish, kChinese, kSpanish, kGerman,
                                                  kFrench,  kPortuguese, kRussian, kJapanese};
// Whether the language has tables.
bool known(std::string_view language);

// Bounds on what a table may hold: a file of more than kMaxTableBytes is not read (as
// one that is malformed), and a text of more than kMaxTextBytes is cut there (at a whole
// character), each with a console line naming the file (and the key).
inline constexpr std::size_t kMaxTableBytes = 256u << 10;
inline constexpr std::size_t kMaxTextBytes = 8u << 10;

// Loads the tables of the language (at start-up). A table that is missing, too large or
// malformed is reported with its file name; its keys are then taken from the English
// table (from the Chinese one for English), and a key found in neither shows as itself.
// Loading again replaces every text, so the language can change while the game runs;
// what was already shown keeps its text until its screen asks again.
void load(std::string_view language);
// The language whose tables are loaded ("" before load()).
const std::string& language();

// The text of the key with its placeholders filled.
std::string replace(std::string_view key, std::initializer_list<Value> args = {});
std::string replace(std::string_view key, const std::vector<Value>& args);
// Whether the key has an entry (no warning either way).
bool has(std::string_view key);

// Placeholder filling on its own: "{1}" ... replaced by the arguments, each argument in
// one pass over the text as the earlier ones left it (so the time grows with the text
// and what is inserted, not with their product). Numbers are written in `format`
// (replace() passes the loaded language's).
std::string fill(std::string text, const std::vector<Value>& args, const NumberFormat& format = {});

// Parses one table file's text into key -> text; false (with the reason) when it is not a
// JSON object of texts or lists of texts. Used by load() and by the tests.
bool parseTable(std::string_view json, std::map<std::string, std::string, std::less<>>& out, std::string* why);

}  // namespace bw::strings

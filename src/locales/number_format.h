#pragma once
// How a language writes the numbers the string tables' texts are filled with: its decimal
// mark and the separator of its thousands. English and simplified Chinese print numbers in
// their shortest plain form, as they always have ("130000 coins", "$0.99", "6元"); the other
// languages write them as their readers do ("130.000 Münzen", "0,99 $", "130 000 pièces",
// "10,000コイン"). Only the texts of the tables pass through here: labels that show a bare
// number (a score, a count, the clock) are drawn with the game's bitmap digits and stay plain.
//
//   formatNumber(1500, numberFormat("de"))   ->  "1.500"
//   formatNumber(0.99, numberFormat("fr"))   ->  "0,99"
//   formatNumber(1500, numberFormat("es"))   ->  "1500"   (Spanish groups from five digits)
#include <string>
#include <string_view>

namespace bw::strings {

struct NumberFormat {
  std::string_view decimal = ".";  // between the whole part and the fraction
  std::string_view group;          // between groups of three digits; "" for none
  int groupFrom = 4;               // a whole part of fewer digits is not grouped
};

// The format of a language of the tables; the plain one for English, Chinese and any
// language without a table.
NumberFormat numberFormat(std::string_view language);

// The number in its shortest form (1500, 0.99, 6), written with the format's marks. Only a
// plain decimal number is regrouped: anything else the shortest form gives ("1e+20",
// "inf") is left as it is.
std::string formatNumber(double value, const NumberFormat& format);

}  // namespace bw::strings

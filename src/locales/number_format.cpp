/*
 * Rewrites a number's shortest text with a language's own marks. numberFormat picks the marks;
 * formatNumber takes the plain digits from bw::formatNumber, checks their shape and rebuilds them
 * around the sign and the point.
 */
#include "locales/number_format.h"

#include <algorithm>

#include "core/value.h"

namespace bw::strings {

NumberFormat numberFormat(std::string_view language) {
  // U+00A0 (no-break space) and U+202F (narrow no-break space) keep a number on one line.
  if (language == "de" || language == "pt-BR") return {",", ".", 4};
  if (language == "es") return {",", ".", 5};
  if (language == "fr") return {",", "\u202f", 4};
  if (language == "ru") return {",", "\u00a0", 5};
  if (language == "ja") return {".", ",", 4};
  return {};
}

std::string formatNumber(double value, const NumberFormat& format) {
  std::string plain = bw::formatNumber(value);
  if (format.decimal == "." && format.group.empty()) return plain;
  const std::size_t sign = !plain.empty() && plain[0] == '-' ? 1 : 0;
  const std::size_t point = plain.find('.');
  const std::size_t wholeEnd = point == std::string::npos ? plain.size() : point;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // There must be a digit before the point and nothing but digits on both sides; "1e+20" fails at
  // its e and goes back unchanged.
  const bool decimalNumber = wholeEnd > sign && std::all_of(plain.begin() + sign, plain.begin() + wholeEnd, isDigit) &&
                             (point == std::string::npos || std::all_of(plain.begin() + point + 1, plain.end(), isDigit));
  if (!decimalNumber) return plain;
  const std::size_t digits = wholeEnd - sign;
  std::string out = plain.substr(0, sign);
  for (std::size_t i = 0; i < digits; ++i) {
    // A separator goes in where the digits left are a multiple of three: 130000 gets one at i = 3,
    // giving 130.000 in German.
    if (i > 0 && (digits - i) % 3 == 0 && digits >= static_cast<std::size_t>(format.groupFrom)) out += format.group;
    out += plain[sign + i];
  }
  if (point != std::string::npos) out.append(format.decimal).append(plain, point + 1, std::string::npos);
  return out;
}

}  // namespace bw::strings

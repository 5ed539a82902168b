#pragma once
// The text of a level layout, as the level list keeps it: a leading number, "::", then 7
// rows separated by ":", each row 13 cells separated by ",", every cell a number ("1" a
// slot, "0" none). The leading number has no effect and may be left out together with
// "::". Both the level list (which checks each record as it loads) and the formation
// (which is made from one) read it here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The slot map of a level: a cell is a slot when its number is exactly 1.
using LayoutTemplate = std::vector<std::vector<double>>;

namespace layoutText {

// One slot at row 1, column 7: played by a level record without a usable layout.
inline constexpr std::string_view kFallback =
    "3::0,0,0,0,0,0,1,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:"
    "0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:"
    "0,0,0,0,0,0,0,0,0,0,0,0,0";

// The slot map of a layout text. A text of another shape, or with a cell that is not a
// number, is refused: nothing is returned and `error` (when given) says what is wrong.
std::optional<LayoutTemplate> parse(std::string_view text, std::string* error = nullptr);

}  // namespace layoutText
}  // namespace bw

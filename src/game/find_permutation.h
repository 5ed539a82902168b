#pragma once
// Whether some non-empty group of point values adds up to exactly the target (11 in
// play). Built as a table of reachable sums, card by card, so it costs one shift and one
// mask per value whatever the number of open cards.
#include <span>

namespace bw::FindPermutation {

// Values are card point values (1 to 10); a target of 0 is met by the empty group.
bool DoIt(std::span<const int> values, int target);

}  // namespace bw::FindPermutation

#pragma once
// Card id lists: card ids as decimal integers joined by "," without spaces, "" for none.
// Selections, removals, open cards and per-card scores pass between the rules and the
// views in this form.
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"

namespace bw::cardIds {

std::string join(const std::vector<int>& ids);
std::string join(const CardList& cards);
// The ids of a list; pieces that are not whole numbers name no card and are skipped, and
// "" gives no ids.
std::vector<int> parse(std::string_view list);

}  // namespace bw::cardIds

#pragma once
// The modal cover of the support library: a black layer at alpha 128 of 255 over the
// whole 800 by 480 screen, named "__COVER__", that swallows every touch. Added as the
// parent's topmost child; what is added to the parent later lies above it and stays
// touchable. One removeTotalCover takes away one cover.
#include <string_view>

#include "display/node.h"

namespace bw {

inline constexpr const char* kTotalCoverName = "__COVER__";

// The cover itself, not yet added anywhere: a dialog that keeps its own cover names it.
NodePtr makeTotalCover(std::string_view name = kTotalCoverName);
// Adds it as the parent's topmost child, whatever z-order the children use.
void addOnTop(const NodePtr& parent, const NodePtr& node);

void addTotalCover(const NodePtr& parent);
void removeTotalCover(const NodePtr& parent);

}  // namespace bw

#pragma once
// The modal cover of the support library: a black layer at alpha 128 of 255 over the
// whole 800 by 480 screen, named "__COVER__", that swallows every touch. Added as the
// parent's topmost child; what is added to the parent later lies above it and stays
// touchable. One removeTotalCover takes away one cover.
#include "host/node.h"

namespace bw {

inline constexpr const char* kTotalCoverName = "__COVER__";

void addTotalCover(const NodePtr& parent);
void removeTotalCover(const NodePtr& parent);

}  // namespace bw

#pragma once
// Looking up the map's nodes by the names its layouts give them.
#include <memory>
#include <string_view>

#include "display/label.h"
#include "display/node.h"

namespace bw {

// The text node (a TrueType or a bitmap-font label) at the path below `parent`; a missing
// one is reported like any missing child and a harmless label stands in.
std::shared_ptr<TextNode> textChild(const NodePtr& parent, std::string_view path);

}  // namespace bw

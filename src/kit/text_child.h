#pragma once
// A text of a layout, whether the layout draws it as a label or in a bitmap font.
#include <memory>
#include <string_view>

#include "display/label.h"

namespace bw {

// The label or bitmap label at the path below the node; a missing one (or a node of another
// kind) is reported and a stand-in label comes back, so the caller goes on.
inline std::shared_ptr<TextNode> textChild(const Node& node, std::string_view path) {
  if (auto text = std::dynamic_pointer_cast<TextNode>(node.findChild(path))) return text;
  return node.child<Label>(path);
}

}  // namespace bw

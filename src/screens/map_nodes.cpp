#include "screens/map_nodes.h"

namespace bw {

std::shared_ptr<TextNode> textChild(const NodePtr& parent, std::string_view path) {
  if (parent) {
    if (auto text = std::dynamic_pointer_cast<TextNode>(parent->findChild(path))) return text;
  }
  // child<Label> reports the missing (or wrongly typed) child and gives the stand-in.
  return parent ? std::static_pointer_cast<TextNode>(parent->child<Label>(path)) : std::make_shared<Label>();
}

}  // namespace bw

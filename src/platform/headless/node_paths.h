#pragma once
// How a script names the nodes on the stage and what it reads of them: node paths
// ("a/b[2]"), whether a node is shown, and a node's state as the `expect` and `print`
// commands see it. The command table (automation.h) is built on these.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/node.h"

namespace bw::automation {

// Finds a node below root by a path of names: "a/b/c" goes one name at a time, each found
// anywhere below the previous one (drawing order, depth first); "name[2]" takes the second
// such node. Empty path: root itself. Null when nothing matches.
Node* findByPath(Node& root, std::string_view path);

// The state of a node as "field=value" pairs: kind, name, x, y, alpha, scaleX, scaleY,
// visible, shown, and what its kind adds (text, image, frame, enabled, offset...).
std::vector<std::pair<std::string, std::string>> nodeState(const Node& node);

// Whether the node and every node above it are visible, and it is on the stage.
bool shownOnStage(const Node& n);

// A number as the scripts print it: rounded to a millionth, no "-0".
std::string num(double v);

}  // namespace bw::automation

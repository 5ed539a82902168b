#pragma once
// Builds nodes from the JSON layout and clip files under the asset root
// (layouts/NAME.json, clips/NAME.json; the format is described in docs/layouts.md).
// Files are parsed and checked once and kept in a compiled form; every build makes fresh
// nodes from it, with the same reports reading the file gives. Anything wrong in a file
// (a bad value, a missing image, an unknown kind) is reported on the console naming the
// file and the node, and the rest of the layout is still built.
#include <memory>
#include <string_view>

#include "display/node.h"

namespace bw::display {

enum class ResourceKind { None, Layout, Clip };

// Which kind of resource a name refers to (layouts win when both exist).
ResourceKind resourceKind(std::string_view name);
// A new node from the named layout or clip; null (nothing reported) when neither exists.
NodePtr buildResource(std::string_view name);
// A name newSprite found acceptable (inside the asset root) is remembered for the run, so
// the check that walks the file system is made once per name.
bool nameAccepted(std::string_view name);
void acceptName(std::string_view name);
// Drops the parsed files and the remembered names (after the asset root changed, or in tests).
void forgetLayouts();

}  // namespace bw::display

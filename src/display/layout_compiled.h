#pragma once
// A layout or clip file in its compiled form: each entry of a file becomes an Entry, what
// to make and the steps that dress it, with every value already read, checked and bounded.
// Shared by the cache (layout_cache.h), the compiler (layout_compiler.h) and the builder
// (layout_loader.cpp); nothing outside display/ includes it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/animation.h"
#include "display/geometry.h"
#include "display/node.h"
#include "display/sprite_object.h"

namespace bw::display::layout {

constexpr int kMaxDepth = 32;  // entries nested deeper than this (through includes too) stop here

struct Entry;
using EntryPtr = std::shared_ptr<const Entry>;

// The bounds of a number a file may give (the bounds themselves: layout_compiler.h).
struct Range {
  double min, max;
};

// What a property's value must be.
enum class Type { Number, Text, Flag, Pair, NumberOrPair, Color, Box, List, Object };

// A property's value once it has the right type and lies in its range.
struct Arg {
  double number = 0;
  std::string text;
  bool flag = false;
  Point pair;
  Color3 color;
  Rect box;
  // What the value should have been, set by a handler that cannot use it.
  const char* refused = nullptr;
  void refuse(const char* should) { refused = should; }
};

// One property of a node entry: its key, the kinds that take it, what its value must be
// and the handler that sets it. A property without a handler is read by the builder
// itself (the children, a clip's frames, a layout's name).
struct Property {
  std::string_view key;
  unsigned kinds;
  Type type;
  Range range;
  // Sets the value; a value the node cannot take is refused through Arg::refuse.
  void (*apply)(Node& node, Arg& value);
};

// A layout file compiled: each entry of the file becomes an Entry, what to make and the
// steps that dress it, with every value already read, checked and bounded. Reports are
// kept as steps too, naming the place below the node's path, so each build reports
// exactly what reading the file would, in the same order, under the path of that build.
struct Warning {
  std::string where;  // appended to the node's path ("", " frame 3", "/slot")
  std::string what;
};

struct Op {
  enum class Kind {
    Warn,        // a report
    Origin,      // the node remembers the path it was built at
    Apply,       // a property of the table, with its value
    Animations,  // the entry's named animations
    Child,       // a child entry, built and added
    ClipData,    // an in-place clip's frames, named after the clip's path
    ClipFile,    // a clip file's frames (kept per clip name)
  };
  Kind kind = Kind::Warn;
  Warning warning;
  const Property* property = nullptr;
  Arg value;  // Apply's value; ClipFile's clip name in value.text
  std::shared_ptr<const AnimationSet> animations;
  EntryPtr child;
  std::shared_ptr<const ClipData> clip;

  static Op of(Kind kind) {
    Op op;
    op.kind = kind;
    return op;
  }
};

enum class Make { Node, Sprite, Layer, Label, BitmapLabel, Button, Clipping, ScrollView, NamedClip, InlineClip, NamedLayout };

struct Entry {
  Make make = Make::Node;
  std::string name = "?";  // the entry's name as a step of its children's paths
  bool hasName = false;    // the entry gives "name" (a file's root is otherwise named after the file)
  std::string ref;         // NamedClip, NamedLayout: the clip's or layout's name
  std::string images[3];   // Button: normal, pressed, disabled
  EntryPtr stencil;        // Clipping
  std::vector<Op> before;  // reports made before the node is made
  std::vector<Op> ops;     // then, in order, on the node
};
}  // namespace bw::display::layout

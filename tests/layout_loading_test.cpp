// Layouts and clips loaded by name from the asset root, named animations, and names that
// try to leave the asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/console.h"
#include "core/frame_update.h"
#include "services/assets.h"
#include "display/animation.h"
#include "display/button.h"
#include "display/color_layer.h"
#include "display/display.h"
#include "display/label.h"
#include "display/scroll_view.h"
#include "display/sprite_object.h"
#include "temp_assets.h"

namespace bw {
namespace {

// Advances the engine by n logic steps of 1/30 s. The tests turn durations into counts with it:
// 0.1 s is 3 steps and 0.2 s is 6.
void frames(int n) {
  for (int i = 0; i < n; ++i) engineUpdate().step(1.0 / 30);
}

// One layout with a sample of each way to make a child: plain node, sprite, button, label, bitmap
// label, clip and included layout. "main" has no kind and serves as a plain group, and the score's
// text is a number on purpose, to be read back as "700".
constexpr const char* kDialog = R"({
  "size": [400, 300], "anchor": [0.5, 0.5],
  "children": [
    {"name": "bg", "kind": "sprite", "image": "panel.png", "x": 200, "y": 150},
    {"name": "main", "children": [
      {"name": "closeBtn", "kind": "button", "image": "close.png", "x": 380, "y": 280, "tag": 7,
       "animations": {"OnButton": [{"time": 0.1, "scale": 1.2, "ease": "out"}, {"time": 0.1, "scale": 1}],
                      "idle": {"loop": true, "steps": [{"time": 0.2, "alpha": 0.5}, {"time": 0.2, "alpha": 1}]}}},
      {"name": "txt", "kind": "label", "text": "Hello", "fontSize": 24, "align": "left", "size": [200, 40]}
    ]},
    {"name": "star", "kind": "clip", "clip": "Star", "x": 50, "y": 50},
    {"name": "score", "kind": "bitmaplabel", "font": "bigfont.fnt", "text": 700},
    {"name": "episode", "kind": "layout", "layout": "Row", "x": 10}
  ]
})";

// Repeats count as frames of their own: "off" is frame 0, "shine_start" covers 1 to 3 and "on" is
// 4, five in all. "shine" names its ends by label and "play" by index.
constexpr const char* kStar = R"({
  "size": [40, 40],
  "children": [{"name": "glow", "kind": "sprite", "image": "glow.png"}],
  "frames": [
    {"label": "off", "image": "star_off.png", "set": {"glow": {"visible": false}}},
    {"label": "shine_start", "image": "star_on.png", "set": {"glow": {"visible": true, "scale": 0.5}}, "repeat": 3},
    {"label": "on", "image": "star_on.png"}
  ],
  "sequences": {"shine": ["shine_start", "on"], "play": [3, 4]}
})";

// Included by Dialog as "episode", so its button is reached there as "episode/btn1".
constexpr const char* kRow = R"({"children": [{"name": "btn1", "kind": "button", "image": "close.png"}]})";

// Writes the layouts, clips and pictures above into a temporary asset folder before each test; a
// test adds further files of its own where it needs them.
class LayoutLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    files.write("layouts/Dialog.json", kDialog);
    files.write("layouts/Row.json", kRow);
    files.write("clips/Star.json", kStar);
    // The sizes differ on purpose, so that a node's size shows where it came from: 48 by 32 can
    // only be the close button's picture, and star_on at 44 is unlike the clip's own 40.
    files.image("panel.png", 400, 300);
    files.image("close.png", 48, 32);
    files.image("glow.png", 60, 60);
    files.image("star_off.png", 40, 40);
    files.image("star_on.png", 44, 44);
  }
  // GoogleTest builds a new fixture object for each test, so files one test adds are written
  // through its own TempAssets.
  testing::TempAssets files;
};

TEST_F(LayoutLoading, BuildsNestedChildrenByNameWithTheirProperties) {
  console::Capture out;
  NodePtr dialog = display::newSprite("Dialog");
  EXPECT_EQ(dialog->name(), "Dialog");
  EXPECT_EQ(dialog->contentSize(), (Size{400, 300}));

  // getChildByName goes down one level at a time, while child<T> and findChild below take a whole
  // path such as "main/txt".
  auto close = dialog->getChildByName("main")->getChildByName("closeBtn");
  // The cast gives null unless "kind": "button" really made a Button, and the assertion then stops
  // the test before the pointer is used.
  auto button = std::dynamic_pointer_cast<Button>(close);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->tag(), 7);
  EXPECT_EQ(button->contentSize(), (Size{48, 32}));  // from the image
  EXPECT_EQ(button->position(), (Point{380, 280}));

  auto txt = dialog->child<Label>("main/txt");
  EXPECT_EQ(txt->text(), "Hello");
  EXPECT_EQ(txt->horizontalAlignment(), TextAlign::Left);
  EXPECT_EQ(txt->contentSize(), (Size{200, 40}));
  EXPECT_EQ(dialog->child<BitmapLabel>("score")->text(), "700");
  EXPECT_EQ(dialog->child<BitmapLabel>("score")->font(), "bigfont.fnt");
  EXPECT_NE(dialog->findChild("episode/btn1"), nullptr);
  EXPECT_EQ(dialog->child<Sprite>("bg")->texture(), "panel.png");

  auto star = dialog->child<SpriteObject>("star");
  // One frame, then three repeats, then one: 1 + 3 + 1 = 5.
  EXPECT_EQ(star->totalFrames(), 5);
  EXPECT_EQ(star->texture(), "star_off.png");
  // Frame 0's "set" is applied while the clip is built, so the glow is hidden before anything
  // plays.
  EXPECT_FALSE(star->child<Sprite>("glow")->visible());
  // GoogleTest evaluates the streamed text only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(out.lines().empty()) << out.lines().front();

  // Each build makes fresh nodes.
  EXPECT_NE(display::newSprite("Dialog")->findChild("main"), dialog->findChild("main"));
}

TEST_F(LayoutLoading, ClipsLoadedByNamePlayTheirSequences) {
  auto star = display::newSpriteAs<SpriteObject>("Star");
  // The label follows the repeats, so its index is 4 and not 2, its place in the file.
  EXPECT_EQ(star->frameIndexByLabel("on"), 4);
  std::vector<std::string> ends;
  // Records the sequence of every "sprite" event; the single entry expected later also shows that
  // starting the sequence sends none.
  star->addEventListener("sprite", [&](const Event& e) { ends.push_back(e.sequence); });
  star->stopAtLastFrame = true;
  // Playing jumps to frame 1 at once: the picture, the visible glow and its scale of 0.5 are
  // checked before any engine step.
  star->play("shine");
  EXPECT_EQ(star->texture(), "star_on.png");
  EXPECT_TRUE(star->child<Sprite>("glow")->visible());
  EXPECT_EQ(star->child<Sprite>("glow")->scaleX(), 0.5);
  // "shine" covers frames 1 to 4, so four steps take it through to its end, and it then rests on
  // frame 4 instead of starting again.
  frames(4);
  EXPECT_EQ(ends, (std::vector<std::string>{"shine"}));
  EXPECT_EQ(star->currentFrame(), 4);
}

TEST_F(LayoutLoading, MissingNamesAreReportedAndSurvived) {
  // A case makes one wrong request and gives the console line it must cause.
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* line;
  };
  // Built outside the loop, before any capture begins, and shared by the cases that hold it by
  // reference.
  NodePtr dialog = display::newSprite("Dialog");
  // Several cases go on to use what the failed lookup returned, with setX, setVisible or play. A
  // lookup must therefore hand back a usable object after a miss, because a null pointer would
  // crash the test here.
  std::vector<Case> cases = {
      {"layout", [] { display::newSprite("NoSuchLayout")->setX(1); }, "display: no layout or clip named \"NoSuchLayout\""},
      {"child", [&] { dialog->getChildByName("main")->getChildByName("okBtn")->setVisible(false); },
       "display: no child named \"okBtn\" in Dialog/main"},
      {"image", [&] { dialog->child<Sprite>("bg")->setTexture("nothing.png"); },
       "display: no image named \"nothing.png\" in Dialog/bg"},
      {"animation", [&] { transition::action(dialog, "animation:Nope"); }, "display: no animation named \"Nope\" in Dialog"},
      {"typed", [] { display::newSpriteAs<SpriteObject>("Dialog")->play("x"); }, "display: \"Dialog\" is a node, not a clip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a line printed by an earlier one cannot satisfy this check.
    console::Capture out;
    c.run();
    EXPECT_TRUE(out.containsSubstring(c.line)) << (out.lines().empty() ? "" : out.lines().front());
    EXPECT_TRUE(out.contains("stack traceback:"));
  }
}

TEST_F(LayoutLoading, NamesThatTryToLeaveTheAssetFolderAreRefused) {
  // Lands one folder above the asset root, which is just where "../../secret" leads from layouts/.
  // If a name got through, the child "leak" would appear in the node.
  files.write("../secret.json", R"({"children": [{"name": "leak"}]})");
  // Makes "link/secret" a name without any dots that still ends outside the root, so looking for
  // ".." in the text is not enough and the resolved path has to be checked.
  std::filesystem::create_directory_symlink(files.outside(), files.root() / "layouts" / "link");

  for (const char* name : {"../../secret", "/etc/passwd", "link/../../secret", "link/secret"}) {
    SCOPED_TRACE(name);
    console::Capture out;
    // A refused name still gives a node, one without the outside file's children.
    NodePtr node = display::newSprite(name);
    EXPECT_EQ(node->findChild("leak"), nullptr);
    EXPECT_TRUE(out.containsSubstring("assets: refused \"") && out.containsSubstring(name))
        << (out.lines().empty() ? "" : out.lines().front());
  }

  // The two refused paths print one line each and the picture that is found prints none, which
  // makes the two lines expected at the end.
  console::Capture out;
  EXPECT_EQ(assets::find("images/../../secret.json"), std::nullopt);
  EXPECT_EQ(assets::find("/etc/hostname"), std::nullopt);
  EXPECT_TRUE(assets::find("images/panel.png").has_value());
  EXPECT_EQ(out.lines().size(), 2u);
}

// The two-argument newSprite treats its kinds differently: a layout fills the given node and
// returns that same node, while a clip becomes a new child of it.
TEST_F(LayoutLoading, NewSpriteIntoAParentAndNamedAnimations) {
  auto panel = Sprite::create("panel.png");
  NodePtr same = display::newSprite(panel, "Dialog");
  EXPECT_EQ(same, panel);
  EXPECT_NE(panel->findChild("main/closeBtn"), nullptr);  // the layout's children are the panel's
  EXPECT_EQ(panel->contentSize(), (Size{400, 300}));      // the panel keeps its own size

  NodePtr clip = display::newSprite(panel, "Star");
  EXPECT_EQ(clip->parent(), panel.get());
  EXPECT_EQ(clip->kind(), NodeKind::Clip);

  auto close = panel->findChild("main/closeBtn");
  // Starting from 0 makes the growth visible, and the final scale of 1 can then have come only
  // from the animation.
  close->setScale(0);
  bool finished = false;
  transition::action(close, "animation:OnButton", [&] { finished = true; });
  // Three steps are 0.1 s, the end of the first tween, at scale 1.2. Two more leave the second
  // unfinished at 5/30 s, and the sixth completes 0.2 s, when the callback runs and the scale is
  // 1.
  frames(3);
  EXPECT_NEAR(close->scaleX(), 1.2, 1e-9);
  frames(2);
  EXPECT_FALSE(finished);
  frames(1);
  EXPECT_TRUE(finished);
  EXPECT_EQ(close->scaleX(), 1);

  transition::action(close, "animation:idle");
  // Six steps are the 0.2 s of the first half of the loop, down to alpha 0.5.
  frames(6);
  EXPECT_NEAR(close->alpha(), 0.5, 1e-9);
  // Sixty steps are 2 s, five full rounds of 0.4 s. One action is still running, so the loop goes
  // on and the finished OnButton has been removed.
  frames(60);
  EXPECT_EQ(close->runningActions(), 1u);  // loops for good
}

TEST_F(LayoutLoading, BadFilesAreReportedNotFatal) {
  files.write("layouts/Broken.json", "{ not json");
  // An unknown kind costs the child its kind but not its place: a node named "a" is still made,
  // and the bad "x" is reported as well.
  files.write("layouts/Odd.json", R"({"children": [{"name": "a", "kind": "spinner", "x": "left"}]})");
  files.write("layouts/Loop.json", R"({"children": [{"name": "again", "kind": "layout", "layout": "Loop"}]})");
  console::Capture out;
  // A file that cannot be parsed gives an empty node, so the caller can go on.
  EXPECT_EQ(display::newSprite("Broken")->childCount(), 0u);
  EXPECT_TRUE(out.containsSubstring("layouts/Broken.json is not a valid layout"));
  EXPECT_NE(display::newSprite("Odd")->findChild("a"), nullptr);
  EXPECT_TRUE(out.containsSubstring("unknown kind \"spinner\""));
  EXPECT_TRUE(out.containsSubstring("\"x\" should be a number"));
  // The result is not needed: the call has to return and the include has to be named.
  display::newSprite("Loop");
  EXPECT_TRUE(out.containsSubstring("the layout \"Loop\" includes itself"));
}

// Counts the console lines that contain the text.
std::size_t linesWith(const console::Capture& out, std::string_view text) {
  std::size_t n = 0;
  // Adds 1 for each line that has the text, however often the text occurs within that line.
  for (const auto& line : out.lines()) n += line.find(text) != std::string::npos;
  return n;
}

// Counts the node itself and everything below it, so a lone node gives 1.
std::size_t nodesIn(const Node& node) {
  std::size_t n = 1;
  for (const auto& child : node.children()) n += nodesIn(*child);
  return n;
}

// Includes that would never end or that multiply: a layout or a clip that includes itself
// (directly, in a circle, or several times over; the last once took minutes to build),
// files that include the next one ten times each, and a chain of distinct files deeper
// than any screen. Each is cut short with one line, and what was built stays small.
TEST_F(LayoutLoading, IncludesThatNeverEndOrMultiplyAreCutShort) {
  // Makes a file with the given number of children, i0, i1 and so on, that all include the same
  // name. The kind doubles as the key: for "layout", "Self" and 1 the child is {"name": "i0",
  // "kind": "layout", "layout": "Self"}.
  auto include = [](const std::string& kind, const std::string& name, int times) {
    std::string children;
    for (int i = 0; i < times; ++i) {
      children += std::string(i ? ", " : "") + R"({"name": "i)" + std::to_string(i) + R"(", "kind": ")" + kind +
                  R"(", ")" + kind + R"(": ")" + name + R"("})";
    }
    return R"({"children": [)" + children + "]}";
  };
  files.write("layouts/Self.json", include("layout", "Self", 1));
  files.write("layouts/Thrice.json", include("layout", "Thrice", 3));
  files.write("layouts/CircleA.json", include("layout", "CircleB", 2));
  files.write("layouts/CircleB.json", include("layout", "CircleA", 2));
  files.write("clips/SelfClip.json", include("clip", "SelfClip", 3));
  // Wide0 to Wide5 include the next file ten times each, which uncut would come to 1,111,111
  // nodes. Deep0 to Deep39 form a single chain 40 includes long, past the limit of 32.
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i), next = std::to_string(i + 1);
    if (i < 6) files.write("layouts/Wide" + n + ".json", include("layout", "Wide" + next, 10));
    files.write("layouts/Deep" + n + ".json", include("layout", "Deep" + next, 1));
  }
  // Both chains end in real files, so a cut can come only from the limits and not from a missing
  // name.
  files.write("layouts/Wide6.json", "{}");
  files.write("layouts/Deep40.json", "{}");
  struct Case {
    const char* name;
    const char* line;
    std::size_t lines;     // how many times the line is printed
    std::size_t maxNodes;  // what was built
  };
  // The counts follow from the trees. CircleA holds two CircleB, and each of those asks for
  // CircleA twice: four refusals, and 1 + 2 + 4 = 7 nodes, since a refused include leaves an empty
  // node. Thrice is refused three times and has 1 + 3 = 4 nodes.
  const Case cases[] = {
      {"Self", "Self/i0: the layout \"Self\" includes itself (layouts/Self.json > layouts/Self.json); an empty node is used",
       1, 2},
      {"Thrice", "the layout \"Thrice\" includes itself (layouts/Thrice.json > layouts/Thrice.json)", 3, 4},
      {"CircleA",
       "the layout \"CircleA\" includes itself (layouts/CircleA.json > layouts/CircleB.json > layouts/CircleA.json)", 4,
       7},
      {"SelfClip", "the clip \"SelfClip\" includes itself (clips/SelfClip.json > clips/SelfClip.json); an empty clip is used",
       3, 4},
      {"Wide0", "nodes with what it includes; the rest of the layout is left out", 1, 20000},
      {"Deep0", "layouts nest too deep (more than 32 levels)", 1, 40},
  };
  for (const Case& c : cases) {
    console::Capture out;
    NodePtr root = display::newSprite(c.name);
    ASSERT_NE(root, nullptr) << c.name;
    // The exact count matters: the node and depth limits report once for the whole build, while an
    // include of itself is reported at each place it occurs.
    EXPECT_EQ(linesWith(out, c.line), c.lines) << c.name;
    EXPECT_LE(nodesIn(*root), c.maxNodes) << c.name;
    EXPECT_GE(nodesIn(*root), 2u) << c.name;  // what came before the cut is kept
  }
}

TEST_F(LayoutLoading, AnUnknownPropertyOrAWrongTypeIsOneLineAndTheRestLoads) {
  // "opacity" appears on both a label and a layer: the label does not know it and reports it, the
  // layer takes it. The anchor has three numbers where two are wanted, which counts as a wrong
  // type.
  files.write("layouts/Odd.json", R"({"children": [
    {"name": "a", "kind": "label", "colour": [1, 2, 3], "x": "left", "y": 7, "opacity": 100, "text": "hi"},
    {"name": "b", "kind": "sprite", "image": "close.png", "visible": "yes", "anchor": [0, 0, 0]},
    {"name": "c", "kind": "layer", "opacity": 80}
  ]})");
  console::Capture out;
  NodePtr root = display::newSprite("Odd");
  auto a = std::dynamic_pointer_cast<Label>(root->findChild("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "hi");
  EXPECT_DOUBLE_EQ(a->y(), 7);
  NodePtr b = root->findChild("b");
  ASSERT_NE(b, nullptr);
  // The unusable "yes" is dropped and the node keeps its default, which is visible.
  EXPECT_TRUE(b->visible());
  auto c = std::dynamic_pointer_cast<ColorLayer>(root->findChild("c"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->opacity(), 80);
  // One line each, naming the file, the node's path and the key.
  for (const char* line : {"layouts/Odd.json: Odd/a: unknown property \"colour\"",
                           "layouts/Odd.json: Odd/a: \"x\" should be a number",
                           "layouts/Odd.json: Odd/a: unknown property \"opacity\"",
                           "layouts/Odd.json: Odd/b: \"visible\" should be true or false",
                           "layouts/Odd.json: Odd/b: \"anchor\" should be [number, number]"}) {
    EXPECT_EQ(linesWith(out, line), 1u) << line;
  }
  // Together with the five lines checked above this shows that nothing else was reported, neither
  // for the valid keys nor for "c".
  EXPECT_EQ(out.lines().size(), 5u);
}

// A file is read once, but every build reports its faults again, under the path of that
// build, and makes nodes of its own: a layout used in two places names each place.
TEST_F(LayoutLoading, EachBuildReportsTheFileFaultsUnderItsOwnPathAndMakesFreshNodes) {
  // Two faults in one node: a wrong type for "x" and a "z" beyond its range.
  files.write("layouts/Part.json", R"({"children": [{"name": "a", "kind": "label", "x": "left", "z": 1e10}]})");
  files.write("layouts/Two.json", R"({"children": [
    {"name": "left", "kind": "layout", "layout": "Part"},
    {"name": "right", "kind": "layout", "layout": "Part"}]})");
  console::Capture out;
  NodePtr first = display::newSprite("Two");
  NodePtr second = display::newSprite("Two");
  for (const char* line : {"layouts/Part.json: Two/left/a: \"x\" should be a number",
                           "layouts/Part.json: Two/right/a: \"x\" should be a number",
                           "layouts/Part.json: Two/left/a: \"z\" is 10000000000, outside"}) {
    // Once for each of the two builds, although the file was already known at the second.
    EXPECT_EQ(linesWith(out, line), 2u) << line;
  }
  // Two faults, in two places, over two builds: 2 x 2 x 2 = 8 lines.
  EXPECT_EQ(out.lines().size(), 8u);
  NodePtr a1 = first->findChild("left/a"), a2 = second->findChild("left/a");
  ASSERT_NE(a1, nullptr);
  ASSERT_NE(a2, nullptr);
  EXPECT_NE(a1, a2);
  // The value out of range is replaced by the nearest limit, not dropped like the one of a wrong
  // type.
  EXPECT_EQ(a1->zOrder(), 1000000);
  EXPECT_EQ(a1->origin(), "Two/left/a");
  // Moving the first build's node must not show in the second, which would happen if builds shared
  // the nodes of the parsed file.
  a1->setX(5);
  EXPECT_EQ(a2->x(), 0) << "the builds share nothing";
}

// Numbers out of their range are brought into it with a line naming the file, the node
// and the value: left as they stand they overflow conversions to whole numbers, keep a
// clip stepping for ever or fill the memory.
TEST_F(LayoutLoading, NumbersOutOfRangeAreReportedAndBounded) {
  std::string manyFrames;
  // 400 entries repeated 10000 times ask for 4,000,000 frames from a short file, so the limit has
  // to count the repeats and not the entries.
  for (int i = 0; i < 400; ++i) manyFrames += std::string(i ? "," : "") + R"({"repeat": 10000, "set": {"s": {"x": 1}}})";
  struct Case {
    // Null marks the case built from manyFrames, whose text is too long for the table; the loop
    // below puts it together.
    const char* entry;  // the child "n" of a layout
    const char* line;
    std::function<void(Node&)> check;
  };
  // Each case pairs the reported line with the value really stored. The lowest tag is written as
  // -2147483647 - 1 because 2147483648 does not fit an int, so a minus sign in front of it would
  // not give an int constant.
  const Case cases[] = {
      {R"({"name": "n", "z": 1e10})", "\"z\" is 10000000000, outside -1000000..1000000; 1000000 is used",
       [](Node& n) { EXPECT_EQ(n.zOrder(), 1000000); }},
      {R"({"name": "n", "tag": -1e10})", "\"tag\" is -10000000000, outside",
       [](Node& n) { EXPECT_EQ(n.tag(), -2147483647 - 1); }},
      {R"({"name": "n", "kind": "layer", "opacity": 1e10})", "\"opacity\" is 10000000000, outside 0..255",
       [](Node& n) { EXPECT_EQ(dynamic_cast<ColorLayer&>(n).opacity(), 255); }},
      {R"({"name": "n", "color": [1e10, 0, -4]})", "\"color\" is 10000000000, outside 0..255",
       [](Node& n) { EXPECT_EQ(n.color(), (Color3{255, 0, 0})); }},
      {R"({"name": "n", "kind": "scrollview", "size": [10, 10], "x": 4e12})", "\"x\" is 4000000000000, outside",
       [](Node& n) { EXPECT_DOUBLE_EQ(n.x(), 1e6); }},
      {R"({"name": "n", "animations": {"a": {"times": 1e10, "steps": [{"time": 1, "frame": 1e10}]}}})",
       "\"times\" is 10000000000, outside 0..1000000",
       [](Node& n) {
         // Reads the stored animation instead of running it: the repeat count and the first target
         // of the first step, here "frame", are bounded when the file is loaded.
         const Animation& a = n.animations()->byName.at("a");
         EXPECT_EQ(a.times, 1000000);
         EXPECT_DOUBLE_EQ(a.steps.at(0).to.at(0).second, 1e6);
       }},
      {R"({"name": "n", "kind": "clip", "fps": 1e12, "frames": [{}, {}]})", "\"fps\" is 1000000000000, outside 1..1000",
       [](Node& n) { EXPECT_DOUBLE_EQ(dynamic_cast<SpriteObject&>(n).clipData()->fps, 1000); }},
      {nullptr, "the clip has more than 10000 frames (repeats counted); 10000 are kept",
       [](Node& n) { EXPECT_EQ(dynamic_cast<SpriteObject&>(n).totalFrames(), 10000); }},
      {R"({"name": "n", "kind": "clip", "frames": [{}, {}], "sequences": {"s": [0, 4294967297]}})",
       "frame 4294967297 is outside the clip's frames 0..1", [](Node& n) {
         // 4294967297 is 2^32 + 1, which cut down to 32 bits would turn into frame 1, a valid one.
         // The line shows that the check sees the full number, and the clip still plays
         // afterwards.
         auto& clip = dynamic_cast<SpriteObject&>(n);
         clip.play("s");
         EXPECT_TRUE(clip.isPlaying());
       }},
  };
  int serial = 0;
  for (const Case& c : cases) {
    const std::string entry = c.entry ? c.entry
                                      : R"({"name": "n", "kind": "clip", "children": [{"name": "s"}], "frames": [)" +
                                            manyFrames + "]}";
    // A new name for each case, since a file is read once and a reused name could give the
    // previous case's content.
    const std::string name = "Range" + std::to_string(++serial);
    files.write("layouts/" + name + ".json", R"({"children": [)" + entry + "]}");
    console::Capture out;
    // The root is released at the end of this statement; the returned pointer keeps the child
    // alive for the checks.
    NodePtr n = display::newSprite(name)->findChild("n");
    ASSERT_NE(n, nullptr) << entry;
    // The line names the file and the node ("Range6/n animation a: ...") and the value.
    const std::string where = "layouts/" + name + ".json: " + name + "/n";
    // Position 9 is right after the "display: " that starts the line, so the file and node must
    // come first and the message later in the same line, exactly once.
    EXPECT_EQ(std::count_if(out.lines().begin(), out.lines().end(),
                            [&](const std::string& l) { return l.find(where) == 9 && l.find(c.line) != l.npos; }),
              1)
        << c.line;
    c.check(*n);
  }
}

// A clip far faster than the logic rate, however it was made, steps a bounded number of
// frames per update; a tween driving "frame" anywhere lands inside the clip.
TEST(ClipSpeed, AClipOfAnyRateAndAnyFrameValueStaysBounded) {
  // The clip data is made by hand and never passes the loader, which would have brought the rate
  // down to 1000, so the clip itself has to bound its work.
  auto data = std::make_shared<ClipData>();
  // At 1/30 s per update this rate asks for about 3.3e15 frames each time; stepping through them
  // one by one would never finish.
  data->fps = 1e17;
  data->frames.resize(3);
  auto clip = std::make_shared<SpriteObject>();
  clip->setClipData(data);
  clip->play();
  for (int i = 0; i < 3; ++i) clip->update(1.0 / 30);
  EXPECT_TRUE(clip->isPlaying());
  // Far above, far below, not a number, and between two frames: converting the first three to a
  // whole number directly would be undefined in C++ for an int. With three frames the result must
  // lie in 0 to 2.
  for (double v : {1e10, -1e10, std::nan(""), 1.5}) {
    clip->setProperty("frame", v);
    EXPECT_GE(clip->currentFrame(), 0) << v;
    EXPECT_LE(clip->currentFrame(), 2) << v;
  }
}

TEST(AssetRoot, DefaultsToTheFolderBesideTheExecutable) {
  // Linux offers the running program's path through this link, so the expected folder does not
  // depend on the directory the test is started from.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(assets::defaultRoot(), exe.parent_path() / "assets");
}

}  // namespace
}  // namespace bw

#pragma once
// A clip (SpriteObject): an image sprite with numbered frames (from 0), frame labels and
// named sequences (runs of frames). Each frame may change the clip's own image and the
// image, position, scale, alpha and visibility of its named children (its slots).
//
// play(sequence) runs the sequence one frame per 1/fps seconds of frame time. At its end
// the clip sends the event "sprite" (with the sequence's name) and then: with
// destroyWhileFinished it removes itself from its parent; with stopAtLastFrame it stays on
// the last frame; otherwise the sequence starts again. A clip's tint cascades to its
// children, so the slots take the clip's colour. A sequence of one frame that loops with
// no "sprite" listener is shown and not stepped: nothing of it would change.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/sprite.h"

namespace bw {

// What one frame sets on a child (or on the clip itself); absent fields are left alone.
struct SlotState {
  std::optional<std::string> image;
  std::optional<double> x, y, alpha, scaleX, scaleY;
  std::optional<bool> visible;
};

struct ClipFrame {
  std::string label;
  std::optional<std::string> image;  // the clip's own image
  std::vector<std::pair<std::string, SlotState>> slots;
};

struct ClipSequence {
  int from = 0;
  int to = 0;  // inclusive
};

struct ClipData {
  std::string name;
  double fps = 30;
  std::vector<ClipFrame> frames;
  std::map<std::string, ClipSequence, std::less<>> sequences;
};

class SpriteObject : public Sprite {
 public:
  SpriteObject();
  NodeKind kind() const override { return NodeKind::Clip; }

  void setClipData(std::shared_ptr<const ClipData> data);
  const std::shared_ptr<const ClipData>& clipData() const { return data_; }

  // Plays a sequence from its first frame; without a name, the current sequence (or, with
  // none chosen, every frame of the clip).
  void play(std::string_view sequence = {});
  void stop();
  // Chooses the sequence and shows its first frame without playing.
  void setSequence(std::string_view sequence);
  const std::string& currentSequence() const { return sequence_; }
  // Shows a frame (clamped to the clip); does not change whether the clip plays.
  void setFrame(int frame);
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  // Plays from the frame to the end of the running range (the current sequence when the
  // frame lies in it, else the rest of the clip), and from there on loops over that range.
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  // The frame with the label, or -1 (reported) when there is none.
  int frameIndexByLabel(std::string_view label) const;
  // Replaces a slot's image for good: frames no longer change it.
  void setSprite(std::string_view slot, std::string_view image);

  int currentFrame() const { return frame_; }
  int totalFrames() const;
  bool isPlaying() const { return playing_; }

  // Frames one update may step at most, however fast the clip.
  static constexpr int kMaxStepsPerUpdate = 1000;

  bool stopAtLastFrame = false;
  bool destroyWhileFinished = false;

  bool update(double elapsed) override;
  std::int64_t quietSteps(double elapsed) const override;
  std::optional<double> getProperty(std::string_view name) const override;
  bool setProperty(std::string_view name, double value) override;  // "frame" is floored

 private:
  void showFrame(int frame);
  bool chooseSequence(std::string_view name);  // false (reported) when there is none
  void applySlot(Node& node, const SlotState& s, std::string_view slotName);
  void finishPass();
  // Playing a sequence of one frame over and over with no one listening for its end: a
  // pass changes nothing, so the clip is not stepped (it still counts as playing).
  bool stillLoop() const;

  std::shared_ptr<const ClipData> data_;
  std::string sequence_;
  int frame_ = 0;
  int rangeFrom_ = 0;
  int rangeTo_ = 0;
  bool playing_ = false;
  double accumulator_ = 0;
  unsigned generation_ = 0;  // moves on every play, stop or jump
  std::map<std::string, std::string, std::less<>> slotOverrides_;
};

using SpriteObjectPtr = std::shared_ptr<SpriteObject>;

}  // namespace bw

/*
 * Turns clip data into a running animation. play(), setSequence() and gotoAndPlay() settle an
 * inclusive frame range, and showFrame() applies one frame's settings to the clip and its named
 * children. update() adds up elapsed time and steps through the range; at its end finishPass()
 * sends the event and decides what follows. Calls that play, stop, jump or replace the data raise
 * generation_, which tells finishPass() that a listener took control.
 */
#include "display/sprite_object.h"

#include <algorithm>
#include <cmath>

#include "display/diagnostics.h"
#include "display/scene_revision.h"

namespace bw {

SpriteObject::SpriteObject() { setCascadeColorEnabled(true); }

// Playback starts afresh, but slotOverrides_ is kept, so images chosen with setSprite() outlast a
// change of data.
void SpriteObject::setClipData(std::shared_ptr<const ClipData> data) {
  ++generation_;
  data_ = std::move(data);
  playing_ = false;
  sequence_.clear();
  rangeFrom_ = 0;
  rangeTo_ = std::max(0, totalFrames() - 1);
  if (totalFrames() > 0) showFrame(0);
}

int SpriteObject::totalFrames() const { return data_ ? static_cast<int>(data_->frames.size()) : 0; }

bool SpriteObject::chooseSequence(std::string_view name) {
  const ClipSequence* found = nullptr;
  if (data_) {
    if (auto it = data_->sequences.find(name); it != data_->sequences.end()) found = &it->second;
  }
  if (!found) {
    display::reportMissing("sequence", name, data_ ? data_->name : origin());
    return false;
  }
  sequence_ = std::string(name);
  rangeFrom_ = found->from;
  rangeTo_ = found->to;
  return true;
}

void SpriteObject::play(std::string_view sequence) {
  ++generation_;
  if (!sequence.empty()) {
    if (!chooseSequence(sequence)) return;
  } else if (sequence_.empty()) {
    // An earlier gotoAndPlay() may have left a narrower range behind.
    rangeFrom_ = 0;
    rangeTo_ = std::max(0, totalFrames() - 1);
  }
  if (totalFrames() == 0) return;
  // Sequence bounds come straight from the data. In a clip of 10 frames, 8 to 12 becomes 8 to 9,
  // and an end before the start becomes a single frame.
  rangeFrom_ = std::clamp(rangeFrom_, 0, totalFrames() - 1);
  rangeTo_ = std::clamp(rangeTo_, rangeFrom_, totalFrames() - 1);
  accumulator_ = 0;
  showFrame(rangeFrom_);
  playing_ = true;
  scheduleUpdate();
}

void SpriteObject::stop() {
  ++generation_;
  playing_ = false;
}

void SpriteObject::setSequence(std::string_view sequence) {
  ++generation_;
  if (!chooseSequence(sequence)) return;
  playing_ = false;
  showFrame(rangeFrom_);
}

// generation_ stays as it is, so a frame set by a "sprite" listener does not count as a restart
// and a looping clip still returns to its first frame.
void SpriteObject::setFrame(int frame) {
  if (totalFrames() == 0) return;
  showFrame(std::clamp(frame, 0, totalFrames() - 1));
}

void SpriteObject::gotoAndStop(int frame) {
  ++generation_;
  playing_ = false;
  setFrame(frame);
}

void SpriteObject::gotoAndStop(std::string_view label) {
  int frame = frameIndexByLabel(label);
  if (frame >= 0) gotoAndStop(frame);
}

void SpriteObject::gotoAndPlay(int frame) {
  ++generation_;
  if (totalFrames() == 0) return;
  frame = std::clamp(frame, 0, totalFrames() - 1);
  // Keep the current sequence when the frame lies in it; otherwise run to the clip's end.
  if (sequence_.empty() || frame < rangeFrom_ || frame > rangeTo_) {
    sequence_.clear();
    rangeTo_ = totalFrames() - 1;
  }
  // Inside a sequence of 5 to 10, a jump to 7 loops over 7 to 10. In a clip of 20 frames, a jump
  // to 12 drops that sequence and loops over 12 to 19.
  rangeFrom_ = frame;
  accumulator_ = 0;
  showFrame(frame);
  playing_ = true;
  scheduleUpdate();
}

void SpriteObject::gotoAndPlay(std::string_view label) {
  int frame = frameIndexByLabel(label);
  if (frame >= 0) gotoAndPlay(frame);
}

int SpriteObject::frameIndexByLabel(std::string_view label) const {
  if (data_) {
    for (std::size_t i = 0; i < data_->frames.size(); ++i) {
      // Where frames share a label, the first one wins.
      if (data_->frames[i].label == label) return static_cast<int>(i);
    }
  }
  display::reportMissing("frame label", label, data_ ? data_->name : origin());
  return -1;
}

void SpriteObject::setSprite(std::string_view slot, std::string_view image) {
  NodePtr node = findChild(slot);
  auto sprite = std::dynamic_pointer_cast<Sprite>(node);
  if (!sprite) {
    display::reportMissing("sprite slot", slot, data_ ? data_->name : origin());
    return;
  }
  slotOverrides_[std::string(slot)] = std::string(image);
  sprite->setTexture(image);
}

void SpriteObject::applySlot(Node& node, const SlotState& s, std::string_view slotName) {
  if (s.image) {
    auto override = slotOverrides_.find(slotName);
    // An override blocks only the image; position, scale, alpha and visibility below still follow
    // the frames.
    if (override == slotOverrides_.end()) {
      if (auto* sprite = dynamic_cast<Sprite*>(&node)) sprite->setTexture(*s.image);
    }
  }
  if (s.x) node.setX(*s.x);
  if (s.y) node.setY(*s.y);
  if (s.alpha) node.setAlpha(*s.alpha);
  if (s.scaleX) node.setScaleX(*s.scaleX);
  if (s.scaleY) node.setScaleY(*s.scaleY);
  if (s.visible) node.setVisible(*s.visible);
}

void SpriteObject::showFrame(int frame) {
  if (frame_ != frame) display::markChanged();
  frame_ = frame;
  if (!data_ || frame < 0 || frame >= totalFrames()) return;
  const ClipFrame& f = data_->frames[static_cast<std::size_t>(frame)];
  // Setting the same image again would clear a texture rectangle, so an unchanged name is skipped.
  if (f.image && *f.image != texture()) setTexture(*f.image);
  // Only this frame's own settings are applied: a jump does not replay the frames in between, and
  // slots without a matching child are passed over.
  for (const auto& [slot, state] : f.slots) {
    if (NodePtr node = findChild(slot)) applySlot(*node, state, slot);
  }
}

void SpriteObject::finishPass() {
  // The event goes first: its listener may play another sequence, which then stands.
  const unsigned generation = generation_;
  Event e;
  e.name = "sprite";
  e.sequence = sequence_;
  auto keep = shared_from_this();  // the listener may release the clip
  dispatchEvent(e);
  const bool restarted = generation != generation_;
  // Both flags are read after the event, so a listener can still change them for this pass.
  if (destroyWhileFinished) {
    playing_ = false;
    removeFromParent();
    return;
  }
  if (restarted || !playing_) return;
  if (stopAtLastFrame) {
    playing_ = false;
    return;
  }
  showFrame(rangeFrom_);
}

bool SpriteObject::stillLoop() const {
  return playing_ && rangeFrom_ == rangeTo_ && !stopAtLastFrame && !destroyWhileFinished && !hasEventListener("sprite");
}

std::int64_t SpriteObject::quietSteps(double elapsed) const {
  const std::int64_t actions = Node::quietSteps(elapsed);
  if (!playing_ || !data_ || stillLoop()) return actions;
  if (!(elapsed > 0)) return 0;
  // The same sums as update() makes, until the accumulator reaches a frame's time.
  const double fps = data_->fps > 0 && std::isfinite(data_->fps) ? data_->fps : 30;
  const double frameTime = 1.0 / fps;
  // Bounds the loop when the elapsed time is tiny beside a frame's time; a lower count only means
  // the clip is stepped sooner.
  constexpr std::int64_t kCap = 1 << 20;
  double accumulator = accumulator_;
  std::int64_t steps = 0;
  while (steps < std::min(actions, kCap)) {
    accumulator += elapsed;
    // At 10 fps and steps of 1/30 s, the third sum reaches 0.1, so two steps are quiet. The small
    // tolerance absorbs rounding in the sums and must match the one in update(), or a frame change
    // could fall inside the promised quiet time.
    if (accumulator + 1e-7 >= frameTime) break;
    ++steps;
  }
  return steps;
}

bool SpriteObject::update(double elapsed) {
  const bool actions = Node::update(elapsed);
  if (stillLoop()) {
    // Time spent on a still loop must not pile up, or frames would rush by once the clip needs
    // stepping again.
    accumulator_ = 0;
    return actions;
  }
  if (!playing_ || !data_) return actions || playing_;
  // A rate that is zero, negative or not finite gives no usable frame time, so 30 stands in;
  // quietSteps() needs the same rule.
  const double fps = data_->fps > 0 && std::isfinite(data_->fps) ? data_->fps : 30;
  const double frameTime = 1.0 / fps;
  accumulator_ += elapsed;
  // A clip far faster than the logic rate would take many steps a frame (and at a rate of
  // 1e17 the subtraction below no longer moves the sum): past kMaxStepsPerUpdate the rest
  // of the time is dropped.
  int steps = 0;
  // playing_ is tested on each turn because a listener called from finishPass() may stop the clip.
  while (playing_ && accumulator_ + 1e-7 >= frameTime) {
    if (++steps > kMaxStepsPerUpdate) {
      accumulator_ = 0;
      break;
    }
    accumulator_ -= frameTime;
    // The pass ends one step after the last frame appears, so that frame gets its full time: a
    // range of 0 to 2 sends its event on the third step. The test is >= because setFrame() can
    // move past the range.
    if (frame_ >= rangeTo_) {
      finishPass();
    } else {
      showFrame(frame_ + 1);
    }
  }
  return actions || playing_;
}

std::optional<double> SpriteObject::getProperty(std::string_view name) const {
  if (name == "frame") return frame_;
  return Sprite::getProperty(name);
}

bool SpriteObject::setProperty(std::string_view name, double value) {
  if (name == "frame") {
    // Clamped before the conversion: a tween may carry any number here.
    const double last = std::max(0, totalFrames() - 1);
    // NaN would pass through std::clamp, and its conversion to int is undefined, so it becomes
    // frame 0. A value of 2.9 shows frame 2.
    setFrame(std::isnan(value) ? 0 : static_cast<int>(std::clamp(std::floor(value), 0.0, last)));
    return true;
  }
  return Sprite::setProperty(name, value);
}

}  // namespace bw

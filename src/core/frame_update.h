#pragma once
// The engine's global per-frame update: callbacks registered here run once per logic
// frame, in the order in which they were registered. The frame driver and every timeline
// register themselves here. Callbacks may register or remove callbacks while a frame runs:
// one added during a frame first runs on the next frame; one removed during a frame does
// not run again, even later in that same frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace bw {

class FrameUpdate {
 public:
  using Callback = std::function<void(double elapsed)>;
  using Id = std::uint64_t;

  Id add(Callback callback);
  void remove(Id id);          // unknown ids are ignored
  bool contains(Id id) const;  // registered and not removed
  void step(double elapsed);   // runs one frame
  std::size_t size() const;    // registered callbacks
  std::uint64_t frames() const { return frames_; }
  void reset();                // drops every callback (tests, shutdown)

 private:
  struct Entry {
    Id id;
    Callback callback;
    bool removed = false;
  };
  std::vector<Entry> entries_;
  Id nextId_ = 1;
  std::uint64_t frames_ = 0;
  bool stepping_ = false;
};

// The one engine update of the process.
FrameUpdate& engineUpdate();

}  // namespace bw

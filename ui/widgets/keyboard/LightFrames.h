#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LumoUI {

// The frames of a live light effect as the keyboard view shows them: one byte per key and frame
// (the key's brightness), frames one after another. Only whole frames count: data shorter than
// one frame for the current keys is no data at all, and every read is checked against the bytes
// actually held, so a change of keys can never make the view read past them.
class LightFrames {
 public:
  // Brightness of a key when there is no data.
  static constexpr uint8_t kFullBrightness = 255;
  // Ticks of the animation timer per frame for speeds 0 to 3; any other speed takes one.
  static int TicksPerFrameFor(int speed);

  // Keeps a copy of `data` for `key_count` keys and starts again at frame 0. A length of 0 or
  // less, or fewer bytes than one frame, leaves no data.
  void Set(const unsigned char* data, int length, int key_count);
  void Clear();
  // The keys changed: frames are cut again for the new count, and data that no longer holds one
  // whole frame is dropped.
  void Refit(int key_count);

  bool HasData() const { return frame_count_ > 0; }
  int FrameCount() const { return frame_count_; }
  int CurrentFrame() const { return frame_; }
  // The key's byte in the current frame; full brightness without data or for a key outside it.
  uint8_t KeyAlpha(int key_index) const;

  void SetTicksPerFrame(int ticks) { ticks_per_frame_ = ticks > 0 ? ticks : 1; }
  int TicksPerFrame() const { return ticks_per_frame_; }
  // One tick of the animation timer; true when the next frame is due to be shown.
  bool Tick();

 private:
  std::vector<uint8_t> bytes_;
  int key_count_ = 0;
  int frame_count_ = 0;
  int frame_ = 0;
  int ticks_ = 0;
  int ticks_per_frame_ = 1;
};

}  // namespace LumoUI

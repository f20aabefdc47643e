/*
 * Keeps a copy of per-key brightness bytes cut into frames of key_count bytes each and steps
 * through them on timer ticks. Set and Refit fix the frame size, KeyAlpha reads the current frame,
 * and Tick advances it.
 */
#include "ui/widgets/keyboard/LightFrames.h"

namespace LumoUI {

// Higher speeds give fewer ticks per frame: speed 0 holds a frame for 5 ticks, speed 3 for 2, and
// negative or larger speeds for 1.
int LightFrames::TicksPerFrameFor(int speed) {
  switch (speed) {
    case 0:
      return 5;
    case 1:
      return 4;
    case 2:
      return 3;
    case 3:
      return 2;
    default:
      return 1;
  }
}

void LightFrames::Set(const unsigned char* data, int length, int key_count) {
  Clear();
  if (!data || length <= 0) return;
  bytes_.assign(data, data + length);
  Refit(key_count);
}

void LightFrames::Clear() {
  bytes_.clear();
  key_count_ = 0;
  frame_count_ = 0;
  frame_ = 0;
  ticks_ = 0;
}

void LightFrames::Refit(int key_count) {
  // Integer division drops a trailing part frame: 250 bytes for 100 keys give 2 frames, and the
  // last 50 bytes are never read.
  const int frames = key_count > 0 ? static_cast<int>(bytes_.size() / key_count) : 0;
  if (frames == 0) {
    Clear();
    return;
  }
  key_count_ = key_count;
  frame_count_ = frames;
  // A refit keeps the current frame unless it now lies past the last one.
  if (frame_ >= frame_count_) frame_ = 0;
}

uint8_t LightFrames::KeyAlpha(int key_index) const {
  if (!HasData() || key_index < 0 || key_index >= key_count_) return kFullBrightness;
  // Frames follow one another, so with 100 keys, key 5 in frame 1 reads byte 105.
  const size_t at = static_cast<size_t>(frame_) * key_count_ + key_index;
  return at < bytes_.size() ? bytes_[at] : kFullBrightness;
}

bool LightFrames::Tick() {
  if (!HasData()) return false;
  // With three ticks per frame, only every third call moves on.
  if (++ticks_ < ticks_per_frame_) return false;
  ticks_ = 0;
  frame_ = (frame_ + 1) % frame_count_;
  return true;
}

}  // namespace LumoUI

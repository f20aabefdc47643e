#pragma once

#include <cstdint>

namespace platform {

// The chord that takes the keyboard back from the program whatever state it is in: hold Esc, then
// press Backspace and then Enter. Any other key pressed meanwhile, or letting go of Esc, starts
// over. Fed with every key event of the grabbed keyboard (Linux key codes, value 0 up, 1 down,
// 2 repeat).
class PanicChord {
 public:
  // True on the event that completes the chord.
  bool Feed(uint16_t code, int32_t value);

 private:
  bool escape_down_ = false;
  int step_ = 0;  // 0 waiting for Backspace, 1 waiting for Enter
};

}  // namespace platform

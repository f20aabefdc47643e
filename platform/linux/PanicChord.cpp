/*
 * Tracks the chord as a two-step state machine: holding Esc arms it, Backspace advances it, and
 * Enter completes it.
 */
#include "platform/linux/PanicChord.h"

#include <linux/input-event-codes.h>

namespace platform {

bool PanicChord::Feed(uint16_t code, int32_t value) {
  if (value == 2) return false;  // repeats change nothing
  const bool down = value == 1;
  if (code == KEY_ESC) {
    escape_down_ = down;
    step_ = 0;
    return false;
  }
  if (!down) return false;
  if (!escape_down_) return false;
  if (step_ == 0 && code == KEY_BACKSPACE) {
    step_ = 1;
    return false;
  }
  if (step_ == 1 && (code == KEY_ENTER || code == KEY_KPENTER)) {
    step_ = 0;
    return true;
  }
  // Any other key, or Enter before Backspace, restarts the sequence.
  step_ = 0;
  return false;
}

}  // namespace platform

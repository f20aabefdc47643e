#pragma once

#include "platform/KeyHook.h"

namespace platform {

// Turns the Linux key events of the recording hook's back ends into hook events: the PC
// keyboard's codes, and whether Alt is down without Ctrl (a "system" key). Used on one thread.
class KeyHookTranslator {
 public:
  // Forgets the modifiers: for a new recording.
  void Reset() { alt_down_ = ctrl_down_ = false; }
  // False for a key a PC keyboard does not have: the hook leaves it to the desktop.
  bool Translate(int linux_key, bool pressed, bool num_lock, KeyHookEvent& event);

 private:
  bool alt_down_ = false;
  bool ctrl_down_ = false;
};

}  // namespace platform

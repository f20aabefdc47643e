#pragma once

#include <cstdint>

// One key going down or up in a macro or shortcut, followed by a pause.
struct KeyEvent {
  uint8_t usage = 0;  // HID usage
  bool up = false;
  int delay_ms = 0;  // the wait after this event

  bool operator==(const KeyEvent&) const = default;
};

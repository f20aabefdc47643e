#pragma once

#include <vector>

#include "app/store/StoreRecords.h"

// What pressing an assigned key does, as the virtual device carries it out.
struct AssignmentAction {
  enum class Type {
    None,           // the key is swallowed
    KeyboardUsage,  // value: HID keyboard usage, held while the key is held
    ConsumerUsage,  // value: HID consumer usage, held while the key is held
    MouseButton,    // value: button number 1, 2, 3, 7 or 8, held while the key is held
    Shortcut,       // keys: pressed in order, released in reverse, once per press
    Macro,          // value: macro_id, queued for playback
  };

  Type type = Type::None;
  int value = 0;
  std::vector<int> keys;

  bool operator==(const AssignmentAction&) const = default;
};

// The action of an assignment. Values outside their tables (a code that is no key, a button or a
// shortcut number nobody defined, as imported files may hold) give no action.
AssignmentAction ActionOf(const KeyAssignment& assignment);

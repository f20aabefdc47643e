#pragma once

#include <string>
#include <vector>

#include "app/device/CommandFamily.h"
#include "app/keys/KeyEvent.h"
#include "app/keys/KeyMemoryImage.h"

class KeyLayout;

// One key as the keyboard's memory assigns it, read back from its bytes.
struct StoredKey {
  enum class Action { Disabled, Key, Macro };

  int key_code = 0;
  Action action = Action::Key;
  int code = 0;  // Key: the code it types (family B: the remap value)
  int slot = 0;  // Macro: the macro slot; family B remaps: the remap slot
  int loops = 0;
  std::vector<KeyEvent> events;  // delays as the keyboard reads them

  bool operator==(const StoredKey&) const = default;
};

const char* ActionName(StoredKey::Action action);

// The keys a memory image assigns, by key code. Family A finds each key of `layout` at its key
// map position; a macro entry whose slot holds no upload is a macro without events.
std::vector<StoredKey> DecodeKeyMemory(CommandFamily family, const KeyMemoryImage& image,
                                       const KeyLayout& layout);

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One key event seen by the recording hook, in the terms the macro recorder works with.
struct KeyHookEvent {
  bool pressed = false;
  bool system_key = false;  // pressed together with Alt
  uint32_t virtual_key = 0;
  uint32_t scan_code = 0;
  bool extended = false;
};

// A session-wide key hook for recording macros, and the names of keys.
class KeyHook {
 public:
  virtual ~KeyHook() = default;

  // Calls `handler` for every key event until Uninstall; a handler that returns true swallows the
  // event. False when no hook can be installed.
  virtual bool Install(std::function<bool(const KeyHookEvent&)> handler) = 0;
  virtual void Uninstall() = 0;
  // What keeps the hook from seeing or holding back keys, one line per device that cannot be
  // opened ("/dev/input/event3: Permission denied"); empty when nothing is missing.
  virtual std::vector<std::string> AccessProblems() = 0;

  // False while the installed hook only watches: keys reach other programs whatever the handler
  // returns. That is the fallback where no keyboard event node can be opened; the program says
  // so once, since recorded keys then also type into the program under the mouse.
  virtual bool HoldsKeysBack() { return true; }

  // The display name of a key, by scan code ("Enter", "Num 7"), in the desktop's keyboard layout.
  virtual std::wstring KeyName(uint32_t scan_code, bool extended) = 0;
  // The display name of the key of a virtual-key code ("A", "Num 7", "Right Shift"); empty for a
  // code no key of a PC keyboard has.
  virtual std::wstring VirtualKeyName(uint32_t virtual_key) {
    (void)virtual_key;
    return {};
  }
};

}  // namespace platform

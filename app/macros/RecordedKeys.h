#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/KeyHook.h"
#include "platform/WindowMessages.h"

// A key event as the recording hook hands it to the main window (message 1654).
struct HookMessage {
  static constexpr uint32_t kKeyDown = 256;
  static constexpr uint32_t kKeyUp = 257;
  static constexpr uint32_t kSysKeyDown = 260;
  static constexpr uint32_t kSysKeyUp = 261;
  static constexpr uint32_t kFlagExtended = 1;
  static constexpr uint32_t kFlagUp = 128;

  uint32_t message = 0;  // one of the four above
  uint32_t virtual_key = 0;
  uint32_t scan_code = 0;
  uint32_t flags = 0;    // kFlagExtended, kFlagUp
  uint32_t time_ms = 0;  // the platform clock's tick count when the key moved (wraps)

  static HookMessage FromHookEvent(const platform::KeyHookEvent& event, uint64_t tick_ms);
  // wParam: the message, the time in the upper 32 bits; lParam: code, scan code << 16, flags << 32.
  platform::WParam WParam() const;
  platform::LParam LParam() const;
  static HookMessage Unpack(platform::WParam wparam, platform::LParam lparam);
};

// A key event as the macro records it.
struct RecordedKey {
  bool up = false;
  bool repeat = false;  // a key-down of a key already held: not recorded
  uint32_t virtual_key = 0;
  std::wstring name;
};

// Turns the hook's key events into recorded keys: keypad keys by scan code whatever the Num Lock
// state, keypad Enter as 108, generic modifiers as their left-hand codes with fixed names, media
// and browser keys (166 to 183) left out, and auto-repeated key-downs marked. The set of held
// keys is cleared when a recording starts and when it stops, so a key still down at the end of
// one recording is recorded again in the next.
class RecordedKeys {
 public:
  // `names` gives the desktop's key names; may be null.
  explicit RecordedKeys(platform::KeyHook* names) : names_(names) {}

  // Nothing for an event that is swallowed without being recorded.
  std::optional<RecordedKey> Translate(const HookMessage& event);
  void ClearHeld() { held_.clear(); }
  bool IsHeld(uint32_t virtual_key) const { return held_.count(virtual_key) != 0; }

  // Media, volume, browser and launch keys: never recorded.
  static bool IsExcluded(uint32_t virtual_key) { return virtual_key >= 166 && virtual_key <= 183; }

 private:
  std::wstring NameOf(uint32_t virtual_key, uint32_t scan_code) const;

  platform::KeyHook* names_;
  std::set<uint32_t> held_;
};

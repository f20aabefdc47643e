/*
 * Tracks Alt and Ctrl across the key stream and fills a hook event from the PC key table.
 */
#include "platform/linux/KeyHookTranslator.h"

#include <linux/input-event-codes.h>

#include "platform/linux/KeyCodeTables.h"

namespace platform {

bool KeyHookTranslator::Translate(int linux_key, bool pressed, bool num_lock, KeyHookEvent& event) {
  // The modifiers update before the lookup, so the press of Alt itself already reports a system
  // key.
  if (linux_key == KEY_LEFTALT || linux_key == KEY_RIGHTALT) alt_down_ = pressed;
  if (linux_key == KEY_LEFTCTRL || linux_key == KEY_RIGHTCTRL) ctrl_down_ = pressed;
  const PcKey key = PcKeyOfLinuxKey(linux_key, num_lock);
  if (key.virtual_key == 0) return false;
  event.pressed = pressed;
  event.system_key = alt_down_ && !ctrl_down_;
  event.virtual_key = key.virtual_key;
  event.scan_code = key.scan_code;
  event.extended = key.extended;
  return true;
}

}  // namespace platform

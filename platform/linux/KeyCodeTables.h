#pragma once

#include <cstdint>

namespace platform {

// The Linux input key code of a HID keyboard usage, and back; 0 for a code the table lacks. The
// keyboard reports and the filter table speak usages, the kernel's event nodes key codes.
int LinuxKeyOfHidUsage(int usage);
int HidUsageOfLinuxKey(int key);

// How a Linux key code is seen by the recording hook: the virtual-key code, the set-1 scan code and
// whether the scan code is an extended one. Keypad keys give their navigation codes when Num Lock
// is off, as a PC keyboard does.
struct PcKey {
  uint32_t virtual_key = 0;
  uint32_t scan_code = 0;
  bool extended = false;
};
PcKey PcKeyOfLinuxKey(int key, bool num_lock);

// The Linux key code of a PC key, by scan code or by virtual-key code (the key a code names with
// Num Lock on: 36 is Home, 103 keypad 7); 0 for a code no key has.
int LinuxKeyOfScanCode(uint32_t scan_code, bool extended);
int LinuxKeyOfVirtualKey(uint32_t virtual_key);

}  // namespace platform

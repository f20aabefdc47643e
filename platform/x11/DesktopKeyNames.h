#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// The names of keys as the desktop's keyboard layout labels them: a key that types a character
// is named by it ("A", "Ö", "-"), every other key by our own table ("Enter", "Num 7",
// "Right Shift"). The layout is read from the X server when there is one (the group its core
// keyboard has switched to), otherwise from the XKB_DEFAULT_* variables.
class DesktopKeyNames {
 public:
  // The unshifted keysym of each Linux key code; 0 where the layout has none.
  using Symbols = std::array<uint32_t, 256>;

  // Reads the layout again (the user may have switched it).
  void Reload();
  // Empty for a key neither the layout nor our table names.
  std::wstring NameOfLinuxKey(int key);

 private:
  Symbols symbols_{};
  bool loaded_ = false;
};

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// Our own name of a key by its Linux key code, for the keys a keyboard layout gives no character
// ("Enter", "Num 7", "Right Shift") and, as a US keyboard labels them, for the rest when no layout
// can be read; empty for a key we have no name for.
std::wstring OwnKeyName(int linux_key);

}  // namespace platform

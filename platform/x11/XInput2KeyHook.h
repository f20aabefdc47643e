#pragma once

#include <memory>

#include "platform/KeyHook.h"

namespace platform {

// The recording hook where no keyboard event node can be read: the raw key events of the X
// server's keyboards (XInput2), on a display connection of its own. It only watches: every key
// still reaches the desktop, whatever the handler returns. Key names are left to the hook that
// chooses the back end.
std::unique_ptr<KeyHook> MakeXInput2KeyHook();

}  // namespace platform

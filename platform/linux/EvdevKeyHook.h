#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/KeyHook.h"

namespace platform {

// The recording hook on the keyboards' event nodes: holds back what its handler swallows. Its key
// names are left to the hook that chooses the back end.
std::unique_ptr<KeyHook> MakeEvdevKeyHook();

// Whether some keyboard event node other than the program's virtual device can be read; every
// node that cannot be opened is named in `problems` ("/dev/input/event3: Permission denied").
bool EvdevKeyboardReadable(std::vector<std::string>& problems);

}  // namespace platform

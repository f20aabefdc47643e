#pragma once

#include <string>

#include "platform/FileDialogs.h"

namespace platform {

// The file chooser of the XDG desktop portal (org.freedesktop.portal.FileChooser) on the session
// bus: the desktop's own dialog, also from inside a sandbox. NoChooser when there is no session
// bus or no portal answers.
FileDialogAnswer AskPortal(const FileDialogRequest& request);

// The local path of a "file://" address, with its %XX escapes decoded; empty for any other.
std::string PathOfFileUri(const std::string& uri);

}  // namespace platform

#pragma once

#include <filesystem>

#include "platform/FileDialogs.h"

// The file the user chooses: in the desktop's own chooser where there is one, else in the
// program's own dialog (FilePathDlg). Empty when the user cancelled.
std::filesystem::path ChooseFile(const platform::FileDialogRequest& request);

#pragma once

#include <string>
#include <vector>

#include "platform/FileDialogs.h"

namespace platform {

// The file dialogs of zenity (GNOME and others) and kdialog (KDE), run as programs found on the
// PATH. NoChooser when the program is missing or cannot show a window.
FileDialogAnswer AskZenity(const FileDialogRequest& request);
FileDialogAnswer AskKdialog(const FileDialogRequest& request);

// The command lines they are given.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);
std::vector<std::string> KdialogArguments(const FileDialogRequest& request);

// Runs a program found on the PATH and reads what it prints; the answer follows its exit code:
// 0 chosen (the first line printed), 1 cancelled, anything else NoChooser.
FileDialogAnswer RunChooserProgram(const std::string& program,
                                   const std::vector<std::string>& arguments);

}  // namespace platform

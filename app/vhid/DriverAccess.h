#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Configuration.h"
#include "platform/VirtualInput.h"

// Getting access to the virtual device and the keyboard's nodes: the install script shipped next
// to the program (driver/install-keyvane-access.sh) installs the udev rule beside it
// (driver/70-keyvane.rules, which the Debian package also ships to udev) for the user at the seat,
// with lines for keyboards the rule does not name, and loads the modules. It runs as root through
// pkexec, after the user agreed.

// <program folder>/driver/install-keyvane-access.sh
std::filesystem::path InstallScript();
// pkexec from PATH; nothing when it is not installed.
std::optional<std::filesystem::path> FindPkexec();
// The script's arguments for these models: every connection mode's identity as VID:PID in hex.
std::vector<std::string> AccessScriptArguments(const std::vector<KeyboardModel>& models);
// The command a user can run by hand when the program cannot run it.
std::string ManualInstallCommand(const std::vector<KeyboardModel>& models);

// Runs the script through pkexec and waits for it. False when it could not be started or failed
// (the user refused the password, for instance).
bool RunAccessScript(const std::filesystem::path& pkexec, const std::vector<KeyboardModel>& models);

// Waits, checking every `step`, until the virtual device can be used; false when `timeout` passed
// first. The rule reaches the device nodes a little after the script ends.
bool WaitForVirtualDevice(platform::VirtualInput& device, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds step = std::chrono::milliseconds(100));

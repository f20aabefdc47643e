#pragma once

#include <string>
#include <vector>

#include "app/model/Configuration.h"
#include "platform/VirtualInput.h"
#include "platform/Windows.h"

class AssignedKeys;

enum class AssignedKeysStart {
  Running,      // assigned keys are carried out
  WithoutThem,  // access is missing and was not given: the keyboard's own key map only
  Fatal,        // the access rule was installed but the virtual device still cannot be used
};

// Exit code of the program after a fatal failure of the virtual device.
constexpr int kVirtualDeviceExitCode = 3;

// How long the virtual device is waited for after the access rule was installed.
constexpr std::chrono::seconds kVirtualDeviceWait{10};

// The offer's message: what cannot be used, one device a line, and the question.
std::wstring AccessOfferText(const std::vector<std::string>& problems);

// Starts carrying out the assignments of `profile` for the keyboard `keyboard`, when the main
// window has found it. When access is missing it says what is missing on standard output and,
// once per process and only where pkexec is installed, offers (a message box over `owner`) to run
// the install script, then waits for the device up to kVirtualDeviceWait. After an install that
// did not give the device, it shows "InstallDriver Error!" with the reason and says Fatal; the
// caller ends the program with kVirtualDeviceExitCode.
AssignedKeysStart StartAssignedKeys(AssignedKeys& keys, platform::VirtualInput& device,
                                    platform::WindowId owner,
                                    const std::vector<KeyboardModel>& models,
                                    const platform::FilterKeyboard& keyboard, int profile);

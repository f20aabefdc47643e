#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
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

// The offer's message: what cannot be used, on one line, and the question.
std::wstring AccessOfferText(const std::vector<std::string>& problems);

// How access is offered: the message box (1 for OK, as ShowMessageBox gives), where pkexec is
// (nothing: the program only says what to run), and how long the device is waited for after the
// install script ran.
struct AccessOffer {
  std::function<int(const std::wstring& title, const std::wstring& message, int type)> ask;
  std::optional<std::filesystem::path> pkexec;
  std::chrono::milliseconds device_wait = kVirtualDeviceWait;
};

// The main window's offer: message boxes over `owner`, pkexec from PATH.
AccessOffer WindowAccessOffer(platform::WindowId owner);

// Starts carrying out the assignments of `profile` for the keyboard `keyboard`, when the main
// window has found it. When access is missing it says what is missing on standard output and,
// where pkexec is installed, offers to run the install script, then waits for the device. After an
// install that did not give the device, it shows "InstallDriver Error!" with the reason and says
// Fatal; the caller ends the program with kVirtualDeviceExitCode.
AssignedKeysStart StartAssignedKeys(AssignedKeys& keys, platform::VirtualInput& device,
                                    const std::vector<KeyboardModel>& models,
                                    const platform::FilterKeyboard& keyboard, int profile,
                                    const AccessOffer& offer);

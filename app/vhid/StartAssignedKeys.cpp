/*
 * Handles the assigned keys failing to start: it decides between going without them, offering an
 * install, and ending the program. StartAssignedKeys tries AssignedKeys::Start, then collects the
 * device's access problems and prints them. Where pkexec was found and the user accepts, it runs
 * the access script, waits for the device and tries once more. Lines and DeviceNames format the
 * same problem list for the terminal and for the message box.
 */
#include "app/vhid/StartAssignedKeys.h"

#include <cstdio>
#include <string>

#include "app/shell/CUIMessageBox.h"
#include "app/shell/LanguageText.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/DriverAccess.h"
#include "platform/Text.h"

namespace {

// Texts of the access offer and of the fatal failure.
constexpr int kInstallTitle = 960;   // "Install Driver"
constexpr int kAccessMissing = 961;  // what cannot be used follows
constexpr int kOfferInstall = 962;   // the question
constexpr int kInstallFailed = 963;  // "InstallDriver Error!"
constexpr int kProgramWillEnd = 964;

// Each problem on its own indented line after a newline, so the list follows the printf's colon.
std::string Lines(const std::vector<std::string>& problems) {
  std::string lines;
  for (const std::string& problem : problems)
    lines += "\n  " + problem;
  return lines;
}

// The devices of the problems on one line ("/dev/uhid, /dev/uinput"): the box has room for little.
std::wstring DeviceNames(const std::vector<std::string>& problems) {
  std::string names;
  for (const std::string& problem : problems) {
    if (!names.empty()) names += ", ";
    // Keeps the text before the first ": "; a problem without one is kept whole.
    names += problem.substr(0, problem.find(": "));
  }
  return platform::FromUtf8(names);
}

}  // namespace

std::wstring AccessOfferText(const std::vector<std::string>& problems) {
  return Text(kAccessMissing) + L"\n" + DeviceNames(problems) + L"\n" + Text(kOfferInstall);
}

AccessOffer WindowAccessOffer(platform::WindowId owner) {
  AccessOffer offer;
  // owner is captured by value, so the offer stays usable after this call returns.
  offer.ask = [owner](const std::wstring& title, const std::wstring& message, int type) {
    return ShowMessageBox(owner, title, message, type);
  };
  offer.pkexec = FindPkexec();
  return offer;
}

AssignedKeysStart StartAssignedKeys(AssignedKeys& keys, platform::VirtualInput& device,
                                    const std::vector<KeyboardModel>& models,
                                    const platform::FilterKeyboard& keyboard, int profile,
                                    const AccessOffer& offer) {
  if (keys.Start(keyboard, profile)) return AssignedKeysStart::Running;
  std::vector<std::string> problems = device.AccessProblems();
  // When the device reports nothing, the failure is laid to the keyboard's nodes so the message is
  // never empty.
  if (problems.empty()) problems.push_back("the keyboard's event nodes cannot be held");
  std::printf("Keyvane: assigned keys are carried out by the keyboard only; missing access:%s\n",
              Lines(problems).c_str());

  if (!offer.pkexec) {
    std::printf("Keyvane: to give access, run: %s\n", ManualInstallCommand(models).c_str());
    return AssignedKeysStart::WithoutThem;
  }
  // Any answer but 1, a closed box included, declines the install.
  if (offer.ask(Text(kInstallTitle), AccessOfferText(problems), CUIMessageBox::kTwoButtons) != 1)
    return AssignedKeysStart::WithoutThem;

  const bool script_ran = RunAccessScript(*offer.pkexec, models);
  if (!script_ran) {
    std::printf("Keyvane: the access script did not run to its end; to give access, run: %s\n",
                ManualInstallCommand(models).c_str());
    return AssignedKeysStart::WithoutThem;
  }
  // keys.Start is tried again only when the device appeared within device_wait.
  if (WaitForVirtualDevice(device, offer.device_wait) && keys.Start(keyboard, profile))
    return AssignedKeysStart::Running;
  // An installed device with Start still failing means only keyboard access is missing, so the
  // program goes on without assigned keys.
  if (device.IsInstalled()) {
    // The device is there; only the keyboard's nodes are not: nothing to end the program for.
    std::printf("Keyvane: the keyboard's keys cannot be held back:%s\n",
                Lines(device.AccessProblems()).c_str());
    return AssignedKeysStart::WithoutThem;
  }
  // Read again, since the install may have changed what is missing.
  problems = device.AccessProblems();
  std::fprintf(stderr,
               "Keyvane: the virtual input device cannot be used after installing access:%s\n",
               Lines(problems).c_str());
  // One button and its answer ignored; the caller ends the program on Fatal.
  offer.ask(Text(kInstallTitle),
            Text(kInstallFailed) + L"\n" + DeviceNames(problems) + L"\n" + Text(kProgramWillEnd),
            CUIMessageBox::kOneButton);
  return AssignedKeysStart::Fatal;
}

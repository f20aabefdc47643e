/*
 * Builds and runs the root step that grants access to the virtual device and the keyboard.
 * InstallScript locates the script under the program folder, and FindPkexec searches PATH for
 * pkexec. AccessScriptArguments turns the models' connection modes into VID:PID arguments, shared
 * by the by-hand command and the pkexec launch. RunAccessScript blocks until the script exits;
 * WaitForVirtualDevice then polls until the device is usable or the timeout passes.
 */
#include "app/vhid/DriverAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Shell.h"

std::filesystem::path InstallScript() {
  return platform::Get<platform::Folders>().ProgramFolder() / "driver" /
         "install-keyvane-access.sh";
}

std::optional<std::filesystem::path> FindPkexec() {
  const char* path = std::getenv("PATH");
  // When PATH is unset, only /usr/bin and /bin are searched.
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty entries, as from "::" or a trailing colon, are skipped rather than read as the current
    // folder.
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / "pkexec";
    std::error_code error;
    // The error_code overload keeps an unreadable folder from throwing: it just fails the test,
    // and the first match in PATH order wins.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> AccessScriptArguments(const std::vector<KeyboardModel>& models) {
  std::vector<std::string> arguments;
  for (const KeyboardModel& model : models) {
    for (const ConnectionMode& mode : model.modes) {
      // Identities outside 1 to 0xFFFF are skipped, so four lowercase hex digits each always fit
      // id; vid 0x1A2C with pid 0x0002 gives "1a2c:0002".
      if (mode.vid <= 0 || mode.vid > 0xFFFF || mode.pid <= 0 || mode.pid > 0xFFFF) continue;
      char id[10];
      std::snprintf(id, sizeof id, "%04x:%04x", mode.vid, mode.pid);
      // A pair shared by several modes or models is passed once, at its first place.
      if (std::find(arguments.begin(), arguments.end(), id) == arguments.end())
        arguments.emplace_back(id);
    }
  }
  return arguments;
}

std::string ManualInstallCommand(const std::vector<KeyboardModel>& models) {
  std::string command = "sudo sh " + InstallScript().string();
  for (const std::string& argument : AccessScriptArguments(models))
    command += " " + argument;
  return command;
}

bool RunAccessScript(const std::filesystem::path& pkexec,
                     const std::vector<KeyboardModel>& models) {
  // pkexec runs /bin/sh with the script as an argument, so the script needs no execute bit.
  std::vector<std::string> arguments = {"/bin/sh", InstallScript().string()};
  for (const std::string& argument : AccessScriptArguments(models))
    arguments.push_back(argument);
  const std::optional<int> code =
      platform::Get<platform::Shell>().Launch(pkexec, arguments, /*wait=*/true);
  // A launch that gave no exit code counts as a failure, like a nonzero one.
  return code && *code == 0;
}

bool WaitForVirtualDevice(platform::VirtualInput& device, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds step) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so even a zero timeout gets one check.
    if (device.IsInstalled()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}

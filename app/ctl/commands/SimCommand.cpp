// keyvanectl sim plug|unplug [cable|receiver|receiver2]: plugs the simulated keyboard of a running
// `Keyvane --simulate` in or out, by cable or either receiver (all three when none is named).
// keyvanectl sim state: prints what that keyboard holds of its lights (sim/FirmwareStateText.h).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/ctl/CtlCommand.h"
#include "app/model/Configuration.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/SimulatorControl.h"
#include "app/shell/Startup.h"
#include "platform/Backend.h"
#include "platform/Windows.h"
#include "ui/core/Manager.h"

namespace {

constexpr const char* kModeNames[] = {"cable", "receiver", "receiver2"};

// How long the program may take to write the state it was asked for.
constexpr std::chrono::seconds kStateWait{5};

platform::WindowId RunningWindow() {
  // The main window carries a property named after the device name of config.xml.
  ReadConfigurationName(ConfigurationFile());
  return platform::Get<platform::Windows>().FindWindowWithProperty(
      LumoUI::Manager::GetDeviceName());
}

int PrintState() {
  const platform::WindowId window = RunningWindow();
  if (!window) return CtlFail("sim: no running program found");
  const std::filesystem::path path = SimulatorStatePath();
  std::error_code error;
  std::filesystem::remove(path, error);
  if (!platform::Get<platform::Windows>().Post(window, MainWindowMessage::kSimulatorRequest,
                                               SimulatorRequest::kWriteState, 0))
    return CtlFail("sim: the program's window did not take the request");
  const auto deadline = std::chrono::steady_clock::now() + kStateWait;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline)
      return CtlFail("sim: the program wrote no state (is it running with --simulate?)");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::fputs(text.str().c_str(), stdout);
  return 0;
}

int RunSim(const CtlOptions& options) {
  const auto& words = options.arguments;
  if (words.size() == 1 && words[0] == "state") return PrintState();
  if (words.empty() || words.size() > 2 || (words[0] != "plug" && words[0] != "unplug")) {
    std::fputs(
        "keyvanectl: sim takes plug or unplug, then cable, receiver or receiver2; or state\n",
        stderr);
    return 2;
  }
  platform::LParam mode = SimulatorRequest::kEveryMode;
  if (words.size() == 2) {
    const auto* name = std::find(std::begin(kModeNames), std::end(kModeNames), words[1]);
    if (name == std::end(kModeNames)) {
      std::fprintf(stderr, "keyvanectl: sim: unknown connection %s\n", words[1].c_str());
      return 2;
    }
    mode = name - std::begin(kModeNames);
  }
  const bool plug = words[0] == "plug";
  auto& windows = platform::Get<platform::Windows>();
  const platform::WindowId window = RunningWindow();
  if (!window) return CtlFail("sim: no running program found");
  if (!windows.Post(window, MainWindowMessage::kSimulatorRequest,
                    plug ? SimulatorRequest::kPlug : SimulatorRequest::kUnplug, mode))
    return CtlFail("sim: the program's window did not take the request");
  const std::string what = mode >= 0 ? std::string("the ") + kModeNames[mode] : "every connection";
  std::printf("Asked the program to %s %s of the simulated keyboard.\n",
              plug ? "plug in" : "pull out", what.c_str());
  return 0;
}

const CtlCommandRegistration registration(
    {"sim", "plug|unplug [cable|receiver|receiver2] | state",
     "plug the simulated keyboard of a running Keyvane --simulate in or out, or show its lights",
     &RunSim});

}  // namespace

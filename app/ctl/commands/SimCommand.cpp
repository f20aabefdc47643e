// keyvanectl sim plug|unplug [cable|receiver|receiver2]: plugs the simulated keyboard of a running
// `Keyvane --simulate` in or out, by cable or either receiver (all three when none is named).
// keyvanectl sim key KEY [down|up]: presses a key of that keyboard (down, then up, when neither is
// named), so that recording a macro can be tried without a keyboard.
// keyvanectl sim state: prints what that keyboard holds of its lights (sim/FirmwareStateText.h).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// A connection's index in this table is the mode number posted to the program: cable is 0,
// receiver is 1 and receiver2 is 2.
constexpr const char* kModeNames[] = {"cable", "receiver", "receiver2"};

struct NamedKey {
  const char* name;
  int usage;
};

// Keys by name; letters and digits by themselves, any other key by its HID usage (0x58).
constexpr NamedKey kNamedKeys[] = {
    {"enter", 0x28},      {"esc", 0x29},   {"backspace", 0x2A}, {"tab", 0x2B},  {"space", 0x2C},
    {"capslock", 0x39},   {"f1", 0x3A},    {"f12", 0x45},       {"home", 0x4A}, {"end", 0x4D},
    {"right", 0x4F},      {"left", 0x50},  {"down", 0x51},      {"up", 0x52},   {"numlock", 0x53},
    {"kpenter", 0x58},    {"kp1", 0x59},   {"kp7", 0x5F},       {"kp0", 0x62},  {"volumeup", 0x80},
    {"volumedown", 0x81}, {"lctrl", 0xE0}, {"lshift", 0xE1},    {"lalt", 0xE2}, {"rctrl", 0xE4},
    {"rshift", 0xE5},     {"ralt", 0xE6},
};

// The HID usage a KEY word names; 0 for none.
int UsageOfKeyWord(std::string word) {
  // Matching ignores case. Single letters map upward from 0x04, so "c" gives 0x06; "1" to "9" give
  // 0x1E to 0x26, and "0" gives 0x27. Anything else tries the name table, then a number read by
  // std::strtol with base 0. That number may be decimal, hex with 0x, or octal with a leading 0;
  // for example, "0x58" gives 0x58.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') return 0x04 + (word[0] - 'a');
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '9') return 0x1E + (word[0] - '1');
  if (word == "0") return 0x27;
  for (const NamedKey& key : kNamedKeys) {
    if (word == key.name) return key.usage;
  }
  char* end = nullptr;
  const long usage = std::strtol(word.c_str(), &end, 0);
  // The number must use every character, be at least two characters long, and lie between 1 and
  // 0xE7. Anything else gives 0, the "no key" value; single characters were already handled above.
  return word.size() > 1 && *end == '\0' && usage > 0 && usage <= 0xE7 ? static_cast<int>(usage)
                                                                       : 0;
}

// How long the program may take to write the state it was asked for.
constexpr std::chrono::seconds kStateWait{5};

// Returns a null id when no running program's window carries the property. The configuration name
// is read first so that GetDeviceName gives the name from config.xml.
platform::WindowId RunningWindow() {
  // The main window carries a property named after the device name of config.xml.
  ReadConfigurationName(ConfigurationFile());
  return platform::Get<platform::Windows>().FindWindowWithProperty(
      LumoUI::Manager::GetDeviceName());
}

// The usage is worked out before the checks, but only used once the word count is known to be 2 or
// 3. With no third word, both down and up hold; "down" or "up" picks one of them, and any other
// word sets neither and is a usage error.
int RunSimKey(const std::vector<std::string>& words) {
  const int usage = words.size() >= 2 ? UsageOfKeyWord(words[1]) : 0;
  const bool down = words.size() < 3 || words[2] == "down";
  const bool up = words.size() < 3 || words[2] == "up";
  if (words.size() < 2 || words.size() > 3 || (!down && !up)) {
    std::fputs("keyvanectl: sim key takes a key, then down or up (both when neither is named)\n",
               stderr);
    return 2;
  }
  if (usage == 0) {
    std::fprintf(stderr, "keyvanectl: sim: unknown key %s\n", words[1].c_str());
    return 2;
  }
  const platform::WindowId window = RunningWindow();
  if (!window) return CtlFail("sim: no running program found");
  auto& windows = platform::Get<platform::Windows>();
  // Down is posted before up, so a plain "sim key a" is a whole press. If the down post fails, the
  // up is never sent.
  if ((down && !windows.Post(window, MainWindowMessage::kSimulatorRequest,
                             SimulatorRequest::kKeyDown, usage)) ||
      (up && !windows.Post(window, MainWindowMessage::kSimulatorRequest, SimulatorRequest::kKeyUp,
                           usage)))
    return CtlFail("sim: the program's window did not take the request");
  std::printf("Asked the program to %s key 0x%02X of the simulated keyboard.\n",
              down && up ? "press"
              : down     ? "hold down"
                         : "release",
              usage);
  return 0;
}

// The old state file is removed first, so the wait below is for a freshly written file. A removal
// error, such as the file being absent, is ignored.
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
  // Polls every 10 ms until the file appears and gives up once kStateWait (5 s) has passed.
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
  // "key" takes any number of words and checks them itself, while "state" must stand alone.
  if (!words.empty() && words[0] == "key") return RunSimKey(words);
  if (words.size() == 1 && words[0] == "state") return PrintState();
  if (words.empty() || words.size() > 2 || (words[0] != "plug" && words[0] != "unplug")) {
    std::fputs(
        "keyvanectl: sim takes plug or unplug, then cable, receiver or receiver2; key; or "
        "state\n",
        stderr);
    return 2;
  }
  // Without a connection name the request covers every mode. With a name, the mode is that name's
  // index in kModeNames.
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
  const platform::WindowId window = RunningWindow();
  if (!window) return CtlFail("sim: no running program found");
  if (!platform::Get<platform::Windows>().Post(
          window, MainWindowMessage::kSimulatorRequest,
          plug ? SimulatorRequest::kPlug : SimulatorRequest::kUnplug, mode))
    return CtlFail("sim: the program's window did not take the request");
  // A non-negative mode indexes kModeNames for the message; any other mode reads "every
  // connection".
  const std::string what = mode >= 0 ? std::string("the ") + kModeNames[mode] : "every connection";
  std::printf("Asked the program to %s %s of the simulated keyboard.\n",
              plug ? "plug in" : "pull out", what.c_str());
  return 0;
}

const CtlCommandRegistration registration(
    {"sim", "plug|unplug [cable|receiver|receiver2] | key KEY [down|up] | state",
     "plug the simulated keyboard of a running Keyvane --simulate in or out, press its keys, or "
     "show its lights",
     &RunSim});

}  // namespace

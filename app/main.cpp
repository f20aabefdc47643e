// Keyvane: the keyboard's configuration program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/model/Configuration.h"
#include "app/shell/InstanceActivation.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/SimulatorControl.h"
#include "app/shell/Startup.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/ExitSignals.h"
#include "platform/Backend.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "platform/fake/FakeVirtualInput.h"
#include "sim/FirmwareStateText.h"
#include "sim/SimulatedKeyboard.h"
#include "sim/SimulatedKeys.h"

namespace {

// Every status line goes to standard output with the program's prefix and a trailing newline.
void Say(const std::string& line) {
  std::printf("Keyvane: %s\n", line.c_str());
}

// The wide text is converted to UTF-8 and put in double quotes, so an empty or space-padded device
// name still shows in the status line.
std::string Quoted(const std::wstring& text) {
  return "\"" + platform::ToUtf8(text) + "\"";
}

void PrintUsage() {
  std::printf(
      "Usage: Keyvane [--simulate[=MODES]] [--device-type N] [--version]\n"
      "  --simulate[=MODES]  run against the simulated keyboard instead of hardware, plugged in\n"
      "                      by cable and both receivers, or in the listed connection modes\n"
      "                      (0 cable, 1 and 2 the receivers: --simulate=1,2)\n"
      "  --device-type N     serve the model of device type N in config.xml (201 unless given);\n"
      "                      the simulated keyboard takes that model's identity\n"
      "  --version           print the program's version and end\n");
}

// The USB identity of the model of `device_type` in config.xml, for the simulated keyboard; false
// when config.xml has no such model.
bool SimulatedIdentityOf(int device_type, sim::SimulatedIdentity& identity) {
  // The configuration is loaded afresh from config.xml here rather than taken from the startup
  // state, so it reflects whatever the file holds at this moment.
  Configuration configuration;
  LoadConfiguration(ConfigurationFile(), configuration);
  const KeyboardModel* model = configuration.FindModel(device_type);
  if (!model) return false;
  // Product ids of connection modes that the model does not list stay 0. For a model that lists
  // modes 0 and 2, product_ids ends as {pid of mode 0, 0, pid of mode 2}. vendor_id is overwritten
  // by each mode in range, so the last one listed wins.
  identity.product_ids = {0, 0, 0};
  for (const ConnectionMode& mode : model->modes) {
    // Only the values 0 to 2 index product_ids. Any other value is skipped, so the three-slot
    // array is never written out of range.
    if (mode.value < 0 || mode.value > 2) continue;
    identity.vendor_id = static_cast<uint16_t>(mode.vid);
    identity.product_ids[mode.value] = static_cast<uint16_t>(mode.pid);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that only the signal watcher takes them.
  BlockExitSignals();
  bool simulate = false;
  std::vector<int> simulated_modes;
  int device_type = kActiveDeviceType;
  // Options are read in order. Help and version end at once with 0, and any bad option ends with 2
  // before StartUp runs, so a wrong command line takes no lock and creates no folder.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    }
    if (arg == "--version") {
      std::printf("Keyvane %s\n", KEYVANE_VERSION);
      return 0;
    }
    // When --device-type is the last argument it has no value to read, fails this test and is
    // reported below as an unknown option.
    if (arg == "--device-type" && i + 1 < argc) {
      char* end = nullptr;
      // The end pointer makes the whole argument count. "12x" leaves end on 'x', and "0" or "-3"
      // fail the test for a number above 0; each of these ends the program with 2.
      device_type = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (*end == '\0' && device_type > 0) continue;
      std::fprintf(stderr, "Keyvane: --device-type takes a number, not %s\n", argv[i]);
      return 2;
    }
    // A bare --simulate passes an empty mode list. "--simulate=1,2" passes "1,2", the text after
    // the 11 characters of "--simulate=". Text that ParseSimulatedModes rejects is treated as an
    // unknown option.
    if ((arg != "--simulate" && arg.rfind("--simulate=", 0) != 0) ||
        !sim::ParseSimulatedModes(arg.size() > 11 ? arg.substr(11) : "", simulated_modes)) {
      std::fprintf(stderr, "Keyvane: unknown option %s\n", argv[i]);
      PrintUsage();
      return 2;
    }
    simulate = true;
  }

  const StartupState state = StartUp();
  Say("device name " + Quoted(state.device_name) +
      (state.config_name_read ? " from " + state.config_file.string()
                              : " (built-in; " + state.config_file.string() + " gave none)"));
  // When another instance holds the lock, this one ends with 0 whether or not that instance's
  // window could be raised. When the lock is unavailable, the program runs on without one.
  switch (state.instance) {
    case platform::InstanceLock::Result::HeldElsewhere:
      Say(ActivateRunningInstance(state.device_name)
              ? "another instance is running; its window is brought to the front"
              : "another instance is running; it keeps the keyboard");
      return 0;
    case platform::InstanceLock::Result::Unavailable:
      Say("single-instance lock unavailable; running without it");
      break;
    case platform::InstanceLock::Result::Acquired:
      Say("single instance held");
      break;
  }
  Say("language " + std::to_string(state.language) +
      (state.language_was_stored ? " (stored)" : " (from the user's language, now stored)"));
  Say("data folder " + state.data_folder.string() +
      (state.database_folder_ready ? "" : " (could not be created)"));
  if (simulate) {
    sim::SimulatedIdentity identity;
    // With the default device type, the default-constructed identity is used. Any other type must
    // be found in config.xml, or the program ends with 2 before anything is plugged in.
    if (device_type != kActiveDeviceType && !SimulatedIdentityOf(device_type, identity)) {
      Say("config.xml has no keyboard of device type " + std::to_string(device_type));
      return 2;
    }
    sim::SimulatedKeyboard& keyboard = sim::PlugSimulatedKeyboard(simulated_modes, identity);
    // keyvanectl sim key types on it; its keys reach the recording hook beside the desktop's.
    sim::SimulatedKeys& keys = sim::PlugSimulatedKeys();
    AttachSimulatorKeys([&keys](int usage, bool pressed) { return keys.Press(usage, pressed); });
    // keyvanectl sim plug/unplug reaches the keyboard through the window's thread.
    AttachSimulator(
        [&keyboard](bool plug, int mode) {
          if (plug)
            keyboard.PlugMode(mode);
          else
            keyboard.UnplugMode(mode);
        },
        [&keyboard] { return sim::FirmwareStateText(keyboard.Firmware()); });
    Say("simulated keyboard plugged in");
    // Assigned keys are answered through a recording virtual device: the simulated keyboard has
    // no event nodes to hold back.
    platform::Install<platform::VirtualInput>(std::make_shared<platform::FakeVirtualInput>());
  }
  KeyboardDlg dialog;
  dialog.ServeDeviceType(device_type);
  // Without a main window there is nothing to run, so the program ends with 1 after saying why.
  if (!dialog.CreateMainWindow()) {
    Say("the main window could not be made (is there a display?)");
    return 1;
  }
  const platform::WindowId window = dialog.GetSafeHwnd();
  // The first handler lets go of every key the virtual device holds. The second does not close
  // anything itself: it posts the exit message, so the window's own thread handles the exit with
  // the confirmation flag.
  WatchExitSignals([] { AssignedKeys::Instance().ReleaseEverything(); },
                   [window](int) {
                     platform::Get<platform::Windows>().Post(window, MainWindowMessage::kExit, 0,
                                                             MainWindowMessage::kExitConfirmation);
                   });
  int result = dialog.RunMainWindow();
  // A signal turns the exit code into 128 plus its number, so SIGTERM (15) gives 143.
  if (const int signal = ExitSignalReceived()) result = 128 + signal;
  // A job hung in a transfer cannot be waited for: end at once, as the exit path promises.
  if (!dialog.WorkerStoppedInTime()) std::_Exit(result);
  return result;
}

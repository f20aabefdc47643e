#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/WindowMessages.h"

// Plugging and unplugging the simulated keyboard while the program runs, and reading what it holds.
// `keyvanectl sim plug` and `keyvanectl sim unplug` post MainWindowMessage::kSimulatorRequest to
// the main window: wParam says plug or unplug, lParam which connection mode (0 cable, 1 and 2 the
// receivers) or every mode. The window hands the request to HandleSimulatorRequest on its own
// thread; the simulated HID bus then announces the change as a plugged keyboard would, and the
// window's ordinary plug and unplug handling follows.
namespace SimulatorRequest {
constexpr platform::WParam kUnplug = 0;
constexpr platform::WParam kPlug = 1;
// Writes what the simulated keyboard holds into SimulatorStatePath (lParam not used).
constexpr platform::WParam kWriteState = 2;
constexpr platform::LParam kEveryMode = -1;
}  // namespace SimulatorRequest

// Plugs in (true) or pulls out the simulated keyboard's interfaces of one connection mode.
using SimulatorPlugging = std::function<void(bool plug, int connection_mode)>;

// What the simulated keyboard holds, as text (sim/FirmwareStateText.h).
using SimulatorState = std::function<std::string()>;

// Given by --simulate before the main window opens; empty functions detach.
void AttachSimulator(SimulatorPlugging plugging, SimulatorState state = {});

// Where the running program writes the simulated keyboard's state when asked (kWriteState):
// simulated-keyboard.txt in the program's runtime folder.
std::filesystem::path SimulatorStatePath();

// The main window's hook for kSimulatorRequest (UI thread). 1 when the request was carried out, 0
// when the program runs without the simulator or the request is not understood.
long HandleSimulatorRequest(platform::WParam action, platform::LParam connection_mode);

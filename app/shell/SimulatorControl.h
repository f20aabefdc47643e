#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/WindowMessages.h"

// Plugging and unplugging the simulated keyboard while the program runs, pressing its keys and
// reading what it holds. `keyvanectl sim plug` and `keyvanectl sim unplug` post
// MainWindowMessage::kSimulatorRequest to the main window: wParam says plug or unplug, lParam which
// connection mode (0 cable, 1 and 2 the receivers) or every mode. The window hands the request to
// HandleSimulatorRequest on its own thread; the simulated HID bus then announces the change as a
// plugged keyboard would, and the window's ordinary plug and unplug handling follows.
//
// `keyvanectl sim key` posts the same message with kKeyDown or kKeyUp and the key's HID usage in
// lParam: the key is pressed on the simulated keyboard, and reaches the recording hook.
namespace SimulatorRequest {
constexpr platform::WParam kUnplug = 0;
constexpr platform::WParam kPlug = 1;
constexpr platform::WParam kKeyDown = 2;
constexpr platform::WParam kKeyUp = 3;
// Writes what the simulated keyboard holds into SimulatorStatePath (lParam not used).
constexpr platform::WParam kWriteState = 4;
constexpr platform::LParam kEveryMode = -1;
}  // namespace SimulatorRequest

// Plugs in (true) or pulls out the simulated keyboard's interfaces of one connection mode.
using SimulatorPlugging = std::function<void(bool plug, int connection_mode)>;

// Presses (true) or releases a key of the simulated keyboard, by HID usage; false for a usage it
// has no key for.
using SimulatorTyping = std::function<bool(int usage, bool pressed)>;

// What the simulated keyboard holds, as text (sim/FirmwareStateText.h).
using SimulatorState = std::function<std::string()>;

// Given by --simulate before the main window opens; empty functions detach.
void AttachSimulator(SimulatorPlugging plugging, SimulatorState state = {});
void AttachSimulatorKeys(SimulatorTyping typing);

// Where the running program writes the simulated keyboard's state when asked (kWriteState):
// simulated-keyboard.txt in the program's runtime folder.
std::filesystem::path SimulatorStatePath();

// The main window's hook for kSimulatorRequest (UI thread). 1 when the request was carried out, 0
// when the program runs without the simulator or the request is not understood.
long HandleSimulatorRequest(platform::WParam action, platform::LParam argument);

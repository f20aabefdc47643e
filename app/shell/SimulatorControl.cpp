/*
 * Keeps the simulator hooks given at startup in function-local statics and dispatches the main
 * window's simulator requests to them. Key requests go to the typing hook, plug and unplug go to
 * the plugging hook once per connection mode, and a state request writes the state hook's text to
 * a file in the runtime folder. AttachSimulator and AttachSimulatorKeys must run before requests
 * arrive; until then every hook is an empty function, so every request returns 0.
 */
#include "app/shell/SimulatorControl.h"

#include <fstream>
#include <utility>

#include "platform/Backend.h"
#include "platform/Folders.h"

namespace {

// Used on the UI thread only: set before the window opens, called from its messages.
SimulatorPlugging& Plugging() {
  static SimulatorPlugging plugging;
  return plugging;
}

SimulatorTyping& Typing() {
  static SimulatorTyping typing;
  return typing;
}

SimulatorState& State() {
  static SimulatorState state;
  return state;
}

// Written whole under another name first, so a reader never sees half of it.
long WriteState() {
  if (!State()) return 0;
  const std::filesystem::path path = SimulatorStatePath();
  std::error_code error;
  // The error_code overload keeps a folder failure from throwing; such a failure then shows when
  // the file is opened or renamed.
  std::filesystem::create_directories(path.parent_path(), error);
  // The partial file sits in the same folder as the target, so the rename below stays within one
  // file system.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << State()();
    if (!out.flush()) return 0;
  }
  // rename replaces an earlier state file whole; with the error_code overload, a failure returns 0
  // instead of throwing.
  std::filesystem::rename(partial, path, error);
  return error ? 0 : 1;
}

}  // namespace

void AttachSimulator(SimulatorPlugging plugging, SimulatorState state) {
  Plugging() = std::move(plugging);
  State() = std::move(state);
}

std::filesystem::path SimulatorStatePath() {
  return platform::Get<platform::Folders>().RuntimeFolder() / "keyvane" / "simulated-keyboard.txt";
}

void AttachSimulatorKeys(SimulatorTyping typing) {
  Typing() = std::move(typing);
}

long HandleSimulatorRequest(platform::WParam action, platform::LParam argument) {
  if (action == SimulatorRequest::kKeyDown || action == SimulatorRequest::kKeyUp) {
    const SimulatorTyping& typing = Typing();
    const bool pressed = action == SimulatorRequest::kKeyDown;
    // Only 1 to 0xFFFF passes, so zero, negative values and anything wider than 16 bits are
    // refused before the cast to int.
    const bool usage_like = argument > 0 && argument <= 0xFFFF;
    return typing && usage_like && typing(static_cast<int>(argument), pressed) ? 1 : 0;
  }
  const platform::LParam connection_mode = argument;
  const SimulatorPlugging& plugging = Plugging();
  // Writing the state does not need the plugging hook, so it is handled before that check.
  if (action == SimulatorRequest::kWriteState) return WriteState();
  if (!plugging) return 0;
  if (action != SimulatorRequest::kPlug && action != SimulatorRequest::kUnplug) return 0;
  const bool plug = action == SimulatorRequest::kPlug;
  // kEveryMode (-1) plugs or unplugs modes 0, 1 and 2 in that order and reports 1 with no check
  // per mode.
  if (connection_mode == SimulatorRequest::kEveryMode) {
    for (int mode = 0; mode <= 2; ++mode)
      plugging(plug, mode);
    return 1;
  }
  // Any other value outside 0 to 2, such as 3 or -2, is refused with 0.
  if (connection_mode < 0 || connection_mode > 2) return 0;
  plugging(plug, static_cast<int>(connection_mode));
  return 1;
}

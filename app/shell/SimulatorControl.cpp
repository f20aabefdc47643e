#include "app/shell/SimulatorControl.h"

#include <utility>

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

}  // namespace

void AttachSimulator(SimulatorPlugging plugging) {
  Plugging() = std::move(plugging);
}

void AttachSimulatorKeys(SimulatorTyping typing) {
  Typing() = std::move(typing);
}

long HandleSimulatorRequest(platform::WParam action, platform::LParam argument) {
  if (action == SimulatorRequest::kKeyDown || action == SimulatorRequest::kKeyUp) {
    const SimulatorTyping& typing = Typing();
    const bool pressed = action == SimulatorRequest::kKeyDown;
    const bool usage_like = argument > 0 && argument <= 0xFFFF;
    return typing && usage_like && typing(static_cast<int>(argument), pressed) ? 1 : 0;
  }
  const platform::LParam connection_mode = argument;
  const SimulatorPlugging& plugging = Plugging();
  if (!plugging) return 0;
  if (action != SimulatorRequest::kPlug && action != SimulatorRequest::kUnplug) return 0;
  const bool plug = action == SimulatorRequest::kPlug;
  if (connection_mode == SimulatorRequest::kEveryMode) {
    for (int mode = 0; mode <= 2; ++mode)
      plugging(plug, mode);
    return 1;
  }
  if (connection_mode < 0 || connection_mode > 2) return 0;
  plugging(plug, static_cast<int>(connection_mode));
  return 1;
}

/*
 * Sends simulated key presses to a fake key hook installed beside the real one, and tracks Num
 * Lock as a keyboard does so that the hook gets its state with every key.
 */
#include "sim/SimulatedKeys.h"

#include "platform/Backend.h"

namespace sim {
namespace {

constexpr int kNumLockUsage = 0x53;
// The highest usage of the keyboard page (Right GUI).
constexpr int kLastUsage = 0xE7;

}  // namespace

bool SimulatedKeys::Press(int usage, bool pressed) {
  if (usage <= 0 || usage > kLastUsage) return false;
  // Only a press toggles Num Lock, so a press and release pair flips it once.
  if (usage == kNumLockUsage && pressed) num_lock_ = !num_lock_;
  hook_->PressKey(usage, pressed, num_lock_);
  return true;
}

SimulatedKeys& PlugSimulatedKeys() {
  // Built on the first call only; later calls return the same keys without installing another
  // hook.
  static SimulatedKeys* keys = [] {
    auto hook =
        std::make_shared<platform::FakeKeyHook>(platform::MakeRealBackend<platform::KeyHook>());
    platform::Install<platform::KeyHook>(hook);
    return new SimulatedKeys(hook);
  }();
  return *keys;
}

}  // namespace sim

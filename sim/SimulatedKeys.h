#pragma once

#include <memory>

#include "platform/fake/FakeKeyHook.h"

namespace sim {

// The keys of the simulated keyboard: what is pressed on it reaches the recording hook, as a real
// keyboard's keys reach the desktop's hook. Keeps the keyboard's Num Lock, which starts on.
class SimulatedKeys {
 public:
  explicit SimulatedKeys(std::shared_ptr<platform::FakeKeyHook> hook) : hook_(std::move(hook)) {}

  // Presses or releases the key of a HID keyboard usage (0x04 A, 0x58 keypad Enter); false for a
  // usage outside the keyboard page.
  bool Press(int usage, bool pressed);
  bool NumLock() const { return num_lock_; }

 private:
  std::shared_ptr<platform::FakeKeyHook> hook_;
  bool num_lock_ = true;
};

// What `--simulate` does for the keys: installs a key hook that takes the simulated keyboard's keys
// beside the desktop's own (through the real hook), and returns the keys, which last for the life
// of the process.
SimulatedKeys& PlugSimulatedKeys();

}  // namespace sim

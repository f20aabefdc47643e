#pragma once

#include <cstdint>
#include <set>

#include "platform/KeyHook.h"
#include "platform/Windows.h"

// The key hook while a macro records: every key event goes to `window` as message 1654 (see
// HookMessage) and is kept from other programs, except media and browser keys, which are never
// recorded, and the key-ups of keys whose key-downs were not held back (keys already down when
// the recording started), so no key stays down elsewhere. The events are posted, so the hook's
// thread never waits for the window.
class RecordingHook {
 public:
  static constexpr uint32_t kMessage = 1654;

  RecordingHook(platform::KeyHook& hook, platform::WindowId window);
  ~RecordingHook();
  RecordingHook(const RecordingHook&) = delete;
  RecordingHook& operator=(const RecordingHook&) = delete;

  // False when the hook cannot be installed; then no event arrives.
  bool Start();
  void Stop();
  bool Running() const { return running_; }

 private:
  // On the hook's thread: whether the event is swallowed.
  bool OnKey(const platform::KeyHookEvent& event);

  platform::KeyHook& hook_;
  platform::WindowId window_;
  bool running_ = false;
  // Keys whose key-downs were held back; only touched on the hook's thread while it runs.
  std::set<uint32_t> swallowed_downs_;
};

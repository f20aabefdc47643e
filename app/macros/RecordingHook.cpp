#include "app/macros/RecordingHook.h"

#include "app/macros/RecordedKeys.h"
#include "platform/Backend.h"
#include "platform/Clock.h"

RecordingHook::RecordingHook(platform::KeyHook& hook, platform::WindowId window)
    : hook_(hook), window_(window) {}

RecordingHook::~RecordingHook() {
  Stop();
}

bool RecordingHook::Start() {
  Stop();
  swallowed_downs_.clear();
  running_ = hook_.Install([this](const platform::KeyHookEvent& event) { return OnKey(event); });
  return running_;
}

void RecordingHook::Stop() {
  // Uninstall returns once the hook's thread no longer calls OnKey.
  hook_.Uninstall();
  running_ = false;
}

bool RecordingHook::OnKey(const platform::KeyHookEvent& event) {
  if (RecordedKeys::IsExcluded(event.virtual_key)) return false;
  bool swallow = true;
  if (event.pressed) {
    swallowed_downs_.insert(event.virtual_key);
  } else {
    // A key-down that went through before the recording needs its key-up to go through too.
    swallow = swallowed_downs_.erase(event.virtual_key) != 0;
  }
  const HookMessage message =
      HookMessage::FromHookEvent(event, platform::Get<platform::Clock>().TickMs());
  platform::Get<platform::Windows>().Post(window_, kMessage, message.WParam(), message.LParam());
  return swallow;
}

/*
 * Turns the current HID back end's plug and unplug events into WM_DEVICECHANGE messages posted to
 * one window. Register installs the listener, Unregister removes it only if that back end is still
 * the current one, and the destructor unregisters. Every posted lParam comes from BroadcastFor.
 */
#include "app/shell/DeviceNotifications.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/Backend.h"
#include "platform/Hid.h"
#include "platform/Windows.h"

DeviceNotifications::~DeviceNotifications() {
  Unregister();
}

void DeviceNotifications::Register(platform::WindowId window) {
  hid_ = &platform::Get<platform::Hid>();
  // The window id is captured by value; the listener runs on whatever thread the back end calls it
  // from and only posts.
  hid_->SetPlugListener([window](const platform::HidPlugEvent& event) {
    // Any kind other than Arrival is reported as a completed removal.
    const platform::WParam code = event.kind == platform::HidPlugEvent::Kind::Arrival
                                      ? platform::DBT_DEVICEARRIVAL
                                      : platform::DBT_DEVICEREMOVECOMPLETE;
    platform::Get<platform::Windows>().Post(
        window, platform::WM_DEVICECHANGE, code,
        reinterpret_cast<platform::LParam>(BroadcastFor(event.path)));
  });
}

void DeviceNotifications::Unregister() {
  if (!hid_) return;
  // A back end replaced since took its listener with it.
  if (&platform::Get<platform::Hid>() == hid_) hid_->SetPlugListener({});
  hid_ = nullptr;
}

const platform::DeviceInterfaceBroadcast* DeviceNotifications::BroadcastFor(
    const std::wstring& path) {
  // Lives until the process ends: messages already posted may still point into it.
  static auto* mutex = new std::mutex;
  static auto* broadcasts = new std::map<std::wstring, platform::DeviceInterfaceBroadcast>;
  std::lock_guard lock(*mutex);
  // A path seen before returns its existing entry, so all events for one path share one broadcast;
  // the name is set only on first insertion.
  const auto [entry, added] = broadcasts->try_emplace(path);
  if (added) entry->second.name = path;
  return &entry->second;
}

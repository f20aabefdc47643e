#pragma once

#include <string>

#include "platform/DeviceBroadcast.h"
#include "platform/Hid.h"

// Hands the HID facility's plug and unplug notifications to a window as WM_DEVICECHANGE
// (DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE, lParam a DeviceInterfaceBroadcast of type 5), so
// they are handled on the window's thread whichever thread heard them. Notifications are posted;
// the broadcast an lParam points to stays valid for the life of the process.
class DeviceNotifications {
 public:
  DeviceNotifications() = default;
  ~DeviceNotifications();
  DeviceNotifications(const DeviceNotifications&) = delete;
  DeviceNotifications& operator=(const DeviceNotifications&) = delete;

  // Starts delivering to `window`, replacing an earlier registration.
  void Register(platform::WindowId window);
  // Stops delivering; the HID back end registered with must still be the current one.
  void Unregister();
  bool IsRegistered() const { return hid_ != nullptr; }

  // The broadcast that stands for the interface at `path`: one per path, never freed, so a posted
  // message may point to it however late it is handled.
  static const platform::DeviceInterfaceBroadcast* BroadcastFor(const std::wstring& path);

 private:
  platform::Hid* hid_ = nullptr;  // the back end the listener was given to
};

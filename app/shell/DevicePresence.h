#pragma once

#include <mutex>
#include <vector>

#include "app/model/Configuration.h"
#include "platform/WindowMessages.h"

class DeviceLink;

// Which keyboards are connected, as the last device refresh found them. Refresh runs on the
// worker (it reopens the HID interfaces) and touches no control: it returns its outcome and keeps
// it for the UI thread, which applies it to the window. The UI thread also matches plug and unplug
// notifications against the mode records, so the records are guarded by a lock.
class DevicePresence {
 public:
  // What the window shows after a refresh.
  enum class WindowState {
    NoDevice,               // no supported interface: home page text 61, pages, battery
                            // indicator and connection picture hidden
    WirelessWithoutRecord,  // a receiver is open but no mode record found its interface: text 61,
                            // pages, battery indicator and connection picture hidden
    Working,                // home page text 60, pages shown
  };

  struct Outcome {
    bool any_interface = false;        // at least one vendor interface of a supported keyboard
    bool keyboard_connected = false;   // at least one mode record found its interface
    int connection_mode = -1;          // how the active device type is reached, -1 when not
    std::vector<int> connected_types;  // device types of the records that found an interface,
                                       // for the device selector's states
    WindowState window_state = WindowState::NoDevice;
  };

  void SetModeRecords(std::vector<ModeRecord> records);
  std::vector<ModeRecord> ModeRecords() const;
  void Clear();

  // Reopens the link's interfaces (under the link's lock, so a transfer on another thread never
  // meets a closed handle), marks exactly the records whose interface was found, and selects
  // `device_type` on the link, as working with the keyboard needs. Worker thread.
  Outcome Refresh(DeviceLink& link, int device_type);
  // The outcome of the last Refresh (NoDevice before the first).
  Outcome LastOutcome() const;

  // The job a plug (arrival) or unplug notification for the interface at `path` calls for: 2 or
  // 3, or 0 when it concerns no supported keyboard. A removal clears the record's connected flag.
  int JobForDeviceChange(bool arrival, const std::wstring& path);
  // The same for WM_DEVICECHANGE as the window receives it: wParam DBT_DEVICEARRIVAL or
  // DBT_DEVICEREMOVECOMPLETE, lParam a device interface broadcast. Other events and broadcast
  // types give 0.
  int JobForDeviceChange(platform::WParam event, platform::LParam broadcast);

 private:
  mutable std::mutex mutex_;
  std::vector<ModeRecord> records_;
  Outcome last_outcome_;
};

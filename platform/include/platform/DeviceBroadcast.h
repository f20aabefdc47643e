#pragma once

#include <cstdint>
#include <string>

#include "platform/WindowMessages.h"

// What WM_DEVICECHANGE carries when a device interface arrives or leaves: wParam the event, lParam
// a pointer to the broadcast below. The numbers are the customary ones.
namespace platform {

constexpr WParam DBT_DEVICEARRIVAL = 0x8000;
constexpr WParam DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr uint32_t DBT_DEVTYP_DEVICEINTERFACE = 5;

// Readers check `device_type` before they look at `name`.
struct DeviceInterfaceBroadcast {
  uint32_t size = sizeof(DeviceInterfaceBroadcast);
  uint32_t device_type = DBT_DEVTYP_DEVICEINTERFACE;
  std::wstring name;  // the interface's identity path
};

}  // namespace platform

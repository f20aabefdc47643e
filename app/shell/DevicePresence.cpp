/*
 * Tracks which of the configured mode records currently have a keyboard present. Refresh reopens
 * the DeviceLink, collects its interfaces, marks each record that Find locates and then selects
 * the requested device type to derive the window state; the outcome is kept for LastOutcome.
 * JobForDeviceChange matches plug and unplug paths, ignoring case, against each record's
 * hid_interface and maps them to job codes, clearing the connected flag on removal. Every access
 * to the records and the last outcome goes through mutex_, which is released while the link itself
 * is worked.
 */
#include "app/shell/DevicePresence.h"

#include <algorithm>
#include <cwctype>

#include "app/device/DeviceLink.h"
#include "app/shell/JobCodes.h"
#include "platform/DeviceBroadcast.h"

namespace {

// Interfaces of Bluetooth LE HID services carry this in their path; they are never ours.
constexpr wchar_t kBleHidService[] = L"00001812-0000-1000-8000-00805F9B34FB";

std::wstring Upper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
  return text;
}

}  // namespace

void DevicePresence::SetModeRecords(std::vector<ModeRecord> records) {
  std::lock_guard lock(mutex_);
  records_ = std::move(records);
}

std::vector<ModeRecord> DevicePresence::ModeRecords() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void DevicePresence::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
  last_outcome_ = {};
}

DevicePresence::Outcome DevicePresence::Refresh(DeviceLink& link, int device_type) {
  Outcome outcome;
  // The link is reopened, marked open and given type 0 before Collect and Find run; after the scan
  // its open state is set to whether Collect returned any entry.
  link.Close();
  link.Open();
  link.SetOpen(true);
  link.SetSelectedType(0);
  std::vector<InterfaceEntry> entries;
  link.Collect(entries);
  {
    std::lock_guard lock(mutex_);
    for (ModeRecord& record : records_) {
      // Every scan starts from nothing: a model gone since the last one must not stay connected.
      record.connected = 0;
      if (link.Find(record.vid, record.pid, record.product_name, record.connection_mode) < 0)
        continue;
      outcome.keyboard_connected = true;
      record.connected = 1;
      outcome.connected_types.push_back(record.device_type);
    }
  }
  // Rests on Collect's entries, not on the records, so an interface can exist while no record
  // found it.
  outcome.any_interface = !entries.empty();
  link.SetOpen(outcome.any_interface);
  if (outcome.any_interface) {
    link.SetSelectedType(device_type);
    outcome.connection_mode = link.AvailableConnectionMode();
    // Connection mode 1 or 2 with no record found gives WirelessWithoutRecord; mode 0 gives
    // Working even then. With no entries the state stays NoDevice.
    const bool wireless = outcome.connection_mode == 1 || outcome.connection_mode == 2;
    outcome.window_state = wireless && !outcome.keyboard_connected
                               ? WindowState::WirelessWithoutRecord
                               : WindowState::Working;
  }
  std::lock_guard lock(mutex_);
  last_outcome_ = outcome;
  return outcome;
}

DevicePresence::Outcome DevicePresence::LastOutcome() const {
  std::lock_guard lock(mutex_);
  return last_outcome_;
}

int DevicePresence::JobForDeviceChange(platform::WParam event, platform::LParam broadcast) {
  const auto* header = reinterpret_cast<const platform::DeviceInterfaceBroadcast*>(broadcast);
  // A null lParam or any broadcast type other than a device interface gives 0.
  if (!header || header->device_type != platform::DBT_DEVTYP_DEVICEINTERFACE) return 0;
  if (event == platform::DBT_DEVICEARRIVAL) return JobForDeviceChange(true, header->name);
  if (event == platform::DBT_DEVICEREMOVECOMPLETE) return JobForDeviceChange(false, header->name);
  return 0;
}

int DevicePresence::JobForDeviceChange(bool arrival, const std::wstring& path) {
  const std::wstring upper = Upper(path);
  // Both sides are upper-cased, so matching ignores case; BLE HID service paths give 0 before any
  // record is checked.
  if (upper.find(kBleHidService) != std::wstring::npos) return 0;
  std::lock_guard lock(mutex_);
  for (ModeRecord& record : records_) {
    // A removal only matches records marked connected; the first matching record decides the
    // result.
    if (!arrival && !record.connected) continue;
    // An empty piece is found in every path, so such a record reacts to every interface.
    if (upper.find(Upper(record.hid_interface)) == std::wstring::npos) continue;
    // An arrival leaves the connected flag alone; the refresh that job runs sets it.
    if (arrival) return kJobDeviceArrived;
    record.connected = 0;
    return kJobDeviceRemoved;
  }
  return 0;
}

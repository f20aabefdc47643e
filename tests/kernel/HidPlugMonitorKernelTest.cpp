// Runs inside a virtual machine with a real Linux kernel and no udevd (see run-in-qemu): the real
// HID back end hears a uhid keyboard come and go from the kernel's own uevents, names it by the
// identity path enumeration gives, and the window receives it as WM_DEVICECHANGE.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/shell/DeviceNotifications.h"
#include "platform/Backend.h"
#include "platform/DeviceBroadcast.h"
#include "platform/Hid.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/uhid/UhidDevice.h"

namespace {

using namespace std::chrono_literals;
using platform::HidPlugEvent;

constexpr auto kWait = 5s;
// Only the start of the path is fixed; what follows the last & differs between devices, so every
// check uses rfind(prefix, 0) == 0, which holds only when the path starts with it. Its VID and PID
// fields match what VendorEndpoint reports.
constexpr wchar_t kUhidPathStart[] = L"\\\\?\\HID#VID_1209&PID_0005#0003&1209&0005&";

// Stands behind the uhid device: it reports the identity the path prefix names, accepts every
// output and feature report whole by returning its size, and answers feature reads with -1.
class VendorEndpoint final : public platform::FakeHidEndpoint {
 public:
  platform::HidInterfaceInfo Info() const override {
    platform::HidInterfaceInfo info;
    info.vendor_id = 0x1209;
    info.product_id = 0x0005;
    info.usage_page = 0xFF01;
    info.usage = 0x0001;
    return info;
  }
  int OnWrite(std::span<const uint8_t> report) override { return static_cast<int>(report.size()); }
  int OnSetFeature(std::span<const uint8_t> report) override {
    return static_cast<int>(report.size());
  }
  int OnGetFeature(std::span<uint8_t>) override { return -1; }
};

// Collects what the monitor reports, from its thread.
class PlugLog {
 public:
  // Called on the monitor's thread; notify_all wakes a WaitFor blocked on the test thread.
  void Add(const HidPlugEvent& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }
  // The first event of this kind whose path starts as the uhid keyboard's, within the wait.
  std::optional<HidPlugEvent> WaitFor(HidPlugEvent::Kind kind) {
    std::unique_lock lock(mutex_);
    std::optional<HidPlugEvent> found;
    // The predicate scans the whole log on every wake-up, so an event logged before WaitFor was
    // called still counts; after kWait (5 s) without a match the result stays empty.
    changed_.wait_for(lock, kWait, [&] {
      for (const auto& event : events_)
        if (event.kind == kind && event.path.rfind(kUhidPathStart, 0) == 0) found = event;
      return found.has_value();
    });
    return found;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<HidPlugEvent> events_;
};

// Looks only for the uhid keyboard's interface, by path prefix; nullopt while enumeration does not
// list it.
std::optional<std::wstring> EnumeratedPath(platform::Hid& hid) {
  for (const auto& info : hid.Enumerate())
    if (info.path.rfind(kUhidPathStart, 0) == 0) return info.path;
  return std::nullopt;
}

TEST(HidPlugMonitorKernelTest, CreatingAndDestroyingAKeyboardIsReportedWithItsIdentityPath) {
  auto hid = platform::MakeRealBackend<platform::Hid>();
  PlugLog log;
  // The listener goes in before the device is created, so the arrival cannot come before anyone
  // listens.
  hid->SetPlugListener([&log](const HidPlugEvent& event) { log.Add(event); });

  sim::UhidDevice device(std::make_shared<VendorEndpoint>());
  ASSERT_TRUE(device.Create("Keyvane presence keyboard"));
  const auto arrival = log.WaitFor(HidPlugEvent::Kind::Arrival);
  ASSERT_TRUE(arrival.has_value()) << "no arrival reported within 5 s";
  // The path is the one enumeration gives, so the program finds what it was told about.
  EXPECT_EQ(EnumeratedPath(*hid), arrival->path);

  device.Destroy();
  const auto removal = log.WaitFor(HidPlugEvent::Kind::Removal);
  ASSERT_TRUE(removal.has_value()) << "no removal reported within 5 s";
  EXPECT_EQ(removal->path, arrival->path);
  // hid was declared before log and so outlives it; clearing the listener keeps the monitor from
  // calling into log once log is gone.
  hid->SetPlugListener({});
}

TEST(HidPlugMonitorKernelTest, AKeyboardPresentBeforeListeningIsKnownByPathAtItsRemoval) {
  sim::UhidDevice device(std::make_shared<VendorEndpoint>());
  ASSERT_TRUE(device.Create("Keyvane presence keyboard"));
  auto hid = platform::MakeRealBackend<platform::Hid>();
  std::optional<std::wstring> path;
  // The device was made before any back end existed, so its presence is learned only by
  // enumerating, every 20 ms for up to 5 s.
  for (auto waited = 0ms; !path && waited < kWait; waited += 20ms) {
    std::this_thread::sleep_for(20ms);
    path = EnumeratedPath(*hid);
  }
  ASSERT_TRUE(path.has_value()) << "the uhid keyboard never showed up";

  // A fresh back end: only its own look at the nodes at start can know the path.
  hid = platform::MakeRealBackend<platform::Hid>();
  PlugLog log;
  hid->SetPlugListener([&log](const HidPlugEvent& event) { log.Add(event); });
  // Only the removal is awaited: the device already existed when this back end started listening,
  // so there is no arrival to hear.
  device.Destroy();
  const auto removal = log.WaitFor(HidPlugEvent::Kind::Removal);
  ASSERT_TRUE(removal.has_value()) << "no removal reported within 5 s";
  EXPECT_EQ(removal->path, *path);
  hid->SetPlugListener({});
}

// Records the device changes a window receives.
class DeviceChangeWindow final : public platform::WindowHandler {
 public:
  platform::LParam OnWindowMessage(platform::WindowId, uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) override {
    if (message != platform::WM_DEVICECHANGE) return 0;
    // lparam carries a pointer to the broadcast; its fields are copied out at once so the checks
    // can run after the pump returns.
    const auto* broadcast = reinterpret_cast<const platform::DeviceInterfaceBroadcast*>(lparam);
    received.push_back({wparam, broadcast->device_type, broadcast->name});
    return 0;
  }
  struct Change {
    platform::WParam event;
    uint32_t device_type;
    std::wstring path;
  };
  std::vector<Change> received;
};

TEST(HidPlugMonitorKernelTest, TheWindowReceivesArrivalAndRemovalAsDeviceChanges) {
  auto windows = std::make_shared<platform::HeadlessWindows>();
  platform::ScopedBackend<platform::Windows> installed_windows(windows);
  platform::ScopedBackend<platform::Hid> hid(platform::MakeRealBackend<platform::Hid>());
  DeviceChangeWindow handler;
  platform::WindowParams params;
  params.handler = &handler;
  params.rect = {0, 0, 10, 10};
  const platform::WindowId window = windows->Create(params);
  ASSERT_NE(window, 0u);
  DeviceNotifications notifications;
  notifications.Register(window);

  // The handler's list is checked right after each PumpUntilIdle, then the loop sleeps 20 ms, for
  // up to 5 s in all; count is a running total, so 1 waits for the arrival and 2 for the removal.
  auto wait_for_changes = [&](size_t count) {
    for (auto waited = 0ms; waited < kWait; waited += 20ms) {
      windows->PumpUntilIdle();
      if (handler.received.size() >= count) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  };
  sim::UhidDevice device(std::make_shared<VendorEndpoint>());
  ASSERT_TRUE(device.Create("Keyvane presence keyboard"));
  ASSERT_TRUE(wait_for_changes(1)) << "no WM_DEVICECHANGE for the arrival within 5 s";
  device.Destroy();
  ASSERT_TRUE(wait_for_changes(2)) << "no WM_DEVICECHANGE for the removal within 5 s";
  notifications.Unregister();

  // Exactly two: an extra arrival or removal in the meantime fails here.
  ASSERT_EQ(handler.received.size(), 2u);
  EXPECT_EQ(handler.received[0].event, platform::DBT_DEVICEARRIVAL);
  EXPECT_EQ(handler.received[1].event, platform::DBT_DEVICEREMOVECOMPLETE);
  for (const auto& change : handler.received) {
    EXPECT_EQ(change.device_type, platform::DBT_DEVTYP_DEVICEINTERFACE);
    EXPECT_EQ(change.path.rfind(kUhidPathStart, 0), 0u);
  }
  EXPECT_EQ(handler.received[0].path, handler.received[1].path);
  windows->Destroy(window);
}

}  // namespace

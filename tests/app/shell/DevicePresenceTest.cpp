// Device presence against the fake HID bus and the simulated keyboard: what a refresh finds as
// interfaces come and go, which plug notifications call for a refresh, how notifications reach the
// window, and a refresh swapping handles while another thread sends.
#include "app/shell/DevicePresence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/device/DeviceLink.h"
#include "app/shell/DeviceNotifications.h"
#include "app/shell/JobCodes.h"
#include "app/shell/SimulatorControl.h"
#include "platform/Backend.h"
#include "platform/DeviceBroadcast.h"
#include "platform/fake/FakeHidBus.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/SimulatedKeyboard.h"

namespace {

using State = DevicePresence::WindowState;

// Every record carries this type, and connected_types lists it once per connected mode, so two
// connected modes give {201, 201}.
constexpr int kType = 201;
constexpr wchar_t kBleService[] = L"{00001812-0000-1000-8000-00805f9b34fb}";

// The interface piece is formatted with four upper-case hex digits per id, which presence matches
// against device paths. An empty product name puts no demand on the interface; a non-empty name
// must be reported by the interface for the record to match.
ModeRecord Record(int connection_mode, int pid, std::wstring product_name = L"") {
  ModeRecord record;
  record.device_type = kType;
  record.connection_mode = connection_mode;
  record.vid = sim::kVendorId;
  record.pid = pid;
  record.product_name = std::move(product_name);
  wchar_t piece[32];
  // "VID_XXXX&PID_XXXX&MI_01" is 23 characters, which fits the 32-wide buffer as long as each id
  // fits in four hex digits.
  std::swprintf(piece, 32, L"VID_%04X&PID_%04X&MI_01", sim::kVendorId, pid);
  record.hid_interface = piece;
  return record;
}

// The link chooses this interface 1 path as the one commands go to, so the notification cases
// below use it too.
std::wstring CommandPath(int connection_mode) {
  return sim::SimulatedKeyboard::InterfacePath(connection_mode, 1);
}

// Registers modes 0 to 2 on the link and as presence records in the same order, so index i of
// ConnectedFlags is mode i.
class PresenceRefreshTest : public testing::Test {
 protected:
  PresenceRefreshTest() {
    for (int mode = 0; mode <= 2; ++mode) {
      const ModeRecord record = Record(mode, sim::kProductIds[mode]);
      link_.AddSupportedMode({record.vid, record.pid, L"", kType, mode, record.hid_interface});
      records_.push_back(record);
    }
    presence_.SetModeRecords(records_);
  }

  std::vector<int> ConnectedFlags() const {
    std::vector<int> flags;
    for (const auto& record : presence_.ModeRecords())
      flags.push_back(record.connected);
    return flags;
  }

  // Construction follows declaration order: the bus exists before it is installed as the HID
  // backend and handed to the keyboard. The link and presence are destroyed before the keyboard
  // and the backend.
  std::shared_ptr<platform::FakeHidBus> bus_ = std::make_shared<platform::FakeHidBus>();
  platform::ScopedBackend<platform::Hid> hid_{bus_};
  sim::SimulatedKeyboard keyboard_{bus_};
  DeviceLink link_;
  std::vector<ModeRecord> records_;
  DevicePresence presence_;
};

TEST_F(PresenceRefreshTest, EachRefreshMarksExactlyTheModelsFoundThen) {
  keyboard_.PlugMode(0);
  keyboard_.PlugMode(2);
  DevicePresence::Outcome outcome = presence_.Refresh(link_, kType);
  EXPECT_EQ(ConnectedFlags(), (std::vector<int>{1, 0, 1}));
  // Modes 0 and 2 are connected, so the type appears twice.
  EXPECT_EQ(outcome.connected_types, (std::vector<int>{kType, kType}));
  EXPECT_EQ(outcome.window_state, State::Working);

  // Pulled out without any notification being handled: the next scan must not keep them.
  keyboard_.UnplugMode(0);
  keyboard_.UnplugMode(2);
  outcome = presence_.Refresh(link_, kType);
  EXPECT_EQ(ConnectedFlags(), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(outcome.any_interface);
  EXPECT_FALSE(outcome.keyboard_connected);
  EXPECT_TRUE(outcome.connected_types.empty());
  // With no interface found, the connection mode falls back to -1.
  EXPECT_EQ(outcome.connection_mode, -1);
  EXPECT_EQ(outcome.window_state, State::NoDevice);
  // Finding nothing also closes the link.
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_EQ(presence_.LastOutcome().window_state, State::NoDevice);
}

TEST_F(PresenceRefreshTest, CablePluggedWhileAReceiverIsOpenTakesOverTheCommands) {
  keyboard_.PlugMode(1);
  DevicePresence::Outcome outcome = presence_.Refresh(link_, kType);
  EXPECT_EQ(outcome.connection_mode, 1);
  EXPECT_EQ(link_.ChosenPath(), CommandPath(1));

  keyboard_.PlugMode(0);
  // The broadcast goes in as an LParam, the same form a window message carries.
  ASSERT_EQ(presence_.JobForDeviceChange(platform::DBT_DEVICEARRIVAL,
                                         reinterpret_cast<platform::LParam>(
                                             DeviceNotifications::BroadcastFor(CommandPath(0)))),
            kJobDeviceArrived);
  outcome = presence_.Refresh(link_, kType);
  EXPECT_EQ(outcome.connection_mode, 0);
  EXPECT_EQ(outcome.window_state, State::Working);
  // The cable and the receiver are both marked, and the absent mode 2 stays unmarked.
  EXPECT_EQ(ConnectedFlags(), (std::vector<int>{1, 1, 0}));
  // Both were opened again: the old receiver handle is gone, one new one per interface is open.
  EXPECT_EQ(bus_->OpenHandles(CommandPath(0)), 1);
  EXPECT_EQ(bus_->OpenHandles(CommandPath(1)), 1);
  EXPECT_EQ(link_.ChosenPath(), CommandPath(0));
  // Earlier reports are cleared so that only the write below is counted.
  keyboard_.Firmware().ClearReports();
  const std::vector<uint8_t> report(65, 0);
  // A full write of the 65-byte report returns 65.
  ASSERT_EQ(link_.WriteOutput(report), 65);
  const auto reports = keyboard_.Firmware().Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The firmware tags the report with mode 0, which proves the write went over the cable.
  EXPECT_EQ(reports[0].connection_mode, 0);
}

TEST_F(PresenceRefreshTest, AReceiverWithoutAMatchingRecordLeavesThePagesHidden) {
  // The receiver's record asks for a product string the interface does not report.
  records_[1] = Record(1, sim::kProductIds[1], L"Another keyboard");
  presence_.SetModeRecords(records_);
  keyboard_.PlugMode(1);
  const DevicePresence::Outcome outcome = presence_.Refresh(link_, kType);
  // An interface was seen, but without a matching record the keyboard does not count as connected,
  // and the found mode 1 is still reported.
  EXPECT_TRUE(outcome.any_interface);
  EXPECT_FALSE(outcome.keyboard_connected);
  EXPECT_EQ(outcome.connection_mode, 1);
  EXPECT_EQ(outcome.window_state, State::WirelessWithoutRecord);
  EXPECT_EQ(ConnectedFlags(), (std::vector<int>{0, 0, 0}));
}

TEST_F(PresenceRefreshTest, NotificationsCallForARefreshOnlyWhenTheyConcernAMarkedOrKnownModel) {
  keyboard_.PlugMode(0);
  presence_.Refresh(link_, kType);  // marks the cable only
  struct Case {
    const char* label;
    platform::WParam event;
    std::wstring path;
    int job;
  };
  // The lower-case path still gives an arrival job, so path matching ignores case.
  const std::wstring lower_cable = L"\\\\?\\hid#vid_1209&pid_0005&mi_01#sim&0&0001";
  // The cases run in order and share state. Arrivals count when the path holds a record's
  // interface piece and is not a Bluetooth LE path. Removals count only for a marked mode, and
  // handling one clears the mark, so the second cable removal gives 0. Other event codes give 0.
  const Case cases[] = {
      {"receiver arrives", platform::DBT_DEVICEARRIVAL, CommandPath(1), kJobDeviceArrived},
      {"lower-case path", platform::DBT_DEVICEARRIVAL, lower_cable, kJobDeviceArrived},
      {"another device", platform::DBT_DEVICEARRIVAL, L"\\\\?\\HID#VID_046D&PID_C52B#1", 0},
      {"bluetooth LE of ours", platform::DBT_DEVICEARRIVAL, CommandPath(0) + kBleService, 0},
      {"unmarked receiver leaves", platform::DBT_DEVICEREMOVECOMPLETE, CommandPath(1), 0},
      {"node list changed", 0x0007, CommandPath(0), 0},
      {"bluetooth LE removal", platform::DBT_DEVICEREMOVECOMPLETE, CommandPath(0) + kBleService, 0},
      {"marked cable leaves", platform::DBT_DEVICEREMOVECOMPLETE, CommandPath(0),
       kJobDeviceRemoved},
      {"cable leaves again", platform::DBT_DEVICEREMOVECOMPLETE, CommandPath(0), 0},
  };
  for (const Case& c : cases) {
    const auto* broadcast = DeviceNotifications::BroadcastFor(c.path);
    EXPECT_EQ(presence_.JobForDeviceChange(c.event, reinterpret_cast<platform::LParam>(broadcast)),
              c.job)
        << c.label;
  }
  // Arrivals never set a mark, and the handled removal cleared the cable's, so every flag is zero.
  EXPECT_EQ(ConnectedFlags(), (std::vector<int>{0, 0, 0}));

  // A broadcast of another type is not an interface path, and no broadcast at all is nothing.
  platform::DeviceInterfaceBroadcast volume;
  // Device type 2 is not the interface type, so the name is ignored even though it names a known
  // interface.
  volume.device_type = 2;
  volume.name = CommandPath(1);
  EXPECT_EQ(presence_.JobForDeviceChange(platform::DBT_DEVICEARRIVAL,
                                         reinterpret_cast<platform::LParam>(&volume)),
            0);
  // A zero LParam carries no broadcast, and the result is 0.
  EXPECT_EQ(presence_.JobForDeviceChange(platform::DBT_DEVICEARRIVAL, platform::LParam{0}), 0);
}

TEST_F(PresenceRefreshTest, ARecordWithoutAnInterfacePieceReactsToEveryArrivalButBluetoothLE) {
  // A default record has an empty interface piece, which every path contains.
  presence_.SetModeRecords({ModeRecord{}});
  // This overload takes an arrival flag and the path directly instead of a broadcast.
  EXPECT_EQ(presence_.JobForDeviceChange(true, L"\\\\?\\HID#VID_046D&PID_C52B#1"),
            kJobDeviceArrived);
  EXPECT_EQ(presence_.JobForDeviceChange(true, std::wstring(L"\\\\?\\HID#") + kBleService), 0);
  // Not marked connected: its removals change nothing.
  EXPECT_EQ(presence_.JobForDeviceChange(false, L"\\\\?\\HID#VID_046D&PID_C52B#1"), 0);
}

TEST_F(PresenceRefreshTest, RefreshesSwapHandlesSafelyWhileAnotherThreadSends) {
  keyboard_.PlugMode(0);
  keyboard_.PlugMode(1);
  presence_.Refresh(link_, kType);
  std::atomic<bool> sending{true};
  std::atomic<int> delivered{0};
  std::atomic<int> wrong_results{0};
  std::thread sender([&] {
    const std::vector<uint8_t> report(65, 0);
    // Sends at most 3000 reports, or stops sooner when the main loop clears the flag.
    for (int i = 0; i < 3000 && sending; ++i) {
      const int result = link_.WriteOutput(report);
      if (result == 65) ++delivered;
      // -1 is accepted as a write that missed a swap; any other short result counts as wrong.
      if (result != 65 && result != -1) ++wrong_results;
    }
    sending = false;
  });
  // Refreshes while the cable comes and goes (the receiver stays), until the sender is done.
  bool stalled = false;
  // Even rounds plug the cable and odd rounds unplug it, while the receiver stays, so a refresh
  // always leaves some path open.
  for (int round = 0; sending && !stalled; ++round) {
    if (round % 2)
      keyboard_.UnplugMode(0);
    else
      keyboard_.PlugMode(0);
    presence_.Refresh(link_, kType);
    keyboard_.Firmware().ClearReports();
    // Let the sender reach the new handles before they are swapped again.
    const int before = delivered;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sending && delivered == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    stalled = sending && delivered == before;
  }
  // Stops the sender as well when the loop ended on a stall.
  sending = false;
  sender.join();
  EXPECT_FALSE(stalled) << "no write reached the keyboard within 5 s of a refresh";
  EXPECT_EQ(wrong_results, 0);
  EXPECT_GT(delivered, 0);
}

// Records the device changes a window receives.
class DeviceChangeWindow final : public platform::WindowHandler {
 public:
  platform::LParam OnWindowMessage(platform::WindowId, uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) override {
    if (message != platform::WM_DEVICECHANGE) return 0;
    // The broadcast is read only after the message has been checked as a device change.
    const auto* broadcast = reinterpret_cast<const platform::DeviceInterfaceBroadcast*>(lparam);
    received.emplace_back(wparam, broadcast->name);
    EXPECT_EQ(broadcast->device_type, platform::DBT_DEVTYP_DEVICEINTERFACE);
    return 0;
  }
  std::vector<std::pair<platform::WParam, std::wstring>> received;
};

class DeviceNotificationsTest : public PresenceRefreshTest {
 protected:
  DeviceNotificationsTest() {
    platform::WindowParams params;
    params.handler = &handler_;
    params.rect = {0, 0, 10, 10};
    window_ = windows_->Create(params);
  }
  ~DeviceNotificationsTest() override { windows_->Destroy(window_); }

  std::shared_ptr<platform::HeadlessWindows> windows_ =
      std::make_shared<platform::HeadlessWindows>();
  platform::ScopedBackend<platform::Windows> installed_windows_{windows_};
  DeviceChangeWindow handler_;
  platform::WindowId window_ = 0;
};

// Notifications are queued for the window's thread, so nothing arrives until the pump runs.
TEST_F(DeviceNotificationsTest, PlugsReachTheWindowAsDeviceChangesOnItsThread) {
  ASSERT_NE(window_, 0u);
  DeviceNotifications notifications;
  notifications.Register(window_);
  // From another thread, as the real monitor reports.
  std::thread([&] { keyboard_.PlugMode(0); }).join();
  keyboard_.UnplugMode(0);
  EXPECT_TRUE(handler_.received.empty()) << "delivered before the window's thread looked";
  windows_->PumpUntilIdle();
  using Change = std::pair<platform::WParam, std::wstring>;
  // Each plug or unplug reports interfaces 0, 1 and 3 of the mode, in that order.
  const std::vector<Change> expected = {
      {platform::DBT_DEVICEARRIVAL, sim::SimulatedKeyboard::InterfacePath(0, 0)},
      {platform::DBT_DEVICEARRIVAL, sim::SimulatedKeyboard::InterfacePath(0, 1)},
      {platform::DBT_DEVICEARRIVAL, sim::SimulatedKeyboard::InterfacePath(0, 3)},
      {platform::DBT_DEVICEREMOVECOMPLETE, sim::SimulatedKeyboard::InterfacePath(0, 0)},
      {platform::DBT_DEVICEREMOVECOMPLETE, sim::SimulatedKeyboard::InterfacePath(0, 1)},
      {platform::DBT_DEVICEREMOVECOMPLETE, sim::SimulatedKeyboard::InterfacePath(0, 3)},
  };
  EXPECT_EQ(handler_.received, expected);

  notifications.Unregister();
  keyboard_.PlugMode(1);
  windows_->PumpUntilIdle();
  // After Unregister, plugging mode 1 adds nothing.
  EXPECT_EQ(handler_.received.size(), expected.size());
}

TEST_F(DeviceNotificationsTest, SimulatorRequestsPlugAndUnplugTheChosenConnection) {
  ASSERT_NE(window_, 0u);
  DeviceNotifications notifications;
  notifications.Register(window_);
  // With no simulator attached, a request returns 0 and does nothing.
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kPlug, 0), 0) << "no simulator attached";
  AttachSimulator([this](bool plug, int mode) {
    if (plug)
      keyboard_.PlugMode(mode);
    else
      keyboard_.UnplugMode(mode);
  });
  struct Case {
    platform::WParam action;
    platform::LParam mode;
    long result;
    std::vector<bool> plugged;
  };
  // The cases build on each other. kEveryMode applies to all three modes, while mode 3 and action
  // 7 are refused with 0 and leave the plug state as it was.
  const Case cases[] = {
      {SimulatorRequest::kPlug, 2, 1, {false, false, true}},
      {SimulatorRequest::kPlug, SimulatorRequest::kEveryMode, 1, {true, true, true}},
      {SimulatorRequest::kUnplug, 0, 1, {false, true, true}},
      {SimulatorRequest::kUnplug, 3, 0, {false, true, true}},
      {7, 1, 0, {false, true, true}},
      {SimulatorRequest::kUnplug, SimulatorRequest::kEveryMode, 1, {false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandleSimulatorRequest(c.action, c.mode), c.result);
    for (int mode = 0; mode <= 2; ++mode)
      EXPECT_EQ(keyboard_.IsPlugged(mode), c.plugged[mode]) << "mode " << mode;
  }
  // Detaching the simulator before pumping leaves the notifications it caused queued for the
  // window.
  AttachSimulator({});
  windows_->PumpUntilIdle();
  // Three interfaces in each of: 2 in, 0 and 1 in, 0 out, 1 and 2 out.
  EXPECT_EQ(handler_.received.size(), 18u);
}

}  // namespace

// The main window following the simulated keyboard as it is plugged and unplugged while the
// program runs: a simulator request on the window's thread, the bus announcing the change, the
// window's device-change handling queueing the refresh, the worker refreshing, the window applying.
#include <gtest/gtest.h>

#include "app/device/DeviceLink.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/JobCodes.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/SimulatorControl.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/FakeHidBus.h"
#include "platform/fake/FakeSettings.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/support/ScratchFolder.h"
#include "ui/core/Manager.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/MText.h"

namespace {

// The worker's cycles are run by the test; jobs that need the keyboard are only recorded.
class SteppedKeyboardDlg : public KeyboardDlg {
 public:
  void Cycle() { Worker().Cycle(); }
  // Runs every queued job, as the worker would.
  void RunAllJobs() {
    for (int i = 0; i < 20 && !Worker().Jobs().Empty(); ++i)
      Worker().Cycle();
  }

 protected:
  void StartWorker() override {}
  void RunKeyboardJob(int) override {}
};

class PresenceWindowTest : public testing::Test {
 protected:
  PresenceWindowTest() {
    folders_->SetProgramFolder(std::filesystem::path(KEYVANE_BINARY_DIR) / "bin");
    SetCurrentLanguage(kLanguageEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
    AttachSimulator([this](bool plug, int mode) {
      if (plug)
        keyboard_.PlugMode(mode);
      else
        keyboard_.UnplugMode(mode);
    });
  }
  ~PresenceWindowTest() override {
    AttachSimulator({});
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
  }

  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }

  // What `keyvanectl sim plug|unplug` posts, handled as the window's thread gets to it; then the
  // worker's refresh and the window's apply.
  void Simulate(platform::WParam action, platform::LParam mode) {
    dialog_.PostMessageW(MainWindowMessage::kSimulatorRequest, action, mode);
    Headless().PumpUntilIdle();
    dialog_.RunAllJobs();
    Headless().PumpUntilIdle();
  }

  bool Working() {
    return dialog_.tab_control->IsVisible() &&
           dialog_.no_device_text->GetControlTitle() == Text(60);
  }
  bool NoDevice() {
    return !dialog_.tab_control->IsVisible() &&
           dialog_.no_device_text->GetControlTitle() == Text(61) &&
           dialog_.current_page == PageId::kHome;
  }

  ScratchFolder scratch_;
  std::shared_ptr<platform::FakeFolders> folders_ =
      std::make_shared<platform::FakeFolders>(scratch_.Path());
  platform::ScopedBackend<platform::Folders> installed_folders_{folders_};
  platform::ScopedBackend<platform::Settings> settings_{std::make_shared<platform::FakeSettings>()};
  platform::ScopedBackend<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};
  platform::ScopedBackend<platform::Timers> timers_{std::make_shared<platform::FakeTimers>()};
  platform::ScopedBackend<platform::Tray> tray_{std::make_shared<platform::FakeTray>()};
  std::shared_ptr<platform::FakeHidBus> bus_ = std::make_shared<platform::FakeHidBus>();
  platform::ScopedBackend<platform::Hid> hid_{bus_};
  sim::SimulatedKeyboard keyboard_{bus_};
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
  SteppedKeyboardDlg dialog_;
};

TEST_F(PresenceWindowTest, UnplugAndPlugSwitchTheWindowBetweenItsStates) {
  keyboard_.PlugMode(0);
  ASSERT_TRUE(dialog_.CreateMainWindow());
  dialog_.RunAllJobs();
  Headless().PumpUntilIdle();
  dialog_.RunAllJobs();
  ASSERT_TRUE(Working());

  Simulate(SimulatorRequest::kUnplug, SimulatorRequest::kEveryMode);
  EXPECT_TRUE(NoDevice());
  EXPECT_FALSE(dialog_.AnyInterface());
  EXPECT_FALSE(DeviceLink::Instance().IsOpen());

  // The second receiver alone: a wireless connection whose record finds its interface.
  Simulate(SimulatorRequest::kPlug, 2);
  EXPECT_TRUE(Working());
  EXPECT_EQ(dialog_.ConnectionMode(), 2);

  // The cable plugged while the receiver is open takes over.
  Simulate(SimulatorRequest::kPlug, 0);
  EXPECT_TRUE(Working());
  EXPECT_EQ(dialog_.ConnectionMode(), 0);
  EXPECT_EQ(DeviceLink::Instance().ChosenPath(), sim::SimulatedKeyboard::InterfacePath(0, 1));

  // Pulling the cable leaves the receiver working.
  Simulate(SimulatorRequest::kUnplug, 0);
  EXPECT_TRUE(Working());
  EXPECT_EQ(dialog_.ConnectionMode(), 2);
  EXPECT_EQ(DeviceLink::Instance().ChosenPath(), sim::SimulatedKeyboard::InterfacePath(2, 1));

  Simulate(SimulatorRequest::kUnplug, 2);
  EXPECT_TRUE(NoDevice());
}

TEST_F(PresenceWindowTest, OnlyChangesOfTheKeyboardsOwnInterfacesQueueARefresh) {
  ASSERT_TRUE(dialog_.CreateMainWindow());
  dialog_.RunAllJobs();
  Headless().PumpUntilIdle();
  ASSERT_TRUE(NoDevice());

  // The receiver's three interfaces arrive: only the command interface matches a record.
  dialog_.PostMessageW(MainWindowMessage::kSimulatorRequest, SimulatorRequest::kPlug, 1);
  Headless().PumpUntilIdle();
  EXPECT_EQ(dialog_.Worker().Jobs().Codes(), (std::vector<int>{kJobDeviceArrived}));
  dialog_.RunAllJobs();
  Headless().PumpUntilIdle();
  dialog_.RunAllJobs();
  ASSERT_TRUE(Working());

  // The side channel alone leaves: the record of the receiver names the command interface.
  keyboard_.RemoveSideChannel(1);
  Headless().PumpUntilIdle();
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
  dialog_.PostMessageW(MainWindowMessage::kSimulatorRequest, SimulatorRequest::kUnplug, 1);
  Headless().PumpUntilIdle();
  EXPECT_EQ(dialog_.Worker().Jobs().Codes(), (std::vector<int>{kJobDeviceRemoved}));
}

}  // namespace

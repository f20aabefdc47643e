// The main window following the simulated keyboard as it is plugged and unplugged while the
// program runs: a simulator request on the window's thread, the bus announcing the change, the
// window's device-change handling queueing the refresh, the worker refreshing, the window applying;
// and the device selector of the home page, marked by each refresh and pressed by real clicks.
#include <gtest/gtest.h>

#include <thread>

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
#include "tests/support/MainWindowBackends.h"
#include "tests/support/ScratchFolder.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MPicture.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/CDeviceCtrl.h"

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

class PresenceWindowTest : public testing::Test, protected MainWindowBackends {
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

  // Creates the window and runs its start-up jobs with the modes of the keyboard plugged.
  void Open(std::initializer_list<int> modes) {
    for (int mode : modes)
      keyboard_.PlugMode(mode);
    ASSERT_TRUE(dialog_.CreateMainWindow());
    dialog_.RunAllJobs();
    Headless().PumpUntilIdle();
    dialog_.RunAllJobs();
  }

  LumoUI::CDeviceCtrl& Selector() {
    return dynamic_cast<LumoUI::CDeviceCtrl&>(*dialog_.device_selector);
  }

  // Goes to the home page as its tab would, then presses the selector's row `index` with the
  // mouse. False when the row is not drawn.
  bool PressModel(int index) {
    dialog_.tab_control->SetSelectItem(0);
    const LumoUI::CRect row = Selector().GetDeviceRect(index);
    if (row.IsRectEmpty()) return false;
    const platform::Point centre{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    Headless().MoveMouse(dialog_.GetSafeHwnd(), centre);
    Headless().Click(dialog_.GetSafeHwnd(), centre);
    Headless().PumpUntilIdle();
    return true;
  }

  bool Working() {
    return dialog_.tab_control->IsVisible() &&
           dialog_.no_device_text->GetControlTitle() == Text(60);
  }
  bool NoDevice() {
    return !dialog_.tab_control->IsVisible() && !dialog_.tab_strip_area->IsVisible() &&
           dialog_.no_device_text->GetControlTitle() == Text(61) &&
           dialog_.current_page == PageId::kHome;
  }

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

TEST_F(PresenceWindowTest, SelectorListsTheConfiguredModelsAndEachRefreshMarksTheConnectedOnes) {
  Open({});
  ASSERT_TRUE(NoDevice());
  const std::vector<KeyboardModel>& models = dialog_.Models();
  ASSERT_GE(models.size(), 2u) << "the shipped configuration lists two models";
  ASSERT_EQ(models[0].device_type, 201);
  EXPECT_EQ(Selector().GetDeviceCount(), static_cast<int>(models.size()));
  EXPECT_EQ(Selector().GetConnectCount(), 0);
  EXPECT_TRUE(Selector().GetDeviceRect(0).IsRectEmpty()) << "nothing is listed without a keyboard";

  Simulate(SimulatorRequest::kPlug, 0);
  ASSERT_TRUE(Working());
  EXPECT_EQ(Selector().GetConnectCount(), 1);
  EXPECT_EQ(Selector().GetCurDeviceType(), 201);
  // The one connected model takes the selector's first row.
  EXPECT_EQ(Selector().GetDeviceRect(0),
            LumoUI::CRect(400, 318, 880, 318 + LumoUI::CDeviceCtrl::kRowHeight));
  EXPECT_TRUE(Selector().GetDeviceRect(1).IsRectEmpty());
  EXPECT_TRUE(dialog_.battery->IsVisible());
  EXPECT_TRUE(dialog_.connection_picture->IsVisible());

  // Unplugged, the model is no longer listed and the caption claims no connection.
  Simulate(SimulatorRequest::kUnplug, 0);
  ASSERT_TRUE(NoDevice());
  EXPECT_TRUE(Selector().GetDeviceRect(0).IsRectEmpty());
  EXPECT_FALSE(dialog_.battery->IsVisible());
  EXPECT_FALSE(dialog_.connection_picture->IsVisible());
}

TEST_F(PresenceWindowTest, TheWorkerOnlyRefreshesAndTheWindowAppliesOnItsOwnThread) {
  Open({});
  ASSERT_TRUE(NoDevice());
  keyboard_.PlugMode(0);
  Headless().PumpUntilIdle();
  ASSERT_EQ(dialog_.Worker().Jobs().Codes(), (std::vector<int>{kJobDeviceArrived}));
  // The refresh runs on a thread of its own, as the worker's would.
  std::thread worker([&] { dialog_.Cycle(); });
  worker.join();
  EXPECT_EQ(dialog_.Presence().LastOutcome().window_state, DevicePresence::WindowState::Working);
  EXPECT_EQ(dialog_.Presence().LastOutcome().connected_types, (std::vector<int>{201}));
  // Nothing on the window has changed before its message loop runs.
  EXPECT_TRUE(NoDevice());
  EXPECT_EQ(Selector().GetConnectCount(), 0);
  EXPECT_TRUE(Selector().GetDeviceRect(0).IsRectEmpty());
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty()) << "jobs 13 and 5 come with the apply";

  Headless().PumpUntilIdle();
  EXPECT_TRUE(Working());
  EXPECT_EQ(Selector().GetConnectCount(), 1);
  EXPECT_EQ(dialog_.Worker().Jobs().Codes(),
            (std::vector<int>{kJobFirmwareCheck, kJobReloadPages}));
}

// A second model of the configuration, the one of device type 101, plugged by its cable beside
// the first.
TEST_F(PresenceWindowTest, TwoConnectedModelsAreListedARowApartAndAPressChoosesOne) {
  sim::SimulatedIdentity second_identity;
  second_identity.product_ids = {0x0008, 0, 0};
  sim::SimulatedKeyboard second{bus_, second_identity};
  second.PlugMode(0);
  Open({0});
  ASSERT_TRUE(Working());
  dialog_.RunAllJobs();
  ASSERT_EQ(Selector().GetConnectCount(), 2);
  const LumoUI::CRect first = Selector().GetDeviceRect(0);
  const LumoUI::CRect other = Selector().GetDeviceRect(1);
  EXPECT_EQ(other.top - first.top, LumoUI::CDeviceCtrl::kRowPitch);

  // The other model: its type becomes the selector's, the worker is told, the pages come back.
  ASSERT_TRUE(PressModel(1));
  EXPECT_EQ(Selector().GetCurDeviceType(), 101);
  EXPECT_EQ(dialog_.Worker().Jobs().Codes(), (std::vector<int>{kJobSelectorChanged}));
  EXPECT_TRUE(dialog_.tab_control->IsVisible());
  EXPECT_TRUE(dialog_.tab_strip_area->IsVisible());
  EXPECT_EQ(dialog_.current_page, PageId::kKeyAssignment);
  dialog_.RunAllJobs();  // the worker drops job 4

  // The current model: nothing for the worker.
  ASSERT_TRUE(PressModel(0));
  EXPECT_EQ(Selector().GetCurDeviceType(), 201);
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
  EXPECT_EQ(dialog_.current_page, PageId::kKeyAssignment);
  EXPECT_TRUE(dialog_.tab_control->IsVisible());
}

TEST_F(PresenceWindowTest, ASelectorPressAnswersByTheChosenModel) {
  sim::SimulatedIdentity second_identity;
  second_identity.product_ids = {0x0008, 0, 0};
  sim::SimulatedKeyboard second{bus_, second_identity};
  second.PlugMode(0);
  Open({0});
  dialog_.RunAllJobs();
  const unsigned selector = MainWindowId::kDeviceSelector;
  struct Case {
    const char* label;
    int row;
    long answer;
    std::vector<int> jobs;
  };
  const Case cases[] = {{"the current model", 0, 1, {}},
                        {"another model", 1, 1, {kJobSelectorChanged}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(PressModel(c.row));  // makes the row's model the selector's current one
    dialog_.RunAllJobs();
    EXPECT_EQ(dialog_.OnMessage(selector, LumoUI::NOTIFY_PRESSED, c.row, 0), c.answer);
    EXPECT_EQ(dialog_.Worker().Jobs().Codes(), c.jobs);
    dialog_.RunAllJobs();
  }
  // Other codes are not the selector's press.
  EXPECT_EQ(dialog_.OnMessage(selector, LumoUI::NOTIFY_CLICKED, 0, 0), 0);

  // Without a connected model there is nothing to choose: the answer is 0 and the window stays
  // in its no-device state.
  second.UnplugMode(0);
  Simulate(SimulatorRequest::kUnplug, SimulatorRequest::kEveryMode);
  ASSERT_TRUE(NoDevice());
  EXPECT_EQ(dialog_.OnMessage(selector, LumoUI::NOTIFY_PRESSED, 0, 0), 0);
  EXPECT_TRUE(NoDevice());
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
}

// Over a receiver the caption shows the receiver's picture and the selector leads to the lighting.
TEST_F(PresenceWindowTest, TheConnectionModeChoosesThePictureAndTheSelectorsPage) {
  struct Case {
    int mode;
    const wchar_t* picture;
    unsigned page;
  };
  Open({});
  for (const Case c : {Case{1, L"icon\\mode_receiver.png", PageId::kLighting},
                       Case{2, L"icon\\mode_receiver.png", PageId::kLighting},
                       Case{0, L"icon\\mode_usb.png", PageId::kKeyAssignment}}) {
    SCOPED_TRACE(c.mode);
    Simulate(SimulatorRequest::kUnplug, SimulatorRequest::kEveryMode);
    ASSERT_TRUE(NoDevice());
    Simulate(SimulatorRequest::kPlug, c.mode);
    ASSERT_TRUE(Working());
    EXPECT_EQ(static_cast<LumoUI::MPicture*>(dialog_.connection_picture)->GetImagePath(),
              c.picture);
    dialog_.RunAllJobs();
    ASSERT_TRUE(PressModel(0));
    EXPECT_EQ(dialog_.current_page, c.page);
    EXPECT_TRUE(dialog_.pages[c.page]->IsVisible());
    EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
  }
}

}  // namespace

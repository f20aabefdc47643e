// The macro page of the main window on the headless back end: real clicks make a macro, and keys
// pressed while it records reach its record list and the database through the key hook.
#include "app/pages/MacroPage.h"

#include <gtest/gtest.h>

#include "app/device/DeviceLink.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeKeyHook.h"
#include "tests/support/MainWindowBackends.h"
#include "ui/core/Manager.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/keyboard/CRecordList.h"

namespace {

using Button = platform::HeadlessWindows::Button;
const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";
constexpr int kEnglish = 1033;

class SteppedKeyboardDlg : public KeyboardDlg {
 protected:
  void StartWorker() override {}
};

class MacroPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  MacroPageTest() {
    SetCurrentLanguage(kEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  ~MacroPageTest() override {
    if (dialog_) dialog_->Close();
    dialog_.reset();
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
  }
  void SetUp() override {
    folders_->SetProgramFolder(kProgramFolder);
    keyboard_.PlugMode(0);
    dialog_ = std::make_unique<SteppedKeyboardDlg>();
    ASSERT_TRUE(dialog_->CreateMainWindow());
    dialog_->Worker().Cycle();  // software check
    dialog_->Worker().Cycle();  // first refresh
    Headless().PumpUntilIdle();
    dialog_->tab_control->SetSelectItem(2);
    dialog_->SwitchPage(2);
    Headless().PumpUntilIdle();
    ASSERT_EQ(dialog_->current_page, PageId::kMacros);
    records_ = dynamic_cast<LumoUI::CRecordList*>(dialog_->GetControl(MacroPage::kRecordList));
    ASSERT_TRUE(records_);
  }

  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }
  void ClickAt(platform::Point point) {
    Headless().MoveMouse(dialog_->GetSafeHwnd(), point);
    Headless().Click(dialog_->GetSafeHwnd(), point, Button::Left);
    Headless().PumpUntilIdle();
  }
  void ClickNew() { ClickAt({405, 169}); }
  void ClickRecordButton() { ClickAt({1280 - 250, 720 - 41}); }
  bool Press(uint32_t vk, uint32_t scan, bool pressed) {
    platform::KeyHookEvent event;
    event.pressed = pressed;
    event.virtual_key = vk;
    event.scan_code = scan;
    return hook_->Inject(event);
  }
  void Wait(int ms) {
    static_cast<platform::FakeClock&>(*clock_).Advance(std::chrono::milliseconds(ms));
  }
  std::vector<std::string> StoredItems(int macro_id) {
    std::vector<MacroItem> items;
    DataStore::Instance().GetMacroItems(macro_id, items);
    std::vector<std::string> rows;
    for (const MacroItem& item : items)
      rows.push_back(std::to_string(item.type) + " " + std::to_string(item.value) + " " +
                     std::to_string(item.delay_time));
    return rows;
  }

  std::shared_ptr<platform::FakeKeyHook> hook_ = std::make_shared<platform::FakeKeyHook>();
  platform::ScopedBackend<platform::KeyHook> installed_hook_{hook_};
  std::unique_ptr<KeyboardDlg> dialog_;
  LumoUI::CRecordList* records_ = nullptr;
};

TEST_F(MacroPageTest, RecordingFillsTheRecordListWithDownsUpsAndDelays) {
  ClickNew();
  std::vector<MacroInfo> macros;
  ASSERT_EQ(DataStore::Instance().GetAllMacros(macros), 1);
  EXPECT_EQ(macros[0].name, L"Macro 1");
  const int id = macros[0].macro_id;

  ClickRecordButton();  // Start
  ASSERT_TRUE(hook_->IsInstalled());
  EXPECT_FALSE(dialog_->tab_control->IsEnabled());
  EXPECT_FALSE(Press(162, 29, false));  // Ctrl, held since before: its key-up goes on
  EXPECT_TRUE(Press('A', 30, true));
  Wait(120);
  EXPECT_TRUE(Press('A', 30, true));  // auto-repeat
  Wait(80);
  EXPECT_TRUE(Press('A', 30, false));
  Wait(50);
  EXPECT_TRUE(Press(161, 54, true));
  EXPECT_FALSE(Press(175, 0x30, true));  // volume up: passed on, never recorded
  EXPECT_TRUE(Press(161, 54, false));
  EXPECT_TRUE(Press(16, 42, true));  // generic Shift is recorded as left Shift
  Headless().PumpUntilIdle();
  ClickRecordButton();  // Stop
  EXPECT_FALSE(hook_->IsInstalled());
  EXPECT_TRUE(dialog_->tab_control->IsEnabled());

  // The key-up of Ctrl held before the recording is recorded; the list is what was stored.
  EXPECT_EQ(StoredItems(id), (std::vector<std::string>{"3 162 0", "2 65 200", "3 65 50", "2 161 0",
                                                       "3 161 0", "2 160 0"}));
  ASSERT_EQ(records_->GetItemCount(), 6);
  EXPECT_EQ(records_->GetRecordItem(3).text, L"RShift");

  // Left Shift was still down when the recording stopped: the next recording takes its press.
  ClickRecordButton();
  EXPECT_TRUE(Press(16, 42, true));
  Headless().PumpUntilIdle();
  ClickRecordButton();
  EXPECT_EQ(StoredItems(id).size(), 7u);
  EXPECT_EQ(StoredItems(id).back(), "2 160 0");
}

TEST_F(MacroPageTest, RecordingLeftRunningIsStoppedWhenTheWindowCloses) {
  ClickNew();
  ClickRecordButton();
  ASSERT_TRUE(hook_->IsInstalled());
  dialog_->Close();
  EXPECT_FALSE(hook_->IsInstalled());
}

TEST_F(MacroPageTest, RecordingNeedsASelectedMacro) {
  ClickRecordButton();
  EXPECT_FALSE(hook_->IsInstalled());
}

}  // namespace

// The macro page of the main window on the headless back end: real clicks make a macro, and keys
// pressed while it records reach its record list and the database through the key hook.
#include "app/pages/MacroPage.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/device/DeviceLink.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeKeyHook.h"
#include "tests/support/AnswerMessageBox.h"
#include "tests/support/MainWindowBackends.h"
#include "ui/core/Manager.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/keyboard/CRecordList.h"

namespace {

using Button = platform::HeadlessWindows::Button;
// The folder that `SetUp` hands the window as its program folder before creating it.
const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";
constexpr int kEnglish = 1033;

class SteppedKeyboardDlg : public KeyboardDlg {
 protected:
  // No worker thread: `SetUp` runs the worker's cycles itself.
  void StartWorker() override {}
};

class MacroPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  MacroPageTest() {
    SetCurrentLanguage(kEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  // The window is closed before the data store and the device link, so a recording still running
  // is stopped while the store is open.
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
    // The tab is selected and the page switched to directly, and the test checks that the macro
    // page became current before it goes on.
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
  // The pointer is moved before the click, as a real mouse would be, and messages are pumped so
  // the click's effects are done when this returns.
  void ClickAt(platform::Point point, Button button = Button::Left) {
    Headless().MoveMouse(dialog_->GetSafeHwnd(), point);
    Headless().Click(dialog_->GetSafeHwnd(), point, button);
    Headless().PumpUntilIdle();
  }
  // The open popup menu found by its window title; 0 when no menu is open.
  platform::WindowId MenuWindow() {
    return platform::Get<platform::Windows>().FindWindow(L"", L"Menu Window");
  }
  std::vector<std::wstring> MacroNames() {
    std::vector<MacroInfo> macros;
    DataStore::Instance().GetAllMacros(macros);
    std::vector<std::wstring> names;
    for (const MacroInfo& macro : macros)
      names.push_back(macro.name);
    return names;
  }
  // The button positions are client coordinates in the main window.
  void ClickNew() { ClickAt({405, 169}); }
  void ClickDelete() { ClickAt({525, 169}); }
  void ClickCopy() { ClickAt({405, 214}); }
  // The record list's rows (41 high from y 110) and its step buttons above it.
  void ClickStep(int row) { ClickAt({800, 110 + 41 * row + 20}); }
  void ClickDeleteStep() { ClickAt({1280 - 123, 95}); }
  void ClickMoveUp() { ClickAt({1280 - 103, 95}); }
  void ClickMoveDown() { ClickAt({1280 - 83, 95}); }
  // The first row of the macro list.
  static constexpr platform::Point kFirstMacro{200, 96};
  void ClickRecordButton() { ClickAt({1280 - 250, 720 - 41}); }
  // Sends one event through the fake key hook. The result tells whether the hook held the key
  // back: the tests expect true for recorded keys and false for keys it passes on.
  bool Press(uint32_t vk, uint32_t scan, bool pressed) {
    platform::KeyHookEvent event;
    event.pressed = pressed;
    event.virtual_key = vk;
    event.scan_code = scan;
    return hook_->Inject(event);
  }
  void Wait(int ms) {
    // Delays between recorded keys are measured on the fake clock, so advancing it sets the delays
    // exactly.
    static_cast<platform::FakeClock&>(*clock_).Advance(std::chrono::milliseconds(ms));
  }
  // Each stored step as "type value delay". In these tests a key press is type 2 and a release
  // type 3, and a step's delay is the time until the next recorded step.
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
  // The fake hook is installed for the fixture's life, so the page's recording uses it.
  platform::ScopedBackend<platform::KeyHook> installed_hook_{hook_};
  std::unique_ptr<KeyboardDlg> dialog_;
  LumoUI::CRecordList* records_ = nullptr;
};

TEST_F(MacroPageTest, RecordingFillsTheRecordListWithDownsUpsAndDelays) {
  ClickNew();
  std::vector<MacroInfo> macros;
  // A new macro is stored at once and named "Macro 1".
  ASSERT_EQ(DataStore::Instance().GetAllMacros(macros), 1);
  EXPECT_EQ(macros[0].name, L"Macro 1");
  const int id = macros[0].macro_id;

  ClickRecordButton();  // Start
  ASSERT_TRUE(hook_->IsInstalled());
  // The tab control is disabled while a recording runs and enabled again after it stops.
  EXPECT_FALSE(dialog_->tab_control->IsEnabled());
  EXPECT_FALSE(Press(162, 29, false));  // Ctrl, held since before: its key-up goes on
  EXPECT_TRUE(Press('A', 30, true));
  // A down's delay runs until the next recorded step. The auto-repeat is not stored as a step, so
  // A down gets 120 + 80 = 200 and A up gets 50.
  Wait(120);
  EXPECT_TRUE(Press('A', 30, true));  // auto-repeat
  Wait(80);
  EXPECT_TRUE(Press('A', 30, false));
  Wait(50);
  EXPECT_TRUE(Press(161, 54, true));
  EXPECT_FALSE(Press(175, 0x30, true));  // volume up: passed on, never recorded
  EXPECT_TRUE(Press(161, 54, false));
  // Virtual key 16 is stored as 160, the left Shift code.
  EXPECT_TRUE(Press(16, 42, true));  // generic Shift is recorded as left Shift
  Headless().PumpUntilIdle();
  ClickRecordButton();  // Stop
  EXPECT_FALSE(hook_->IsInstalled());
  EXPECT_TRUE(dialog_->tab_control->IsEnabled());

  // The key-up of Ctrl held before the recording is recorded; the list is what was stored.
  EXPECT_EQ(StoredItems(id), (std::vector<std::string>{"3 162 0", "2 65 200", "3 65 50", "2 161 0",
                                                       "3 161 0", "2 160 0"}));
  ASSERT_EQ(records_->GetItemCount(), 6);
  // Row 3 is the press of key 161, which the list shows as "RShift".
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
  // Closing the window removes the hook even though the recording was never stopped.
  dialog_->Close();
  EXPECT_FALSE(hook_->IsInstalled());
}

TEST_F(MacroPageTest, RightClickOnTheListCopiesTheLastCopiedMacroAgainUntilItIsDeleted) {
  auto* page = dynamic_cast<MacroPage*>(dialog_->Page(PageId::kMacros));
  ASSERT_TRUE(page);
  ClickNew();
  // Nothing was copied yet: no menu.
  ClickAt(kFirstMacro, Button::Right);
  EXPECT_EQ(MenuWindow(), 0u);

  ClickCopy();
  // A copy is named after its source with " - 1", and the next copy with " - 2".
  EXPECT_EQ(MacroNames(), (std::vector<std::wstring>{L"Macro 1", L"Macro 1 - 1"}));
  ClickAt(kFirstMacro, Button::Right);
  const platform::WindowId menu = MenuWindow();
  ASSERT_NE(menu, 0u) << "no copy menu after a right click on the list";
  // The menu opens where the button was released.
  const platform::Point cursor =
      platform::Get<platform::Windows>().ClientToScreen(dialog_->GetSafeHwnd(), kFirstMacro);
  const platform::Rect placed = platform::Get<platform::Windows>().GetWindowRect(menu);
  EXPECT_EQ(placed.left, cursor.x);
  EXPECT_EQ(placed.top, cursor.y);
  ASSERT_EQ(page->CopyMenu()->GetItems().size(), 1u);
  // In the menu window's own coordinates, on its only item.
  const platform::Point entry{20, 6 + 17};
  Headless().MoveMouse(menu, entry);
  Headless().Click(menu, entry);
  Headless().PumpUntilIdle();
  EXPECT_EQ(MacroNames(), (std::vector<std::wstring>{L"Macro 1", L"Macro 1 - 1", L"Macro 1 - 2"}));
  EXPECT_EQ(MenuWindow(), 0u) << "the menu stays open after its command";

  // Deleting the source ends "copy again".
  ClickAt(kFirstMacro);
  ClickDelete();
  ASSERT_EQ(MacroNames(), (std::vector<std::wstring>{L"Macro 1 - 1", L"Macro 1 - 2"}));
  // Deleting the source resets the page's copy source to 0, and right clicks open no menu again.
  EXPECT_EQ(page->CopySource(), 0);
  ClickAt(kFirstMacro, Button::Right);
  EXPECT_EQ(MenuWindow(), 0u);
}

TEST_F(MacroPageTest, RecordingWhereKeysAreOnlyWatchedSaysSoOnceAndStillRecords) {
  // The hook can only watch keys, not hold them back; the page warns once and records anyway.
  hook_->SetHoldsKeysBack(false);
  auto* page = dynamic_cast<MacroPage*>(dialog_->Page(PageId::kMacros));
  ASSERT_TRUE(page);
  ClickNew();
  std::vector<MacroInfo> macros;
  ASSERT_EQ(DataStore::Instance().GetAllMacros(macros), 1);

  EXPECT_TRUE(AnswerMessageBox([&] { ClickRecordButton(); }))
      << "the first recording does not say that keys are only watched";
  ASSERT_TRUE(page->Recording());
  ASSERT_TRUE(hook_->IsInstalled());
  Press('A', 30, true);
  Press('A', 30, false);
  Headless().PumpUntilIdle();
  ClickRecordButton();  // Stop
  EXPECT_EQ(StoredItems(macros[0].macro_id).size(), 2u);

  // A second recording in the same window shows no warning and starts at once.
  EXPECT_FALSE(AnswerMessageBox([&] { ClickRecordButton(); })) << "said a second time";
  EXPECT_TRUE(page->Recording());
  ClickRecordButton();
}

TEST_F(MacroPageTest, RecordingThatCannotReadTheKeyboardDoesNotStartAndSaysWhy) {
  // The install fails with this error text. The page shows a message and does not start recording,
  // and the tab control stays enabled.
  hook_->RefuseInstall({"/dev/input/event3: Permission denied"});
  auto* page = dynamic_cast<MacroPage*>(dialog_->Page(PageId::kMacros));
  ASSERT_TRUE(page);
  ClickNew();
  EXPECT_TRUE(AnswerMessageBox([&] { ClickRecordButton(); })) << "a failed start is not reported";
  EXPECT_FALSE(page->Recording());
  EXPECT_FALSE(hook_->IsInstalled());
  EXPECT_TRUE(dialog_->tab_control->IsEnabled());

  // Once the keyboard can be read, the same button records.
  hook_->RefuseInstall({});
  EXPECT_FALSE(AnswerMessageBox([&] { ClickRecordButton(); }));
  EXPECT_TRUE(page->Recording());
  EXPECT_TRUE(hook_->IsInstalled());
  ClickRecordButton();
}

TEST_F(MacroPageTest, TheStepButtonsMoveAndDeleteTheSelectedStepAndStoreTheOrder) {
  ClickNew();
  std::vector<MacroInfo> macros;
  ASSERT_EQ(DataStore::Instance().GetAllMacros(macros), 1);
  const int id = macros[0].macro_id;
  ClickRecordButton();
  Press('A', 30, true);
  Wait(30);
  Press('A', 30, false);
  Wait(40);
  Press('B', 48, true);
  Wait(50);
  Press('B', 48, false);
  Headless().PumpUntilIdle();
  ClickRecordButton();
  // Delays follow the clock: 30 between A down and A up, 40 until B down, 50 until B up, and 0
  // after the last step.
  ASSERT_EQ(StoredItems(id), (std::vector<std::string>{"2 65 30", "3 65 40", "2 66 50", "3 66 0"}));

  struct Step {
    const char* what;
    // `select` is the row clicked before the button, or -1 to keep the row selected by the step
    // before; `selected` is the row expected to be selected after the button.
    int select;  // -1: keep the selection
    std::function<void()> button;
    std::vector<std::string> stored;
    int selected;
  };
  // The steps run in order, each on the list left by the step before, so they cannot be reordered
  // on their own.
  const Step steps[] = {
      {"B down moves up, with its delay",
       2,
       [this] { ClickMoveUp(); },
       {"2 65 30", "2 66 50", "3 65 40", "3 66 0"},
       1},
      {"the first row does not move up",
       0,
       [this] { ClickMoveUp(); },
       {"2 65 30", "2 66 50", "3 65 40", "3 66 0"},
       0},
      {"A down moves down",
       -1,
       [this] { ClickMoveDown(); },
       {"2 66 50", "2 65 30", "3 65 40", "3 66 0"},
       1},
      {"the last row does not move down",
       3,
       [this] { ClickMoveDown(); },
       {"2 66 50", "2 65 30", "3 65 40", "3 66 0"},
       3},
      {"the selected row goes",
       1,
       [this] { ClickDeleteStep(); },
       {"2 66 50", "3 65 40", "3 66 0"},
       1},
      {"the last row goes; nothing is selected after it",
       2,
       [this] { ClickDeleteStep(); },
       {"2 66 50", "3 65 40"},
       -1},
  };
  // Every step checks both the stored order and the selection, so a move must carry its delay with
  // it and keep the moved row selected.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.select >= 0) ClickStep(step.select);
    step.button();
    EXPECT_EQ(StoredItems(id), step.stored);
    EXPECT_EQ(records_->GetCurSel(), step.selected);
  }
}

TEST_F(MacroPageTest, RecordingNeedsASelectedMacro) {
  // No macro was created or selected, so the record button installs no hook.
  ClickRecordButton();
  EXPECT_FALSE(hook_->IsInstalled());
}

}  // namespace

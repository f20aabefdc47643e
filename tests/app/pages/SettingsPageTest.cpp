// The settings page and the close behaviour on the headless back end, with real clicks: the
// close-behaviour dialog, the language switch, starting with the session, factory settings, and
// the update buttons against a web server on 127.0.0.1 (the "Http" cases).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <thread>

#include "app/device/DeviceLink.h"
#include "app/pages/SettingsPage.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CloseWindowTipDlg.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/JobCodes.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/StoredExitMode.h"
#include "app/shell/StoredLanguage.h"
#include "app/store/DataStore.h"
#include "app/update/UpdatePackage.h"
#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/Sha256.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/fake/FakeShell.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MainWindowBackends.h"
#include "ui/core/MControlFont.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CCheckButton.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/UpgradeButton.h"

namespace {

using namespace std::chrono_literals;
using LumoUI::CRect;

// Deletes a store file (open or not) with its log and puts a folder holding a file in its place,
// which neither deletes nor opens as a database, whoever runs the test.
void TakeThePlaceOfTheStoreFile(const std::filesystem::path& file) {
  // std::filesystem::remove returns false without throwing for a name that is not there, so each
  // suffix can be tried whether or not that companion file exists.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(file.string() + suffix);
  // The path now names a folder with an entry in it: std::filesystem::remove on it fails, and a
  // database cannot be opened on a folder.
  WriteTestFile(file / "kept", "a folder where the database was");
}

// The worker's cycles are run by the test, one at a time, on the thread it chooses.
class SteppedKeyboardDlg : public KeyboardDlg {
 public:
  // Runs one worker cycle on the calling thread, so a test decides exactly when each queued job
  // runs and on which thread.
  void Cycle() { Worker().Cycle(); }

 protected:
  // Left empty so no thread drives the worker on its own: queued jobs stay in the queue until
  // Cycle is called.
  void StartWorker() override {}
};

// Each test gets one stepped main window over the backends from MainWindowBackends; folders_,
// windows_, settings_, keyboard_, scratch_ and bus_ all come from that base.
class SettingsPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  // The build's bin folder holds the skins and config.xml the window loads. English is set so that
  // Text() in the expectations matches what the window shows.
  SettingsPageTest() {
    folders_->SetProgramFolder(std::filesystem::path(KEYVANE_BINARY_DIR) / "bin");
    SetCurrentLanguage(kLanguageEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  // Some tests have already destroyed the window, hence the check. The store and device link are
  // process-wide, so they are closed here for the next test. The language is reset because the
  // language test leaves it switched.
  ~SettingsPageTest() override {
    if (dialog_.GetSafeHwnd()) dialog_.Close();
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
    SetCurrentLanguage(kLanguageEnglish);
  }

  // The cast assumes windows_ holds the headless back end, which is what makes PumpUntilIdle,
  // Click and FindWindow available.
  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }
  platform::Settings& Settings() { return *settings_; }

  // Opens the window with the simulated keyboard and runs the start-up jobs, then the jobs the
  // working state queues (firmware check, page reload).
  void Open() {
    // The keyboard is plugged before the window is made, so the start-up jobs find a device.
    keyboard_.PlugMode(0);
    ASSERT_TRUE(dialog_.CreateMainWindow());
    RunQueuedJobs();
  }
  void RunQueuedJobs() {
    // At most 8 cycles, so a job that keeps queueing others cannot hang the test. Pumping after
    // each cycle delivers what the job posted to the window, which may queue the next job.
    for (int i = 0; i < 8 && !dialog_.Worker().Jobs().Empty(); ++i) {
      dialog_.Cycle();
      Headless().PumpUntilIdle();
    }
  }

  // Gives nullptr when the id has no control or the control is of another type, so callers ASSERT
  // on it before use.
  template <class Control>
  Control* Get(unsigned id) {
    return dynamic_cast<Control*>(dialog_.GetControl(id));
  }

  // Integer midpoint: {30, 60, 80, 90} gives (55, 75).
  static platform::Point Centre(CRect rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // The pointer moves onto the point before the click, as a real user's would.
  void ClickAt(platform::WindowId window, platform::Point point) {
    Headless().MoveMouse(window, point);
    Headless().Click(window, point);
  }
  // The rect is in the main window's coordinates. When the click opens a modal box, the thread
  // that answers it must already be running: the tests start it before calling this.
  void ClickControl(unsigned id) {
    ClickAt(dialog_.GetSafeHwnd(), Centre(dialog_.GetControl(id)->GetRect()));
    Headless().PumpUntilIdle();
  }
  void ShowSettingsPage() {
    // Item 4 of the tab control is the settings tab; the ASSERT below checks that the click really
    // showed it.
    const CRect rect = dialog_.tab_control->GetItemInfo(4)->rect;
    ClickAt(dialog_.GetSafeHwnd(), Centre(rect));
    Headless().PumpUntilIdle();
    ASSERT_EQ(dialog_.current_page, PageId::kSettings);
  }

  // On another thread: once a window titled `title` shows, clicks `point` of it. The thread ends
  // with a failure when the window never shows.
  std::thread ClickWhenShown(const std::wstring& title, std::vector<platform::Point> points) {
    // The title and points are captured by value, so they outlive the caller's arguments. The
    // caller must join the thread before the fixture goes away, because `this` is captured.
    return std::thread([this, title, points] {
      platform::WindowId window = 0;
      // The assignment inside the predicate keeps the id found, so the clicks below go to that
      // window.
      if (!WaitUntil([&] { return (window = Headless().FindWindow(L"LumoClient", title)) != 0; })) {
        ADD_FAILURE() << "no window " << platform::ToUtf8(title);
        return;
      }
      // Points are clicked in order, for example a choice first and then Apply.
      for (const platform::Point& point : points)
        ClickAt(window, point);
    });
  }
  static platform::Point DialogPoint(unsigned id) {
    // These rects restate CloseWindowTipDlg's layout in its own coordinates. The default case is
    // the close box at the top right: for width W, {W-35, 5, W-5, 35} centres on (W-20, 20).
    // kCloseId uses this case.
    switch (id) {
      case CloseWindowTipDlg::kHideToTrayId:
        return Centre({30, 60, 80, 90});
      case CloseWindowTipDlg::kExitId:
        return Centre({30, 95, 80, 125});
      case CloseWindowTipDlg::kApplyId:
        return Centre({CloseWindowTipDlg::kWidth - 120, CloseWindowTipDlg::kHeight - 50,
                       CloseWindowTipDlg::kWidth - 20, CloseWindowTipDlg::kHeight - 20});
      default:
        return Centre({CloseWindowTipDlg::kWidth - 35, 5, CloseWindowTipDlg::kWidth - 5, 35});
    }
  }
  // The OK button of a two-button box. Single-button messages use OkRect with kOneButton instead.
  static platform::Point MessageBoxOk() {
    return Centre(CUIMessageBox::OkRect(CUIMessageBox::kTwoButtons, CUIMessageBox::kWidth,
                                        CUIMessageBox::kHeight));
  }
  static platform::Point MessageBoxCancel() {
    return Centre(CUIMessageBox::CancelRect(CUIMessageBox::kWidth, CUIMessageBox::kHeight));
  }

  // The message of the box `box`; empty while the box is still being made.
  static std::wstring MessageOf(platform::WindowId box) {
    // The box's window can exist before its controls are made, so both lookups may give null, and
    // the empty result then means "not yet".
    auto* message_box = dynamic_cast<CUIMessageBox*>(LumoUI::Manager::FindWnd(box));
    auto* text =
        message_box
            ? dynamic_cast<LumoUI::MText*>(message_box->GetControl(CUIMessageBox::kMessageId))
            : nullptr;
    return text ? text->GetControlTitle() : std::wstring();
  }

  // On another thread, as the user: confirms factory settings, then runs the worker's jobs behind
  // the busy dialog once the keyboard's reset is queued.
  std::thread ConfirmFactorySettingsAndRunTheReset() {
    // Runs on its own thread because the main thread stays inside the click's handler while the
    // question and then the busy dialog are shown.
    return std::thread([this] {
      platform::WindowId box = 0;
      if (!WaitUntil(
              [&] { return (box = Headless().FindWindow(L"LumoClient", L"MessageBox")) != 0; })) {
        ADD_FAILURE() << "no question";
        return;
      }
      ClickAt(box, MessageBoxOk());
      // Waiting until the last queued code is the reset shows that the page queued it after the
      // confirmation, not before.
      if (!WaitUntil([&] {
            const auto codes = dialog_.Worker().Jobs().Codes();
            return !codes.empty() && codes.back() == kJobFactoryReset;
          })) {
        ADD_FAILURE() << "the reset job was never queued";
        return;
      }
      // Draining the queue here is what lets the busy dialog close, so that the main thread's
      // click can return.
      while (!dialog_.Worker().Jobs().Empty())
        dialog_.Cycle();
    });
  }

  std::wstring StoredValue(const wchar_t* name) {
    // "(none)" stands for a value that is missing, so it reads differently from one stored empty.
    return Settings().ReadValue(L"SOFTWARE\\Keyvane", name).value_or(L"(none)");
  }
  std::wstring CloseTooltip() { return dialog_.close_button->GetTooltip(); }

  // As a member, the dialog is destroyed after the fixture's destructor body and before the
  // MainWindowBackends base, whose backends it uses.
  SteppedKeyboardDlg dialog_;
};

// --- Close behaviour ---

TEST_F(SettingsPageTest, FirstCloseAsksChoosingHideHidesAndTheNextCloseHidesWithoutAsking) {
  Open();
  // Before any choice is made, the tooltip already shows the same text as after choosing hide, so
  // hiding leaves it unchanged.
  EXPECT_EQ(CloseTooltip(), Text(171));
  // The helper thread is started before the click, since the close button's handler waits in the
  // modal dialog until it is answered.
  std::thread user = ClickWhenShown(
      L"CloseWindowTipDlg",
      {DialogPoint(CloseWindowTipDlg::kHideToTrayId), DialogPoint(CloseWindowTipDlg::kApplyId)});
  ClickControl(MainWindowId::kCloseButton);
  user.join();
  // The stored exit_mode is "1" for hiding, "2" for exiting and "0" once factory settings reset
  // it.
  EXPECT_EQ(StoredValue(L"exit_mode"), L"1");
  EXPECT_FALSE(dialog_.IsWindowVisible());
  EXPECT_FALSE(dialog_.ExitRequested());
  EXPECT_EQ(CloseTooltip(), Text(171));

  // Back from the tray: the next close hides at once, no dialog.
  dialog_.ShowWindow(platform::SW_SHOWNORMAL);
  ClickControl(MainWindowId::kCloseButton);
  EXPECT_FALSE(dialog_.IsWindowVisible());
  EXPECT_EQ(Headless().FindWindow(L"LumoClient", L"CloseWindowTipDlg"), 0u);
  EXPECT_FALSE(dialog_.ExitRequested());
}

// Choosing exit stores the mode and ends the window in the same close, so nothing is left to click
// afterwards.
TEST_F(SettingsPageTest, ChoosingExitEndsTheProgramAndTheTooltipSaysSo) {
  Open();
  std::thread user = ClickWhenShown(
      L"CloseWindowTipDlg",
      {DialogPoint(CloseWindowTipDlg::kExitId), DialogPoint(CloseWindowTipDlg::kApplyId)});
  ClickControl(MainWindowId::kCloseButton);
  user.join();
  EXPECT_EQ(StoredValue(L"exit_mode"), L"2");
  EXPECT_TRUE(dialog_.ExitRequested());
  EXPECT_FALSE(dialog_.GetSafeHwnd());
}

TEST_F(SettingsPageTest, ClosingTheDialogWithItsOwnCloseButtonExitsWithTheChoiceStillOpen) {
  Open();
  std::thread user =
      ClickWhenShown(L"CloseWindowTipDlg", {DialogPoint(CloseWindowTipDlg::kCloseId)});
  ClickControl(MainWindowId::kCloseButton);
  user.join();
  EXPECT_TRUE(dialog_.ExitRequested());
  // With nothing stored, the next close would ask again.
  EXPECT_EQ(ReadExitMode(), kExitModeNotChosen);
}

TEST_F(SettingsPageTest, TrayMenuChoiceOpensTheDialogAndTheTooltipFollowsTheStoredMode) {
  Open();
  std::thread user = ClickWhenShown(
      L"CloseWindowTipDlg",
      {DialogPoint(CloseWindowTipDlg::kExitId), DialogPoint(CloseWindowTipDlg::kApplyId)});
  // Posting and then pumping delivers the tray command, and the dialog opens from inside the pump
  // while the helper thread answers it.
  dialog_.PostMessageW(platform::WM_COMMAND, MainWindowMessage::kTrayCloseBehaviour, 0);
  Headless().PumpUntilIdle();
  user.join();
  EXPECT_EQ(StoredValue(L"exit_mode"), L"2");
  EXPECT_EQ(CloseTooltip(), Text(172));
  EXPECT_FALSE(dialog_.ExitRequested()) << "the tray's choice only stores the behaviour";

  // The dialog opens on the stored choice: applying at once keeps it.
  user = ClickWhenShown(L"CloseWindowTipDlg", {DialogPoint(CloseWindowTipDlg::kApplyId)});
  dialog_.PostMessageW(platform::WM_COMMAND, MainWindowMessage::kTrayCloseBehaviour, 0);
  Headless().PumpUntilIdle();
  user.join();
  EXPECT_EQ(StoredValue(L"exit_mode"), L"2");
}

TEST_F(SettingsPageTest, TheExitChoiceShowsTheExitTextNotTheDialogTitle) {
  CloseWindowTipDlg tip;
  // The dialog is made standalone, with no owner window, just to read its controls.
  ASSERT_TRUE(tip.CreateOver(0));
  auto* exit_choice =
      dynamic_cast<LumoUI::MControlFont*>(tip.GetControl(CloseWindowTipDlg::kExitId));
  auto* title = dynamic_cast<LumoUI::MText*>(tip.GetControl(CloseWindowTipDlg::kTitleId));
  ASSERT_TRUE(exit_choice && title);
  EXPECT_EQ(exit_choice->GetControlTitle(), Text(172));
  EXPECT_EQ(title->GetControlTitle(), Text(170));
  // The two texts must differ, or the two checks above could not tell the controls apart.
  EXPECT_NE(Text(170), Text(172));
  tip.DestroyWindow();
}

// --- Language ---

TEST_F(SettingsPageTest, SwitchingTheLanguageStoresItAndEveryTextChangesAtOnce) {
  Open();
  ShowSettingsPage();
  // Each entry holds a label for failure messages, a getter for what is shown now, and the number
  // of the text it should show.
  struct Shown {
    const char* label;
    std::function<std::wstring()> text;
    int number;
  };
  const std::vector<Shown> shown = {
      {"page caption", [&] { return dialog_.page_caption->GetControlTitle(); }, 56},
      {"settings tab", [&] { return dialog_.tab_control->GetItemInfo(4)->text; }, 56},
      {"lighting tab", [&] { return dialog_.tab_control->GetItemInfo(3)->text; }, 53},
      {"language label", [&] { return Get<LumoUI::MText>(239)->GetControlTitle(); }, 150},
      {"start box", [&] { return Get<LumoUI::CCheckButton>(241)->GetControlTitle(); }, 151},
      {"factory button", [&] { return Get<LumoUI::MButton>(243)->GetControlTitle(); }, 153},
      {"software button", [&] { return Get<LumoUI::MButton>(244)->GetControlTitle(); }, 156},
      {"firmware button", [&] { return Get<LumoUI::MButton>(245)->GetControlTitle(); }, 157},
      {"close tooltip", [&] { return CloseTooltip(); }, 171},
      {"minimize tooltip",
       [&] { return dialog_.GetControl(MainWindowId::kMinimizeButton)->GetTooltip(); }, 2},
      {"home text", [&] { return dialog_.no_device_text->GetControlTitle(); }, 60},
  };
  // Chinese comes first, then English, so each pass is a real change away from the language before
  // it.
  for (const int language : {kLanguageChinese, kLanguageEnglish}) {
    SCOPED_TRACE(language);
    auto* combo = Get<LumoUI::MComboBox>(SettingsPage::kLanguageId);
    ASSERT_TRUE(combo);
    // FindData gives the row holding that language's data, or a negative number when no row does.
    const int index = combo->FindData(language);
    ASSERT_GE(index, 0);
    // The drop-down's choice reaches the page as the combo box's click with the row.
    combo->OnPopupChoice(index);
    Headless().PumpUntilIdle();
    EXPECT_EQ(CurrentLanguage(), language);
    // The language is stored as its number in decimal text.
    EXPECT_EQ(StoredValue(L"LCID"), std::to_wstring(language));
    EXPECT_EQ(combo->GetCurData(), language);
    for (const Shown& s : shown) {
      EXPECT_EQ(s.text(), TextIn(language, s.number)) << s.label;
      // Every text checked differs between the two languages, so the equality above proves that
      // the switch happened.
      EXPECT_NE(TextIn(kLanguageChinese, s.number), TextIn(kLanguageEnglish, s.number)) << s.label;
    }
  }
}

// --- Start with the session (the real file store) ---

class SettingsPageAutostartTest : public SettingsPageTest {
 protected:
  // For the life of the fixture, the real file-backed settings replace the fake ones, so autostart
  // entries become real files.
  SettingsPageAutostartTest() : file_settings_(platform::MakeRealBackend<platform::Settings>()) {}
  // The test expects the entry file at this path under scratch_.
  std::filesystem::path Entry() { return scratch_ / "config" / "autostart" / "Keyvane.desktop"; }
  platform::ScopedBackend<platform::Settings> file_settings_;
};

TEST_F(SettingsPageAutostartTest, TheBoxWritesAndRemovesTheEntryAndShowsWhatIsThere) {
  Open();
  ShowSettingsPage();
  auto* box = Get<LumoUI::CCheckButton>(SettingsPage::kAutostartId);
  ASSERT_TRUE(box);
  // No entry exists yet, so the box starts unchecked.
  EXPECT_EQ(box->GetCheck(), 0);
  ClickControl(SettingsPage::kAutostartId);
  EXPECT_EQ(box->GetCheck(), 1);
  ASSERT_TRUE(std::filesystem::exists(Entry()));
  std::string text;
  ASSERT_EQ(platform::ReadWholeFile(Entry(), text), platform::ReadFileResult::Ok);
  const std::string program =
      (std::filesystem::path(KEYVANE_BINARY_DIR) / "bin" / "Keyvane").string();
  // The Exec line quotes the program path in the build's bin folder, the folder the fixture's
  // constructor set.
  EXPECT_NE(text.find("Exec=\"" + program + "\"\n"), std::string::npos) << text;
  ClickControl(SettingsPage::kAutostartId);
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_FALSE(std::filesystem::exists(Entry()));
}

TEST_F(SettingsPageAutostartTest, UncheckingWithoutAnEntryDoesNothing) {
  Open();
  ShowSettingsPage();
  auto* box = Get<LumoUI::CCheckButton>(SettingsPage::kAutostartId);
  // The box shows checked, but no entry file exists behind it.
  box->SetCheck(1);  // shown on, but nothing is there
  ClickControl(SettingsPage::kAutostartId);
  EXPECT_EQ(box->GetCheck(), 0);
  // Unchecking removes nothing, and it does not make the autostart folder either.
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "config" / "autostart"));
}

TEST_F(SettingsPageAutostartTest, AnEntryThatCannotBeWrittenLeavesTheBoxUnchecked) {
  Open();
  ShowSettingsPage();
  // The autostart folder's place is taken by a file.
  WriteTestFile(scratch_ / "config" / "autostart", "not a folder");
  ClickControl(SettingsPage::kAutostartId);
  EXPECT_EQ(Get<LumoUI::CCheckButton>(SettingsPage::kAutostartId)->GetCheck(), 0);
}

// --- Factory settings ---

TEST_F(SettingsPageTest, FactorySettingsResetTheStoredChoicesAndLeaveAFreshDatabase) {
  Open();
  ShowSettingsPage();
  // Every value set from here on differs from the factory value, so the checks below can see each
  // one reset.
  ASSERT_TRUE(WriteExitMode(kExitModeExit));
  // The tooltip is refreshed so that it follows the stored exit mode before the reset.
  dialog_.UpdateCloseButtonTooltip();
  ASSERT_TRUE(Settings().WriteAutostart(L"Keyvane", L"/opt/Keyvane"));
  auto& store = DataStore::Instance();
  // The path is kept to check that the reset reopens the same database file.
  const auto file = store.Path();
  ProfileRecord profile;
  profile.name = L"Gaming";
  // A positive result from AddProfile means the row was added.
  ASSERT_GT(store.AddProfile(profile), 0);
  std::vector<ProfileRecord> profiles;
  ASSERT_GT(store.GetAllProfiles(profiles), 0);

  // The user confirms; the worker then runs the reload and the keyboard's reset behind the
  // busy dialog.
  std::thread user = ConfirmFactorySettingsAndRunTheReset();
  ClickControl(SettingsPage::kFactoryResetId);
  user.join();
  Headless().PumpUntilIdle();

  // The reset stores "0" as the exit mode, and the close tooltip returns to its first text.
  EXPECT_EQ(StoredValue(L"exit_mode"), L"0");
  EXPECT_EQ(CloseTooltip(), Text(171));
  EXPECT_EQ(StoredValue(L"LCID"), L"1033");
  EXPECT_FALSE(Settings().ReadAutostart(L"Keyvane").has_value());
  EXPECT_EQ(Get<LumoUI::CCheckButton>(SettingsPage::kAutostartId)->GetCheck(), 0);
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.Path(), file) << "the selected model's database";
  // A fresh database: the pages' reload may have made the three first profiles again, but
  // nothing of the old one is left.
  profiles.clear();
  store.GetAllProfiles(profiles);
  // At most the three profiles the pages make on reload can be there.
  EXPECT_LE(profiles.size(), 3u);
  for (const ProfileRecord& row : profiles)
    EXPECT_NE(row.name, L"Gaming") << "a fresh database";
  // FindWindow gives 0 once the busy dialog has closed.
  EXPECT_EQ(Headless().FindWindow(L"LumoClient", L"WaitDlg"), 0u);
}

TEST_F(SettingsPageTest, DecliningFactorySettingsChangesNothing) {
  Open();
  ShowSettingsPage();
  ASSERT_TRUE(WriteExitMode(kExitModeHideToTray));
  ASSERT_TRUE(Settings().WriteAutostart(L"Keyvane", L"/opt/Keyvane"));
  ProfileRecord profile;
  profile.name = L"Gaming";
  ASSERT_GT(DataStore::Instance().AddProfile(profile), 0);
  std::vector<ProfileRecord> before;
  DataStore::Instance().GetAllProfiles(before);
  // Cancel answers the question, so no reset is queued at all.
  std::thread user = ClickWhenShown(L"MessageBox", {MessageBoxCancel()});
  ClickControl(SettingsPage::kFactoryResetId);
  user.join();
  EXPECT_EQ(StoredValue(L"exit_mode"), L"1");
  EXPECT_TRUE(Settings().ReadAutostart(L"Keyvane").has_value());
  std::vector<ProfileRecord> profiles;
  DataStore::Instance().GetAllProfiles(profiles);
  EXPECT_EQ(profiles.size(), before.size());
  // An empty queue shows that neither the reload nor the keyboard's reset was queued.
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
}

TEST_F(SettingsPageTest, FactorySettingsThatCannotReplaceTheDatabaseSaySoAndKeepTheKeyboard) {
  Open();
  ShowSettingsPage();
  ASSERT_TRUE(WriteExitMode(kExitModeExit));
  auto& store = DataStore::Instance();
  // The database file is gone and a folder that cannot be deleted stands in its place: the
  // reset can neither delete it nor open a database there.
  TakeThePlaceOfTheStoreFile(store.Path());

  std::wstring message;
  // message is captured by reference; it is read only after join, so the two threads never use it
  // at once.
  std::thread user([&] {
    platform::WindowId box = 0;
    if (!WaitUntil(
            [&] { return (box = Headless().FindWindow(L"LumoClient", L"MessageBox")) != 0; })) {
      ADD_FAILURE() << "no question";
      return;
    }
    ClickAt(box, MessageBoxOk());
    // The question closes; the next box says how the reset ended.
    if (!WaitUntil([&] {
          box = Headless().FindWindow(L"LumoClient", L"MessageBox");
          message = box ? MessageOf(box) : std::wstring();
          // An empty message means a box still being made, and Text(167) is taken as the question
          // still showing. The wait ends on the next box's message.
          return !message.empty() && message != Text(167);
        })) {
      ADD_FAILURE() << "no message after the question";
      // A keyboard reset queued instead holds the window behind its busy dialog until it ran.
      while (!dialog_.Worker().Jobs().Empty())
        dialog_.Cycle();
      return;
    }
    // The box about how the reset ended has a single button.
    ClickAt(box, Centre(CUIMessageBox::OkRect(CUIMessageBox::kOneButton, CUIMessageBox::kWidth,
                                              CUIMessageBox::kHeight)));
  });
  ClickControl(SettingsPage::kFactoryResetId);
  user.join();

  // The message is in English, and the check below proves the text really depends on the language.
  EXPECT_EQ(message, Text(967));
  EXPECT_NE(Text(967), TextIn(kLanguageChinese, 967));
  // The store could neither delete the folder nor open a database there, so it stays closed.
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(dialog_.Worker().Jobs().Codes(), std::vector<int>{kJobReloadPages})
      << "the keyboard keeps its settings when the stored ones stay";
  // The program's own choices are not in the database: they are reset all the same.
  EXPECT_EQ(StoredValue(L"exit_mode"), L"0");
  // Running the queued reload shows that the pages can load with the store closed.
  RunQueuedJobs();  // the pages reload without a store
  EXPECT_TRUE(dialog_.Worker().Jobs().Empty());
}

TEST_F(SettingsPageTest, FactorySettingsResetTheSelectedModelsDatabaseNotTheFirstModels) {
  // The keyboard plugged in is the second model of config.xml (device type 101), not the first.
  sim::SimulatedIdentity identity;
  identity.product_ids = {0x0008, 0, 0};
  // This keyboard on bus_ is the one the window finds, instead of the fixture's keyboard_.
  sim::SimulatedKeyboard second_model{bus_, identity};
  second_model.PlugMode(0);
  dialog_.ServeDeviceType(101);
  ASSERT_TRUE(dialog_.CreateMainWindow());
  RunQueuedJobs();
  ShowSettingsPage();
  auto& store = DataStore::Instance();
  const auto selected_file = store.Path();
  // StoreFile puts a model's file two levels below the data folder, so going up twice gives that
  // folder, as the ASSERT below confirms.
  const auto data_folder = selected_file.parent_path().parent_path();
  ASSERT_EQ(selected_file, DataStore::StoreFile(data_folder, L"Keyvane T87"));
  ProfileRecord profile;
  profile.name = L"Gaming";
  ASSERT_GT(store.AddProfile(profile), 0);
  {
    DataStore first_model;
    ASSERT_TRUE(first_model.OpenStore(data_folder, L"Keyvane K104"));
    ASSERT_GT(first_model.AddProfile(profile), 0);
  }

  std::thread user = ConfirmFactorySettingsAndRunTheReset();
  ClickControl(SettingsPage::kFactoryResetId);
  user.join();
  Headless().PumpUntilIdle();

  EXPECT_EQ(store.Path(), selected_file);
  // How many profiles named "Gaming" a database holds.
  const auto gaming_profiles = [](DataStore& of) {
    std::vector<ProfileRecord> profiles;
    of.GetAllProfiles(profiles);
    return std::count_if(profiles.begin(), profiles.end(),
                         [](const ProfileRecord& row) { return row.name == L"Gaming"; });
  };
  EXPECT_EQ(gaming_profiles(store), 0) << "the selected model's database is fresh";
  DataStore first_model;
  // The first model's database is opened again to see whether the reset touched it.
  ASSERT_TRUE(first_model.OpenStore(data_folder, L"Keyvane K104"));
  EXPECT_EQ(gaming_profiles(first_model), 1) << "the first model's database is left as it was";
}

// --- Factory settings in the store ---

// Makes the entries of a folder undeletable for this process until the end of the scope: its
// write permission is taken away, and for root, which ignores permissions, it is made immutable.
// Holds() says whether that worked on this file system.
class UndeletableFolder {
 public:
  explicit UndeletableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Write permission is taken from owner, group and others. Root skips the permission check, so
    // for root the folder is made immutable instead.
    if (geteuid() != 0)
      std::filesystem::permissions(folder_, kWrite, std::filesystem::perm_options::remove);
    else
      immutable_ = SetImmutable(true);
  }
  // The immutable flag is cleared first: while it is set, even root cannot change the permissions.
  // The error_code overload keeps the destructor from throwing.
  ~UndeletableFolder() {
    if (immutable_) SetImmutable(false);
    std::error_code error;
    std::filesystem::permissions(folder_, kWrite, std::filesystem::perm_options::add, error);
  }
  UndeletableFolder(const UndeletableFolder&) = delete;
  UndeletableFolder& operator=(const UndeletableFolder&) = delete;

  // Creating a file needs the same right as deleting one.
  bool Holds() const {
    const auto probe = folder_ / "probe";
    if (std::ofstream(probe)) {
      std::filesystem::remove(probe);
      return false;
    }
    return true;
  }

 private:
  static constexpr auto kWrite = std::filesystem::perms::owner_write |
                                 std::filesystem::perms::group_write |
                                 std::filesystem::perms::others_write;

  bool SetImmutable(bool on) const {
    // The flags are read and set through a descriptor of the folder itself. This needs a file
    // system that supports the flag and the right to set it. Every failure gives false, and the
    // descriptor is closed either way.
    const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return false;
    int flags = 0;
    // When reading the flags fails, done is false, and the && below skips the set call.
    bool done = ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
    close(folder);
    return done;
  }

  std::filesystem::path folder_;
  bool immutable_ = false;
};

// Tests the store on its own, with no window: it has its own scratch folder and store.
class SettingsPageStoreTest : public testing::Test {
 protected:
  // The store of model "K104", open, with one profile.
  void OpenWithAProfile() {
    ASSERT_TRUE(store_.OpenStore(scratch_.Path(), L"K104"));
    ProfileRecord profile;
    profile.name = L"Gaming";
    ASSERT_GT(store_.AddProfile(profile), 0);
  }
  std::filesystem::path File() const { return DataStore::StoreFile(scratch_.Path(), L"K104"); }
  size_t ProfileCount() {
    std::vector<ProfileRecord> profiles;
    store_.GetAllProfiles(profiles);
    return profiles.size();
  }

  // scratch_ comes before store_, so the store is destroyed, and closed, before its folder goes.
  ScratchFolder scratch_;
  DataStore store_;
};

TEST_F(SettingsPageStoreTest, ResetStoreFileLeavesAFreshOpenDatabase) {
  OpenWithAProfile();
  // Fresh means the old file was replaced and a new database is open.
  EXPECT_EQ(store_.ResetStoreFile(scratch_.Path(), L"K104"), DataStore::ResetResult::Fresh);
  EXPECT_TRUE(store_.IsOpen());
  EXPECT_EQ(ProfileCount(), 0u);
  ProfileRecord profile;
  profile.name = L"Gaming";
  EXPECT_GT(store_.AddProfile(profile), 0) << "the fresh database takes rows";
}

TEST_F(SettingsPageStoreTest, ResetStoreFileThatCannotDeleteReopensTheOldFileAndSaysSo) {
  OpenWithAProfile();
  // Another connection keeps the write-ahead log in place, so the old file opens again in a folder
  // where nothing can be made or deleted.
  DataStore other;
  // other is declared before folder, so the folder gets its rights back before this connection
  // closes.
  ASSERT_TRUE(other.OpenStore(scratch_.Path(), L"K104"));
  UndeletableFolder folder(File().parent_path());
  // Some file systems, or rights, let this process create files anyway; the check above would then
  // not hold.
  if (!folder.Holds()) GTEST_SKIP() << "this process can delete files in any folder here";
  // KeptOld: nothing could be deleted, so the store opened the old file again, and its profile is
  // still there.
  EXPECT_EQ(store_.ResetStoreFile(scratch_.Path(), L"K104"), DataStore::ResetResult::KeptOld);
  EXPECT_TRUE(store_.IsOpen());
  EXPECT_EQ(store_.Path(), File());
  EXPECT_EQ(ProfileCount(), 1u) << "the old file, as it was";
}

TEST_F(SettingsPageStoreTest, ResetStoreFileThatCannotOpenAnyFileLeavesTheStoreClosed) {
  OpenWithAProfile();
  TakeThePlaceOfTheStoreFile(File());
  // NotOpen: neither deleting nor opening worked, so the store reports it stays closed.
  EXPECT_EQ(store_.ResetStoreFile(scratch_.Path(), L"K104"), DataStore::ResetResult::NotOpen);
  EXPECT_FALSE(store_.IsOpen());
  EXPECT_TRUE(std::filesystem::is_directory(File())) << "what stood there is left alone";
}

// --- Updates against a local web server ---

class SettingsPageHttpTest : public SettingsPageTest {
 protected:
  // Newer than 1.0.0 and 0.9.9, the versions a later test expects not to be offered.
  static constexpr const char* kNewVersion = "1.2.0";

  // SetUp runs after the members are made, so server_ has already tried to start; Failure() says
  // why when it did not.
  void SetUp() override {
    ASSERT_TRUE(server_.Started()) << server_.Failure();
    // A program folder like the build's, whose config.xml names this server.
    const auto bin = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";
    const auto program = scratch_ / "program";
    std::filesystem::create_directories(program);
    // The program folder links the build's resource folders, so only config.xml differs from the
    // build's.
    for (const char* folder : {"skins", "language", "layouts", "font"})
      std::filesystem::create_directory_symlink(bin / folder, program / folder);
    std::string config;
    ASSERT_EQ(platform::ReadWholeFile(bin / "config.xml", config), platform::ReadFileResult::Ok);
    // The build's config.xml must hold this exact URL; it is replaced with the test server's own
    // address.
    const std::string old_url = "http://127.0.0.1:8765/keyvane/";
    const size_t at = config.find(old_url);
    ASSERT_NE(at, std::string::npos);
    config.replace(at, old_url.size(), server_.Url("keyvane/"));
    WriteTestFile(program / "config.xml", config);
    folders_->SetProgramFolder(program);
  }

  // Publishes the version file, a zip holding the program and a readme, the archive's digest, and
  // a ".slow" file next to it. The padding sets the readme's size, and so the download's size.
  void PublishSoftware(const std::string& version, size_t padding) {
    Publish("version", version);
    const UpdatePackage package = PackageFor(UpdateKind::Software, version);
    ASSERT_TRUE(MakeTestZip(Served(package.archive),
                            {{package.program, "#!/bin/sh\nexit 0\n"},
                             {"readme.txt", std::string(padding, 'x'), false, true}}));
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(Served(package.archive), bytes),
              platform::ReadFileResult::Ok);
    // The digest is taken over the exact bytes that will be served.
    platform::Sha256 digest;
    digest.Add(bytes);
    // Each line is "<hex digest>  <archive name>", two spaces apart, ending in a newline, as
    // sha256sum writes it.
    Publish(package.digest, digest.HexDigest() + "  " + package.archive + "\n");
    Publish(package.archive + ".slow", "");
  }
  void Publish(const std::string& name, const std::string& content) {
    WriteTestFile(Served(name), content);
  }
  std::filesystem::path Served(const std::string& name) const {
    return scratch_ / "server" / "keyvane" / name;
  }
  // Each request the server logged is searched for the text, for example "GET /keyvane/version
  // 200".
  bool Requested(const std::string& part) {
    for (const std::string& line : server_.Requests())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  LumoUI::UpgradeButton* SoftwareButton() {
    return Get<LumoUI::UpgradeButton>(SettingsPage::kSoftwareUpdateId);
  }

  // Runs the queued jobs on another thread while this one keeps the window going; returns every
  // progress the software button showed meanwhile.
  std::vector<int> RunJobsWatchingProgress() {
    // A worker thread drains the jobs while this thread pumps the window and samples the button.
    // Only changes are kept, so seen holds no repeats, for example {0, 15, 40, 100}.
    std::atomic<bool> done{false};
    std::thread worker([&] {
      while (!dialog_.Worker().Jobs().Empty())
        dialog_.Cycle();
      done = true;
    });
    std::vector<int> seen;
    const bool ended = WaitUntil(
        [&] {
          Headless().PumpUntilIdle();
          if (auto* button = SoftwareButton()) {
            const int progress = button->GetDownloadProcess();
            if (seen.empty() || seen.back() != progress) seen.push_back(progress);
          }
          return done.load();
        },
        60s);
    worker.join();
    EXPECT_TRUE(ended) << "the download did not end";
    Headless().PumpUntilIdle();
    return seen;
  }

  // The fake shell replaces the real one, so launches are recorded instead of run.
  platform::ScopedBackend<platform::Shell> shell_{std::make_shared<platform::FakeShell>()};
  platform::FakeShell& Shell() { return static_cast<platform::FakeShell&>(*shell_); }
  // The server serves files from scratch_/server, the folder Served() writes to.
  LocalHttpServer server_{scratch_ / "server"};
};

TEST_F(SettingsPageHttpTest, ACheckOnlyMarksTheButtonAndDownloadsNothing) {
  PublishSoftware(kNewVersion, 1000);
  Open();
  ASSERT_TRUE(Requested("GET /keyvane/version 200"));
  // Status 1 marks a newer version offered; the other tests expect 0 when nothing newer is
  // offered.
  EXPECT_EQ(SoftwareButton()->GetUpgradeStatus(), 1);
  EXPECT_FALSE(Requested(".zip")) << "nothing is downloaded before the user asks";
  EXPECT_TRUE(Shell().Launches().empty());
  EXPECT_FALSE(dialog_.ExitRequested());
}

TEST_F(SettingsPageHttpTest, SameOrOlderVersionIsNotOfferedAndTheButtonSaysSo) {
  // A new dialog is made for each version, so the start-up check runs again against that version.
  for (const char* version : {"1.0.0", "0.9.9"}) {
    SCOPED_TRACE(version);
    Publish("version", version);
    SteppedKeyboardDlg dialog;
    keyboard_.PlugMode(0);
    ASSERT_TRUE(dialog.CreateMainWindow());
    for (int i = 0; i < 8 && !dialog.Worker().Jobs().Empty(); ++i) {
      dialog.Cycle();
      Headless().PumpUntilIdle();
    }
    auto* button =
        dynamic_cast<LumoUI::UpgradeButton*>(dialog.GetControl(SettingsPage::kSoftwareUpdateId));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetUpgradeStatus(), 0);
    // A click tells the user the program is current, and queues nothing.
    std::thread user([&] {
      platform::WindowId box = 0;
      if (!WaitUntil(
              [&] { return (box = Headless().FindWindow(L"LumoClient", L"MessageBox")) != 0; })) {
        ADD_FAILURE() << "no message";
        return;
      }
      ClickAt(box, Centre(CUIMessageBox::OkRect(CUIMessageBox::kOneButton, CUIMessageBox::kWidth,
                                                CUIMessageBox::kHeight)));
    });
    // The click is sent straight to the dialog's handler, since the settings page is not shown in
    // this test.
    dialog.OnMessage(SettingsPage::kSoftwareUpdateId, LumoUI::NOTIFY_CLICKED, 0, 0);
    user.join();
    EXPECT_TRUE(dialog.Worker().Jobs().Empty());
    // The dialog is closed before the next pass makes another one.
    dialog.Close();
  }
}

TEST_F(SettingsPageHttpTest, TheFirmwareButtonAsksFirstAndDownloadsOnlyWhenConfirmed) {
  Open();
  ShowSettingsPage();
  ASSERT_TRUE(Get<LumoUI::UpgradeButton>(SettingsPage::kFirmwareUpdateId)->IsVisible());
  // Declining comes first, so confirming must leave exactly one job queued.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "declined");
    std::thread user([&] {
      platform::WindowId box = 0;
      if (!WaitUntil(
              [&] { return (box = Headless().FindWindow(L"LumoClient", L"MessageBox")) != 0; })) {
        ADD_FAILURE() << "no question";
        return;
      }
      ClickAt(box, confirm ? MessageBoxOk() : MessageBoxCancel());
    });
    ClickControl(SettingsPage::kFirmwareUpdateId);
    user.join();
    EXPECT_EQ(dialog_.Worker().Jobs().Codes(),
              confirm ? std::vector<int>{kJobFirmwareDownload} : std::vector<int>{});
  }
  EXPECT_FALSE(Requested("FirmwareUpdateTool")) << "nothing is fetched before the job runs";
}

TEST_F(SettingsPageHttpTest, DownloadShowsProgressOnTheButtonThenStartsTheProgramAndExits) {
  // 400 KiB of padding makes the download last long enough for the button to show several steps.
  PublishSoftware(kNewVersion, 400 * 1024);
  Open();
  ShowSettingsPage();
  ASSERT_EQ(SoftwareButton()->GetUpgradeStatus(), 1);
  ClickControl(SettingsPage::kSoftwareUpdateId);
  ASSERT_EQ(dialog_.Worker().Jobs().Codes(), std::vector<int>{kJobSoftwareDownload});
  const std::vector<int> seen = RunJobsWatchingProgress();
  int between = 0;
  // Only samples strictly between 10 and 100 count, so at least three steps must show during the
  // download.
  for (int progress : seen)
    if (progress > 10 && progress < 100) ++between;
  EXPECT_GE(between, 3) << "the button showed too little of the download";
  const auto launches = Shell().Launches();
  ASSERT_EQ(launches.size(), 1u);
  // The program started is the one named by the new version's package.
  EXPECT_EQ(launches[0].program.filename(), PackageFor(UpdateKind::Software, kNewVersion).program);
  EXPECT_TRUE(dialog_.ExitRequested()) << "the program ends the normal way once it started";
  EXPECT_FALSE(dialog_.GetSafeHwnd());
}

TEST_F(SettingsPageHttpTest, WhenTheNewProgramCannotStartThisOneKeepsRunning) {
  PublishSoftware(kNewVersion, 1000);
  Shell().SetExitCode(std::nullopt);
  Open();
  ShowSettingsPage();
  ClickControl(SettingsPage::kSoftwareUpdateId);
  // The click only queues the download, so the thread that answers the error box starts here,
  // before the jobs run.
  std::thread user = ClickWhenShown(
      L"MessageBox", {Centre(CUIMessageBox::OkRect(CUIMessageBox::kOneButton, CUIMessageBox::kWidth,
                                                   CUIMessageBox::kHeight))});
  RunJobsWatchingProgress();
  user.join();
  EXPECT_EQ(Shell().Launches().size(), 1u);
  EXPECT_FALSE(dialog_.ExitRequested());
  EXPECT_TRUE(dialog_.GetSafeHwnd());
  // The progress goes back to 0 once the attempt ends.
  EXPECT_EQ(SoftwareButton()->GetDownloadProcess(), 0) << "the button is a button again";
}

TEST_F(SettingsPageHttpTest, ATamperedPackageIsRefusedAndNothingStarts) {
  PublishSoftware(kNewVersion, 1000);
  const UpdatePackage package = PackageFor(UpdateKind::Software, kNewVersion);
  // The published digest no longer comes from the archive's bytes.
  Publish(package.digest, std::string(64, '0') + "  " + package.archive + "\n");
  Open();
  ShowSettingsPage();
  ClickControl(SettingsPage::kSoftwareUpdateId);
  std::thread user = ClickWhenShown(
      L"MessageBox", {Centre(CUIMessageBox::OkRect(CUIMessageBox::kOneButton, CUIMessageBox::kWidth,
                                                   CUIMessageBox::kHeight))});
  RunJobsWatchingProgress();
  user.join();
  // A refused package is never started, and the program keeps running.
  EXPECT_TRUE(Shell().Launches().empty());
  EXPECT_FALSE(dialog_.ExitRequested());
}

}  // namespace

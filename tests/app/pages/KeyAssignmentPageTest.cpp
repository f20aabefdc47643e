// The key assignment page of the main window on the headless back end, with the simulated
// keyboard: the view shows every key `keyvanectl layout` lists, where it lists it, for each
// shipped model; real mouse moves bring the keys' tips, real clicks select the page's key.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/device/DeviceLink.h"
#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"
#include "app/pages/KeyAssignmentPage.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/Text.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/FakeHidBus.h"
#include "platform/fake/FakeSettings.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/app/store/RawSqlite.h"
#include "tests/support/AnswerMessageBox.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/MainWindowBackends.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "ui/core/Manager.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/InPlaceEditor.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/MenuItem.h"
#include "ui/widgets/MenuWnd.h"
#include "ui/widgets/keyboard/CKeyboardTips.h"
#include "ui/widgets/keyboard/KeyFuncControl.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;
using Button = platform::HeadlessWindows::Button;

// The built program's bin folder, which holds the shipped config.xml and the shared folders that
// ProgramFolderFor links; tests on the shipped model open this folder directly.
const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";

// What `keyvanectl layout --json` says of the view and its keys.
struct ListedKey {
  // The key's code as the listing gives it; the view's KEY_INFO code is compared with it after a
  // cast to uint32_t.
  int code = 0;
  std::wstring name;
  std::wstring desc;
  // The test adds the view's left and top to this to get the screen rectangle it compares with
  // GetKeyScreenRect.
  CRect rect;  // in the keyboard's picture
};
// One view and its keys, in the order the listing gives them; the model test compares that order
// with the order of the view's key items.
struct ListedLayout {
  // Built from the xpos, ypos, width and height fields, so right and bottom are the origin plus
  // the size.
  CRect view;  // on the page
  std::vector<ListedKey> keys;
};

// The listing has one "field": value pair a line.
ListedLayout ParseLayoutListing(const std::string& json) {
  ListedLayout listed;
  // Kept across lines because width and height come on later lines; they must come in the order
  // xpos, ypos, width, height, or the view is built from an older or zero origin.
  int xpos = 0, ypos = 0;
  std::istringstream lines(json);
  // Each line is handled on its own; lines with no quoted field followed by `": `, such as braces
  // and brackets, are skipped.
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find('"');
    // When there is no quote, open + 1 wraps round to 0 as an unsigned value, and the check below
    // still skips the line.
    const size_t close = line.find("\": ", open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    // For `  "left": 12,` the field is left and the value is `12,` until the comma is removed.
    const std::string field = line.substr(open + 1, close - open - 1);
    std::string value = line.substr(close + 3);
    // Dropping the trailing comma leaves a text value's closing quote as its last character, which
    // text() relies on.
    if (!value.empty() && value.back() == ',') value.pop_back();
    // std::atoi gives 0 for a value that doesn't start with a number, such as a quoted string.
    auto number = [&] { return std::atoi(value.c_str()); };
    // UTF-8; the shipped files need only the escapes of the quote and the backslash.
    auto text = [&] {
      std::string out;
      // Leaves out the first and last characters, the quotes; after a backslash the next character
      // is kept as it is, so `"a\"b"` gives a"b.
      for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\') ++i;
        out += value[i];
      }
      // Converts the collected UTF-8 bytes to the wide string that the view's KEY_INFO name and
      // desc hold.
      return platform::FromUtf8(out);
    };
    if (field == "xpos") xpos = number();
    if (field == "ypos") ypos = number();
    // Width sets left, top and right and a zero bottom, so height must follow it; xpos 10, ypos
    // 20, width 300 and height 100 give {10, 20, 310, 120}.
    if (field == "width") listed.view = {xpos, ypos, xpos + number(), 0};
    if (field == "height") listed.view.bottom = ypos + number();
    // Each code field opens a new key, and the name, desc and rectangle fields after it go to that
    // key.
    if (field == "code") listed.keys.emplace_back().code = number();
    // Fields before the first code belong to the view only; key fields seen before any key are
    // dropped here.
    if (listed.keys.empty()) continue;
    ListedKey& key = listed.keys.back();
    if (field == "name") key.name = text();
    if (field == "desc") key.desc = text();
    if (field == "left") key.rect.left = number();
    if (field == "top") key.rect.top = number();
    if (field == "right") key.rect.right = number();
    if (field == "bottom") key.rect.bottom = number();
  }
  return listed;
}

// Moves a rectangle by dx and dy and keeps its size; used to turn picture coordinates into page or
// screen coordinates.
CRect Shifted(CRect rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Integer division rounds down for positive sums: {10, 20, 31, 41} gives {20, 30}.
platform::Point Centre(CRect rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Reads the red, green and blue bytes of an ARGB pixel and ignores alpha; 0xFFE01010 passes,
// 0xFF808080 does not.
bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

// The worker's cycles are run by the test, on its own thread.
class SteppedKeyboardDlg : public KeyboardDlg {
 protected:
  // With no worker thread started, queued jobs run only when a test calls Worker().Cycle(), so
  // each test chooses when they run.
  void StartWorker() override {}
};

// Gtest fixture on top of MainWindowBackends, whose windows_, clock_, timers_, folders_, keyboard_
// and scratch_ members the helpers below use.
class KeyAssignmentPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  // Language and device name are set before Open creates any window, so the texts the tests
  // compare with Text(...) come from the English language.
  KeyAssignmentPageTest() {
    SetCurrentLanguage(kLanguageEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  // The dialog is closed and destroyed first, while the data store and device link it reads are
  // still open; those singletons are closed after it.
  ~KeyAssignmentPageTest() override {
    if (dialog_) dialog_->Close();
    dialog_.reset();
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
  }

  // windows_ is held as the general back end; the cast relies on MainWindowBackends having
  // installed the headless one.
  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }

  // A program folder whose keyboard, the one the window serves, is described by `device_file`:
  // the shipped files, with config.xml naming that device file for the model.
  std::filesystem::path ProgramFolderFor(const std::string& device_file) {
    const std::filesystem::path folder = scratch_ / "program";
    std::filesystem::create_directories(folder);
    // The shared folders are linked, not copied; create_directory_symlink throws if a link is
    // already there, so one test can call this only once.
    for (const char* shared : {"language", "layouts", "skins", "font"})
      std::filesystem::create_directory_symlink(kProgramFolder / shared, folder / shared);
    std::ifstream in(kProgramFolder / "config.xml");
    std::stringstream config;
    config << in.rdbuf();
    std::string text = config.str();
    // Only the first occurrence is replaced; if the shipped text isn't found the config is written
    // unchanged, which for K104 is the shipped config anyway.
    const std::string shipped = "device_info=\"K104\"";
    const size_t at = text.find(shipped);
    if (at != std::string::npos)
      text.replace(at, shipped.size(), "device_info=\"" + device_file + "\"");
    WriteTestFile(folder / "config.xml", text);
    return folder;
  }

  // The window on `program_folder` with the simulated keyboard plugged in: it reaches the
  // working state, which shows the key assignment page.
  void Open(const std::filesystem::path& program_folder) {
    // Set before the window is created, so the window starts from this folder.
    folders_->SetProgramFolder(program_folder);
    // The simulated keyboard is plugged in before the window is created, so the first worker
    // cycles find it.
    keyboard_.PlugMode(0);
    dialog_ = std::make_unique<SteppedKeyboardDlg>();
    ASSERT_TRUE(dialog_->CreateMainWindow());
    dialog_->Worker().Cycle();  // software check
    dialog_->Worker().Cycle();  // first refresh
    // Handles what the two cycles posted to the window before the page is checked.
    Headless().PumpUntilIdle();
    // These ASSERTs only end this helper, so callers wrap Open in ASSERT_NO_FATAL_FAILURE to stop
    // the test.
    ASSERT_EQ(dialog_->current_page, PageId::kKeyAssignment);
    // Borrowed from the dialog, which owns the view; the pointer is only valid while dialog_
    // lives.
    view_ = dialog_->key_view;
    ASSERT_TRUE(view_);
  }

  platform::WindowId Window() { return dialog_->GetSafeHwnd(); }

  // Lets the window draw its next frame.
  void Settle() {
    Headless().PumpUntilIdle();
    static_cast<platform::FakeClock&>(*clock_).Advance(LumoUI::PaintManager::kFrameInterval);
    static_cast<platform::FakeTimers&>(*timers_).Advance(LumoUI::PaintManager::kFrameInterval);
    Headless().PumpUntilIdle();
  }

  // Pumps after the move, so hover handling and any tip are done when this returns.
  void MoveTo(platform::Point point) {
    Headless().MoveMouse(Window(), point);
    Headless().PumpUntilIdle();
  }
  // The pointer is moved to the point before the click, so the click lands where the pointer is.
  void ClickAt(platform::Point point, Button button = Button::Left) {
    Headless().MoveMouse(Window(), point);
    Headless().Click(Window(), point, button);
    Headless().PumpUntilIdle();
  }

  // Searches the view's keys by code; when no key has the code it records a failure that doesn't
  // stop the test and returns an empty rectangle, whose centre is {0, 0}.
  CRect KeyOnScreen(uint32_t code) {
    for (LumoUI::KEY_INFO* key : view_->GetKeyItems())
      if (key->code == code) return view_->GetKeyScreenRect(*key);
    ADD_FAILURE() << "no key " << code << " in the view";
    return {};
  }

  // Holds a SteppedKeyboardDlg once Open has run; it is null before then.
  std::unique_ptr<KeyboardDlg> dialog_;
  LumoUI::KeyboardCtrl* view_ = nullptr;
};

// The parameter is the device file name that ProgramFolderFor writes into config.xml.
class KeyAssignmentPageModelTest : public KeyAssignmentPageTest,
                                   public testing::WithParamInterface<const char*> {};

TEST_P(KeyAssignmentPageModelTest, TheViewShowsEveryKeyKeyvanectlListsWhereItListsIt) {
  const std::filesystem::path folder = ProgramFolderFor(GetParam());
  ASSERT_NO_FATAL_FAILURE(Open(folder));
  // keyvanectl reads the same program folder as the window, so both describe the same model.
  const ProgramResult listing =
      RunProgram("keyvanectl", {"--dir", folder.string(), "layout", "--json"});
  ASSERT_EQ(listing.exit_code, 0) << listing.output;
  const ListedLayout listed = ParseLayoutListing(listing.output);
  ASSERT_FALSE(listed.keys.empty()) << listing.output;

  // The view sits where the file puts it on the page, and the whole keyboard is on the page.
  const CRect page = dialog_->pages[PageId::kKeyAssignment]->GetRect();
  // The view's rectangle in page coordinates, which the listed view is compared with after the
  // shift by the page's origin.
  const CRect view = view_->GetRect();
  EXPECT_EQ(view, Shifted(listed.view, page.left, page.top));
  // The intersection equals the view only when the view lies wholly inside the page.
  EXPECT_EQ(view.Intersect(page), view) << "part of the keyboard lies outside its page";
  EXPECT_EQ(view_->GetKeyboardCtrlMode(), LumoUI::KeyboardCtrl::kModeAssignment);

  // Keys are compared by index, so the view must hold its keys in the listing's order.
  const auto keys = view_->GetKeyItems();
  ASSERT_EQ(keys.size(), listed.keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const ListedKey& expected = listed.keys[i];
    const LumoUI::KEY_INFO& key = *keys[i];
    // Every failure inside the loop names the key by its description.
    SCOPED_TRACE(expected.desc);
    EXPECT_EQ(key.code, static_cast<uint32_t>(expected.code));
    EXPECT_EQ(key.name, expected.name);
    EXPECT_EQ(key.desc, expected.desc);
    const CRect on_screen = Shifted(expected.rect, view.left, view.top);
    // ASSERT, because the mouse moves below go to this rectangle's centre.
    ASSERT_EQ(view_->GetKeyScreenRect(key), on_screen);

    // The mouse finds the key there, and a second move over it brings its tip: its name over
    // the factory function, centred above the key.
    const platform::Point centre = Centre(on_screen);
    MoveTo(centre);
    MoveTo({centre.x + 1, centre.y});
    // The hover index is the key's position in GetKeyItems, the same i as in the listing.
    EXPECT_EQ(view_->GetHoverItem(), static_cast<int>(i));
    LumoUI::CKeyboardTips* tips = view_->GetTips();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->IsWindowVisible());
    EXPECT_EQ(tips->First(), expected.desc);
    // Only Text(201) is compared here; the check after the loop makes sure it isn't empty, so the
    // match means something.
    EXPECT_EQ(tips->Second(), Text(201));
    // The anchor is the middle of the key's top edge, turned from client into screen coordinates
    // by the window back end.
    const platform::Point anchor = platform::Get<platform::Windows>().ClientToScreen(
        Window(), {(on_screen.left + on_screen.right) / 2, on_screen.top});
    EXPECT_EQ(tips->Anchor(), (LumoUI::CPoint{anchor.x, anchor.y}));
  }
  EXPECT_FALSE(Text(201).empty());
}

// One instance per shipped model; each value becomes the device file named in config.xml.
INSTANTIATE_TEST_SUITE_P(ShippedModels, KeyAssignmentPageModelTest, testing::Values("K104", "T87"));

TEST_F(KeyAssignmentPageTest, ClicksSelectTheKeyThePageWorksOnAndFrameIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kProgramFolder));
  // The HID usage codes of A and B.
  constexpr uint32_t kA = 0x04, kB = 0x05;
  struct Case {
    const char* label;
    platform::Point point;
    Button button;
    uint32_t selected;
  };
  const CRect view = view_->GetRect();
  // The cases run in order and each relies on the previous selection; a right click selects too,
  // and a point 5 pixels inside the view's corner hits no key and clears the selection to 0.
  const Case cases[] = {
      {"left click on A", Centre(KeyOnScreen(kA)), Button::Left, kA},
      {"right click on B", Centre(KeyOnScreen(kB)), Button::Right, kB},
      {"left click between keys", {view.left + 5, view.top + 5}, Button::Left, 0},
      {"left click on A again", Centre(KeyOnScreen(kA)), Button::Left, kA},
  };
  for (const Case& c : cases) {
    ClickAt(c.point, c.button);
    // The dialog's selection and the view's current key must agree after every click.
    EXPECT_EQ(dialog_->selected_key, c.selected) << c.label;
    EXPECT_EQ(view_->GetCurrentKeyValue(), c.selected) << c.label;
  }
  // A is framed in red in what the window shows.
  Settle();
  // Read after Settle, so the surface holds a frame drawn after the last selection.
  const CRect a = KeyOnScreen(kA);
  const platform::Image shown = Headless().Surface(Window());
  // The pixel on the key's left edge, halfway down, is where the red frame is expected.
  EXPECT_TRUE(IsRed(shown.Pixel(a.left, (a.top + a.bottom) / 2)))
      << std::hex << shown.Pixel(a.left, (a.top + a.bottom) / 2);

  // A frame dragged with the right button marks the keys it touches and selects none.
  const platform::Point from = Centre(KeyOnScreen(kA));
  // The drag runs from A's centre to B's, so its frame takes in at least those two keys.
  const platform::Point to = Centre(KeyOnScreen(kB));
  // Press, move and release are sent one by one so the view sees a drag and not a click.
  Headless().PressButton(Window(), Button::Right, from);
  Headless().MoveMouse(Window(), to);
  Headless().ReleaseButton(Window(), Button::Right, to);
  Headless().PumpUntilIdle();
  // More than one key is marked by the drag frame.
  EXPECT_GT(view_->GetCheckItemCount(), 1);
  // The drag leaves the earlier selection of A as it was.
  EXPECT_EQ(dialog_->selected_key, kA);
}

TEST_F(KeyAssignmentPageTest, TheFnKeyIsRefusedWithAMessageAndNeverStaysSelected) {
  ASSERT_NO_FATAL_FAILURE(Open(kProgramFolder));
  // A is selected first, so the test shows that the Fn click also clears an existing selection.
  ClickAt(Centre(KeyOnScreen(0x04)));
  ASSERT_EQ(dialog_->selected_key, 0x04u);

  // The message box holds the click until it is closed, as a user would close it.
  std::atomic<bool> box_seen{false};
  // The message box runs its own loop inside ClickAt, which blocks this thread, so a second thread
  // finds the box by its window name and posts WM_CLOSE to it.
  std::thread user([&] {
    auto& windows = platform::Get<platform::Windows>();
    platform::WindowId box = 0;
    // WaitUntil gives up after a bounded time and returns false; then nothing is posted and
    // box_seen stays false.
    box_seen = WaitUntil([&] { return (box = windows.FindWindow(L"", L"MessageBox")) != 0; });
    if (box_seen) windows.Post(box, platform::WM_CLOSE, 1, 0);
  });
  ClickAt(Centre(KeyOnScreen(kFnKeyCode)));
  user.join();
  ASSERT_TRUE(box_seen) << "no message box for the Fn key";
  // After the box is closed no key is selected, the view has no selected item and no tip is
  // visible.
  EXPECT_EQ(dialog_->selected_key, 0u);
  EXPECT_EQ(view_->GetSelectItem(), -1);
  EXPECT_FALSE(view_->GetTips() && view_->GetTips()->IsWindowVisible());
}

// The page's editing: the profiles are loaded by the worker's page reload, the picker and the key
// menu are driven by clicks, message boxes are answered by a second thread as a user would.
class KeyAssignmentEditTest : public KeyAssignmentPageTest {
 protected:
  // The HID usage codes of A, B and C.
  static constexpr uint32_t kA = 0x04, kB = 0x05, kC = 0x06;

  // The worker's page reload, run by RunQueuedJobs, loads the profiles; SetUp expects three of
  // them.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(kProgramFolder));
    RunQueuedJobs();
    picker_ = PageControl<LumoUI::KeyFuncControl>(KeyAssignmentPage::kFunctionPickerId);
    list_ = PageControl<LumoUI::DListBox>(KeyAssignmentPage::kProfileListId);
    ASSERT_TRUE(picker_ && list_);
    ASSERT_EQ(list_->GetItemCount(), 3) << "the profiles were not loaded";
  }

  // dynamic_cast gives null when the page has no control with the id or it has another type; SetUp
  // asserts both controls are found.
  template <class T>
  T* PageControl(unsigned id) {
    return dynamic_cast<T*>(dialog_->pages[PageId::kKeyAssignment]->GetControl(id));
  }

  // Runs what the window queued for its worker (the firmware check, the page reload).
  void RunQueuedJobs() {
    // At most 10 cycles, pumping after each because handling the window's messages may queue more
    // jobs; the queue must be empty at the end.
    for (int i = 0; i < 10 && !dialog_->Worker().Jobs().Empty(); ++i) {
      dialog_->Worker().Cycle();
      Headless().PumpUntilIdle();
    }
    ASSERT_TRUE(dialog_->Worker().Jobs().Empty());
  }

  // Only the kKeyLayer rows of the profile, read back from the data store.
  std::vector<KeyAssignment> Rows(int profile) {
    std::vector<KeyAssignment> rows;
    DataStore::Instance().GetKeyAssignments(profile, kKeyLayer, rows);
    return rows;
  }
  int Current() { return dialog_->current_profile; }

  // The screen centre of the picker's cap whose value is `value`.
  platform::Point CapCentre(int value) {
    return Centre(picker_->GetItemScreenRect(picker_->FindItem(value)));
  }
  void Pick(int value) { ClickAt(CapCentre(value)); }

  // What `action` brought up: a message box, read and closed with OK, or the custom key dialog,
  // closed with Cancel, as a user would close them.
  struct Shown {
    bool box = false;
    std::wstring caption, message;
    bool custom_key_dialog = false;
  };
  // The user thread waits up to `limit` for either window; if neither comes, nothing is posted and
  // every field of Shown stays false or empty.
  template <class Action>
  Shown Watch(Action action, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    Shown shown;
    std::thread user([&] {
      auto& windows = platform::Get<platform::Windows>();
      platform::WindowId box = 0, custom = 0;
      WaitUntil(
          [&] {
            box = windows.FindWindow(L"", L"MessageBox");
            custom = windows.FindWindow(L"", L"CustomKeyDlg");
            return box != 0 || custom != 0;
          },
          limit);
      if (box) {
        shown.box = true;
        const auto text_of = [&](unsigned id) {
          // Finds the box's dialog from its window and reads its text controls by id; a missing
          // dialog or control gives an empty string.
          auto* dialog = dynamic_cast<LumoUI::MDialog*>(LumoUI::Manager::FindWnd(box));
          auto* text = dialog ? dynamic_cast<LumoUI::MText*>(dialog->GetControl(id)) : nullptr;
          return text ? text->GetTitle() : std::wstring();
        };
        // The box can appear before its message is set, so the thread waits for a message before
        // reading the caption and message.
        WaitUntil([&] { return !text_of(CUIMessageBox::kMessageId).empty(); });
        shown.caption = text_of(CUIMessageBox::kTitleId);
        shown.message = text_of(CUIMessageBox::kMessageId);
        // WM_CLOSE is posted only after both texts are read.
        windows.Post(box, platform::WM_CLOSE, 1, 0);
      }
      if (custom) {
        shown.custom_key_dialog = true;
        windows.Post(custom, platform::WM_CLOSE, 2, 0);
      }
    });
    // The action runs on the test thread and may block in the box's loop until the user thread
    // closes it; join then makes the filled Shown safe to return.
    action();
    user.join();
    return shown;
  }

  // Gives 0 when no menu window is open.
  platform::WindowId MenuWindow() {
    return platform::Get<platform::Windows>().FindWindow(L"", L"Menu Window");
  }

  // Right-clicks the key and clicks the menu's entry `entry`: 0 default, 1 macro, 2 shortcut,
  // 3 disable, each 35 pixels high under a 6-pixel margin.
  void ChooseFromKeyMenu(uint32_t key, int entry) {
    ClickAt(Centre(KeyOnScreen(key)), Button::Right);
    const platform::WindowId menu = MenuWindow();
    ASSERT_NE(menu, 0u) << "no key menu";
    // x 20 lies inside the menu; y is the middle of an entry, so the disable entry, 3, is clicked
    // at 6 + 105 + 17 = 128.
    const platform::Point at{20, 6 + 35 * entry + 17};
    Headless().MoveMouse(menu, at);
    Headless().Click(menu, at);
    Headless().PumpUntilIdle();
  }
  static constexpr int kDefaultEntry = 0, kMacroEntry = 1, kShortcutEntry = 2, kDisableEntry = 3;

  // The tip texts the view holds for a key.
  std::pair<std::wstring, std::wstring> TipOf(uint32_t code) {
    // Gives an empty pair when no key has the code.
    for (LumoUI::KEY_INFO* key : view_->GetKeyItems())
      if (key->code == code) return {key->tip_text1, key->tip_text2};
    return {};
  }
  // False when no key has the code as well as when the key is unchecked.
  bool Checked(uint32_t code) {
    for (LumoUI::KEY_INFO* key : view_->GetKeyItems())
      if (key->code == code) return key->check != 0;
    return false;
  }

  LumoUI::KeyFuncControl* picker_ = nullptr;
  LumoUI::DListBox* list_ = nullptr;
};

TEST_F(KeyAssignmentEditTest, APickedFunctionIsSavedOnceAndShownAsTheKeysTip) {
  const int profile = Current();
  // A key must be selected before a pick has anything to change.
  ClickAt(Centre(KeyOnScreen(kA)));
  ASSERT_EQ(dialog_->selected_key, kA);

  Pick(kB);
  auto rows = Rows(profile);
  // One row per key, holding the picked function's kind and value.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key_code, static_cast<int>(kA));
  EXPECT_EQ(rows[0].macro_type, kKindKey);
  EXPECT_EQ(rows[0].macro_value, static_cast<int>(kB));
  EXPECT_TRUE(Checked(kA));
  EXPECT_EQ(TipOf(kA), std::make_pair(Text(205), std::wstring(L"B")));
  // The picker marks the item of the function just picked.
  EXPECT_EQ(picker_->GetMarkedItem(), picker_->FindItem(kB));

  // A second pick replaces the row: one row, the calculator with its name.
  Pick(242);
  // The pick of 242 replaced the row for A instead of adding one.
  rows = Rows(profile);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].macro_value, 242);
  EXPECT_EQ(TipOf(kA).second, Text(270));

  // A press between caps saves nothing.
  const CRect q = picker_->GetItemScreenRect(picker_->FindItem(20));
  // Two pixels left of the cap whose value is 20, a point the test expects to hit no cap.
  ClickAt({q.left - 2, (q.top + q.bottom) / 2});
  rows = Rows(profile);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].macro_value, 242);

  // Selecting the key again marks its function in the picker.
  ClickAt(Centre(KeyOnScreen(kB)));
  // Clears the picker's mark, so the check below shows that selecting A marks its function again.
  picker_->SetItemCheckByItemData(0, 0, 0);
  ClickAt(Centre(KeyOnScreen(kA)));
  EXPECT_EQ(picker_->GetMarkedItem(), picker_->FindItem(242));

  // With no key selected a pick does nothing.
  const CRect view = view_->GetRect();
  // Two pixels inside the view's corner hits no key, so the selection is cleared.
  ClickAt({view.left + 2, view.top + 2});
  ASSERT_EQ(dialog_->selected_key, 0u);
  Pick(kC);
  // The pick of C with no key selected added no row.
  EXPECT_EQ(Rows(profile).size(), 1u);
}

TEST_F(KeyAssignmentEditTest, TheKeyMenuDisablesAndGivesTheKeyBack) {
  const int profile = Current();
  ASSERT_NO_FATAL_FAILURE(ChooseFromKeyMenu(kB, kDisableEntry));
  auto rows = Rows(profile);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key_code, static_cast<int>(kB));
  EXPECT_EQ(rows[0].macro_type, kKindDisabled);
  // A disabled key's row has the value 1.
  EXPECT_EQ(rows[0].macro_value, 1);
  EXPECT_TRUE(Checked(kB));
  EXPECT_EQ(TipOf(kB).first, Text(202));

  ASSERT_NO_FATAL_FAILURE(ChooseFromKeyMenu(kB, kDefaultEntry));
  // Default removes the key's row, its mark and both tip texts.
  EXPECT_TRUE(Rows(profile).empty());
  EXPECT_FALSE(Checked(kB));
  EXPECT_EQ(TipOf(kB), std::make_pair(std::wstring(), std::wstring()));
  // Default on a key without a row changes nothing.
  ASSERT_NO_FATAL_FAILURE(ChooseFromKeyMenu(kB, kDefaultEntry));
  EXPECT_TRUE(Rows(profile).empty());
}

TEST_F(KeyAssignmentEditTest, TheFnKeyGetsItsMessageAndNoMenu) {
  // AnswerMessageBox is true when a message box came up during the action and was answered.
  EXPECT_TRUE(AnswerMessageBox([&] { ClickAt(Centre(KeyOnScreen(kFnKeyCode)), Button::Right); }));
  // No key menu opens for the Fn key.
  EXPECT_EQ(MenuWindow(), 0u);
  EXPECT_EQ(dialog_->selected_key, 0u);
  // A pick afterwards reaches no key.
  Pick(kB);
  // No key is selected after the Fn message, so the pick added no row.
  EXPECT_TRUE(Rows(Current()).empty());
}

TEST_F(KeyAssignmentEditTest, AtTheLimitPicksAndDisableAreRefusedButDefaultWorks) {
  const int profile = Current();
  // 64 counted assignments on keys other than A and B (kind 5 rows do not count).
  int stored = 0;
  // The codes 0x1E to 0x5D, 64 keys that are neither A nor B.
  for (int code = 0x1E; stored < 64; ++code) {
    KeyAssignment row;
    row.profile = profile;
    row.key_code = code;
    row.macro_type = kKindKey;
    row.macro_value = kC;
    if (code == 0x1F) {
      row.macro_type = kKindShortcut;
      row.macro_value = 16;  // no such shortcut, as an imported file may hold
    }
    // SaveKeyAssignment gives a number above 0 when the row is stored.
    ASSERT_GT(DataStore::Instance().SaveKeyAssignment(row), 0);
    ++stored;
  }
  // A 65th row, on B; the limit is reached with the 64 rows above, so this row doesn't count
  // towards it.
  KeyAssignment mouse;
  mouse.profile = profile;
  mouse.key_code = kB;
  mouse.macro_type = kKindMouseButton;
  mouse.macro_value = 99;  // outside the table: an empty tip
  ASSERT_GT(DataStore::Instance().SaveKeyAssignment(mouse), 0);
  ClickAt(Centre(KeyOnScreen(kA)));
  // A refused pick still shows a message, and the row count stays 65.
  EXPECT_TRUE(AnswerMessageBox([&] { Pick(kB); })) << "no message at the limit";
  EXPECT_EQ(Rows(profile).size(), 65u);
  // Disable is refused in the same way with A selected.
  EXPECT_TRUE(AnswerMessageBox([&] { ChooseFromKeyMenu(kA, kDisableEntry); }));
  EXPECT_EQ(Rows(profile).size(), 65u);

  // Default still gives a key back, and then a pick fits again.
  ASSERT_NO_FATAL_FAILURE(ChooseFromKeyMenu(0x1E, kDefaultEntry));
  // Giving 0x1E back removes its row, so 63 counted rows remain and there is room for one more.
  EXPECT_EQ(Rows(profile).size(), 64u);
  ClickAt(Centre(KeyOnScreen(kA)));
  Pick(kB);
  // The pick on A fits again and is stored as the 65th row.
  EXPECT_EQ(Rows(profile).size(), 65u);

  // Numbers outside the button and shortcut tables are marked with their kind and an empty tip.
  EXPECT_TRUE(Checked(kB));
  // B's mouse button value 99 shows Text(207) as the first tip line and an empty second line.
  EXPECT_EQ(TipOf(kB), std::make_pair(Text(207), std::wstring()));
  EXPECT_TRUE(Checked(0x1F));
  // 0x1F's shortcut value 16 shows Text(209) as the first tip line and an empty second line.
  EXPECT_EQ(TipOf(0x1F), std::make_pair(Text(209), std::wstring()));
}

TEST_F(KeyAssignmentEditTest, AtTheLimitTheMacroAndShortcutEntriesAreRefusedBeforeTheirDialog) {
  const int profile = Current();
  // Exactly 64 counted rows, on the codes 0x1E to 0x5D.
  for (int code = 0x1E; code < 0x1E + 64; ++code) {
    KeyAssignment row;
    row.profile = profile;
    row.key_code = code;
    row.macro_type = kKindKey;
    row.macro_value = kC;
    ASSERT_GT(DataStore::Instance().SaveKeyAssignment(row), 0);
  }
  for (const int entry : {kMacroEntry, kShortcutEntry}) {
    SCOPED_TRACE(entry == kMacroEntry ? "macro" : "shortcut");
    // Watch notes which came up, the message box or the custom key dialog, and closes it.
    const Shown shown = Watch([&] { ChooseFromKeyMenu(kA, entry); });
    EXPECT_TRUE(shown.box) << "no message at the limit";
    EXPECT_EQ(shown.caption, Text(372));
    EXPECT_EQ(shown.message, Text(371));
    EXPECT_FALSE(shown.custom_key_dialog) << "the dialog opened past the limit";
    // Nothing was stored and A stays unmarked after the refusal.
    EXPECT_EQ(Rows(profile).size(), 64u);
    EXPECT_FALSE(Checked(kA));
  }
  // Guards the message comparison above against passing because both texts are empty.
  EXPECT_FALSE(Text(371).empty());

  // One key given back: the same entries open their dialog.
  ASSERT_NO_FATAL_FAILURE(ChooseFromKeyMenu(0x1E, kDefaultEntry));
  // 63 counted rows, one below the limit.
  ASSERT_EQ(Rows(profile).size(), 63u);
  for (const int entry : {kMacroEntry, kShortcutEntry}) {
    const Shown shown = Watch([&] { ChooseFromKeyMenu(kA, entry); });
    // Below the limit each entry opens the custom key dialog, which Watch closes, and no message
    // box comes up.
    EXPECT_TRUE(shown.custom_key_dialog) << entry;
    EXPECT_FALSE(shown.box) << platform::ToUtf8(shown.message);
  }
}

// A rename field that holds the text a user typed.
class TypedName : public LumoUI::InPlaceEditor {
 public:
  // Open and Close do nothing; GetText returns the text given at construction, so a commit reads
  // that text.
  explicit TypedName(std::wstring text) : text_(std::move(text)) {}
  void Open(const CRect&, const std::wstring&, const Look&) override {}
  std::wstring GetText() override { return text_; }
  void Close() override {}

 private:
  std::wstring text_;
};

TEST_F(KeyAssignmentEditTest, EachProfileShowsItsOwnAssignments) {
  const int first = Current();
  ClickAt(Centre(KeyOnScreen(kA)));
  Pick(kB);
  ASSERT_TRUE(Checked(kA));

  // EditRectFor(1) is the screen rectangle of the second row; a click on it makes that profile
  // current.
  ClickAt(Centre(list_->EditRectFor(1)));
  // A row's item data is its profile number.
  const int second = static_cast<int>(list_->GetItemData(1));
  ASSERT_NE(second, first);
  EXPECT_EQ(Current(), second);
  // The profile chosen in the list also becomes the store's active profile.
  EXPECT_EQ(DataStore::Instance().GetActiveProfile(), second);
  EXPECT_FALSE(Checked(kA)) << "the first profile's key shows on the second";
  ClickAt(Centre(KeyOnScreen(kC)));
  Pick(242);
  EXPECT_TRUE(Checked(kC));

  ClickAt(Centre(list_->EditRectFor(0)));
  EXPECT_EQ(Current(), first);
  // Going back to the first profile shows its key again and not the second profile's.
  EXPECT_TRUE(Checked(kA));
  EXPECT_FALSE(Checked(kC));
  EXPECT_EQ(TipOf(kA).second, L"B");
  // Each pick went to the profile that was current at the time: one row each.
  EXPECT_EQ(Rows(first).size(), 1u);
  EXPECT_EQ(Rows(second).size(), 1u);
}

TEST_F(KeyAssignmentEditTest, AnAddedProfileIsCurrentAndActive) {
  // A click on the add control's centre adds a profile after the three loaded ones.
  ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kAddProfileId)->GetRect()));
  ASSERT_EQ(list_->GetItemCount(), 4);
  EXPECT_EQ(list_->GetItemText(3), L"Profile 4");
  EXPECT_EQ(list_->GetCurSel(), 3);
  EXPECT_EQ(Current(), static_cast<int>(list_->GetItemData(3)));
  EXPECT_EQ(DataStore::Instance().GetActiveProfile(), Current());
}

TEST_F(KeyAssignmentEditTest, DeletingTheLastRowMakesTheRowBeforeCurrentAndWritesItsKeyMap) {
  // The last of the three rows is made current; it is the one deleted below.
  ClickAt(Centre(list_->EditRectFor(2)));
  const int deleted = Current();
  // The profile of the row before the deleted one, which should become current.
  const int before = static_cast<int>(list_->GetItemData(1));
  ClickAt(Centre(KeyOnScreen(kA)));
  Pick(kB);
  ASSERT_EQ(Rows(deleted).size(), 1u);

  // The user confirms; the key map is written behind the busy dialog, by the worker.
  std::atomic<bool> confirmed{false}, busy_seen{false};
  // The question and the busy dialog each hold the test thread inside ClickAt, so this thread
  // answers the question and then runs the worker's job.
  std::thread user([&] {
    auto& windows = platform::Get<platform::Windows>();
    platform::WindowId box = 0;
    confirmed = WaitUntil([&] { return (box = windows.FindWindow(L"", L"MessageBox")) != 0; });
    // Without a question there is nothing to answer or run.
    if (!confirmed) return;
    windows.Post(box, platform::WM_CLOSE, 1, 0);
    // The dialog shows before its job is queued; the worker takes the job once it is.
    busy_seen = WaitUntil([&] {
      // The busy dialog shows before its job is queued, so both must hold before the worker is
      // cycled.
      return windows.FindWindow(L"", L"WaitDlg") != 0 && !dialog_->Worker().Jobs().Empty();
    });
    // One cycle runs the queued key map job while the test thread is held by the busy dialog.
    if (busy_seen) dialog_->Worker().Cycle();
  });
  ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kDeleteProfileId)->GetRect()));
  user.join();
  ASSERT_TRUE(confirmed) << "no question before the deletion";
  EXPECT_TRUE(busy_seen) << "the key map was not written behind the busy dialog";
  // The key map job was the only one queued.
  EXPECT_TRUE(dialog_->Worker().Jobs().Empty());

  ASSERT_EQ(list_->GetItemCount(), 2);
  EXPECT_EQ(list_->GetCurSel(), 1);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(DataStore::Instance().GetActiveProfile(), before);
  // Deleting the profile removed its assignment rows too.
  EXPECT_TRUE(Rows(deleted).empty()) << "the deleted profile's assignments stayed";
  EXPECT_FALSE(Checked(kA));
}

TEST_F(KeyAssignmentEditTest, TheLastProfileCannotBeDeletedAndCancelKeepsAProfile) {
  const auto click_delete = [&] {
    ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kDeleteProfileId)->GetRect()));
  };
  // Answering 2 deletes nothing: the list keeps all three rows.
  EXPECT_TRUE(AnswerMessageBox(click_delete, 2));
  EXPECT_EQ(list_->GetItemCount(), 3);
  // The first row is deleted twice, taking the count from 3 to 2 to 1.
  for (int left = 3; left > 1; --left) {
    ClickAt(Centre(list_->EditRectFor(0)));
    // Cycles the worker once a job is queued, since the test thread is blocked in the delete click
    // at that point.
    std::thread worker([&] {
      if (WaitUntil([&] { return !dialog_->Worker().Jobs().Empty(); })) dialog_->Worker().Cycle();
    });
    EXPECT_TRUE(AnswerMessageBox(click_delete, 1));
    worker.join();
    ASSERT_EQ(list_->GetItemCount(), left - 1);
    // The first row deleted: the new first row is current.
    EXPECT_EQ(list_->GetCurSel(), 0);
    EXPECT_EQ(Current(), static_cast<int>(list_->GetItemData(0)));
  }
  // One profile left: no question, nothing deleted.
  EXPECT_FALSE(AnswerMessageBox(click_delete, 1, std::chrono::seconds(1)));
  EXPECT_EQ(list_->GetItemCount(), 1);
}

TEST_F(KeyAssignmentEditTest, ARefusedRenameShowsTheStoredNameAgain) {
  const int profile = Current();
  struct Case {
    const wchar_t* typed;
    bool refused;
  };
  // The cases run in order on row 0; the first two are expected to be refused, the last to be
  // stored.
  const Case cases[] = {{L"My NAZI", true}, {L"", true}, {L"Gaming", false}};
  for (const Case& c : cases) {
    // The editor is set before each rename, because the commit reads its text.
    list_->SetInPlaceEditor(std::make_unique<TypedName>(c.typed));
    ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kRenameProfileId)->GetRect()));
    ASSERT_TRUE(list_->IsEditing());
    // The name shown before the commit, which a refused rename must show again.
    const std::wstring stored = list_->GetItemText(0);
    // An accepted rename brings no box, so the wait is kept to one second.
    const auto wait = c.refused ? std::chrono::seconds(10) : std::chrono::seconds(1);
    // A box must come up exactly when the name is refused.
    EXPECT_EQ(AnswerMessageBox([&] { list_->CommitEdit(); }, 1, wait), c.refused)
        << platform::ToUtf8(c.typed);
    Headless().PumpUntilIdle();
    std::vector<ProfileRecord> records;
    DataStore::Instance().GetAllProfiles(records);
    ASSERT_FALSE(records.empty());
    // Row 0 of the list and the first stored record are the same profile.
    EXPECT_EQ(records[0].profile, profile);
    EXPECT_EQ(list_->GetItemText(0), c.refused ? stored : std::wstring(c.typed));
    // The list shows the name the store holds, whether the rename was refused or not.
    EXPECT_EQ(records[0].name, list_->GetItemText(0));
  }
}

TEST_F(KeyAssignmentEditTest, ARenameTheDatabaseRefusesKeepsTheStoredNameAndSaysSo) {
  const std::wstring shown_name = list_->GetItemText(0);
  std::vector<ProfileRecord> before;
  DataStore::Instance().GetAllProfiles(before);
  // The trigger aborts every update of the name column in t_profile_data, so the store refuses the
  // rename of an otherwise acceptable name.
  ASSERT_TRUE(RawSqlite(DataStore::Instance().Path())
                  .Execute("CREATE TRIGGER refuse BEFORE UPDATE OF name ON t_profile_data BEGIN "
                           "SELECT RAISE(ABORT, 'no'); END;"));
  list_->SetInPlaceEditor(std::make_unique<TypedName>(L"Gaming"));
  ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kRenameProfileId)->GetRect()));
  ASSERT_TRUE(list_->IsEditing());
  // Watch reads the box's caption and message before closing it.
  const Shown shown = Watch([&] { list_->CommitEdit(); });
  Headless().PumpUntilIdle();
  EXPECT_TRUE(shown.box) << "the failed rename was not reported";
  EXPECT_EQ(shown.caption, Text(971));
  EXPECT_EQ(shown.message, Text(970));
  EXPECT_FALSE(Text(970).empty());
  // The list goes back to the name shown before the rename.
  EXPECT_EQ(list_->GetItemText(0), shown_name);
  std::vector<ProfileRecord> after;
  DataStore::Instance().GetAllProfiles(after);
  ASSERT_EQ(after.size(), before.size());
  // Every stored name is unchanged, compared profile by profile in the order GetAllProfiles gives.
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].name, before[i].name);
}

TEST_F(KeyAssignmentEditTest, AnExportedProfileImportsAsANewCurrentProfileWithItsKeys) {
  // ScopedBackend installs the fake file dialogs for the rest of the test; Choose sets the path
  // the next dialog request gives back.
  auto files = std::make_shared<platform::FakeFileDialogs>();
  platform::ScopedBackend<platform::FileDialogs> installed(files);
  ClickAt(Centre(KeyOnScreen(kA)));
  Pick(kB);

  const std::filesystem::path file = scratch_.Path() / "Gaming.xml";
  files->Choose(file);
  ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kExportProfileId)->GetRect()));
  // The export wrote its file to the chosen path.
  ASSERT_TRUE(std::filesystem::exists(file)) << "the export wrote no file";

  // The same file is chosen again for the import.
  files->Choose(file);
  EXPECT_TRUE(AnswerMessageBox([&] {
    ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kImportProfileId)->GetRect()));
  })) << "no message after the import";
  // The import added a fourth profile named Gaming, made it current in the list and active in the
  // store, with A's assignment to B.
  ASSERT_EQ(list_->GetItemCount(), 4);
  EXPECT_EQ(list_->GetItemText(3), L"Gaming");
  EXPECT_EQ(list_->GetCurSel(), 3);
  EXPECT_EQ(Current(), static_cast<int>(list_->GetItemData(3)));
  EXPECT_EQ(DataStore::Instance().GetActiveProfile(), Current());
  EXPECT_TRUE(Checked(kA));
  EXPECT_EQ(TipOf(kA).second, L"B");
  // Each button asked for a file once: one request for the export and one for the import.
  EXPECT_EQ(files->Requests().size(), 2u);
}

TEST_F(KeyAssignmentEditTest, TheTwoHundredthProfileIsTheLast) {
  // 197 profiles added directly, which together with the three loaded make 200.
  for (int number = 4; number <= 200; ++number) {
    ProfileRecord record;
    record.name = L"P" + std::to_wstring(number);
    ASSERT_GT(DataStore::Instance().AddProfile(record), 0);
  }
  const int current = Current();
  EXPECT_TRUE(AnswerMessageBox([&] {
    ClickAt(Centre(PageControl<LumoUI::MControl>(KeyAssignmentPage::kAddProfileId)->GetRect()));
  })) << "no message at 200 profiles";
  std::vector<ProfileRecord> records;
  DataStore::Instance().GetAllProfiles(records);
  // The refused add left exactly 200 profiles and kept the current profile as it was.
  EXPECT_EQ(records.size(), 200u);
  EXPECT_EQ(Current(), current);
}

}  // namespace

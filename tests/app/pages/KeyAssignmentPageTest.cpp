// The key assignment page of the main window on the headless back end, with the simulated
// keyboard: the view shows every key `keyvanectl layout` lists, where it lists it, for each
// shipped model; real mouse moves bring the keys' tips, real clicks select the page's key.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/device/DeviceLink.h"
#include "app/keys/KeyFunctions.h"
#include "app/pages/KeyAssignmentPage.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/Text.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/FakeHidBus.h"
#include "platform/fake/FakeSettings.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/MainWindowBackends.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "ui/core/Manager.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/keyboard/CKeyboardTips.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;
using Button = platform::HeadlessWindows::Button;

const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";

// What `keyvanectl layout --json` says of the view and its keys.
struct ListedKey {
  int code = 0;
  std::wstring name;
  std::wstring desc;
  CRect rect;  // in the keyboard's picture
};
struct ListedLayout {
  CRect view;  // on the page
  std::vector<ListedKey> keys;
};

// The listing has one "field": value pair a line.
ListedLayout ParseLayoutListing(const std::string& json) {
  ListedLayout listed;
  int xpos = 0, ypos = 0;
  std::istringstream lines(json);
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find('"');
    const size_t close = line.find("\": ", open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string field = line.substr(open + 1, close - open - 1);
    std::string value = line.substr(close + 3);
    if (!value.empty() && value.back() == ',') value.pop_back();
    auto number = [&] { return std::atoi(value.c_str()); };
    // UTF-8; the shipped files need only the escapes of the quote and the backslash.
    auto text = [&] {
      std::string out;
      for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\') ++i;
        out += value[i];
      }
      return platform::FromUtf8(out);
    };
    if (field == "xpos") xpos = number();
    if (field == "ypos") ypos = number();
    if (field == "width") listed.view = {xpos, ypos, xpos + number(), 0};
    if (field == "height") listed.view.bottom = ypos + number();
    if (field == "code") listed.keys.emplace_back().code = number();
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

CRect Shifted(CRect rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

platform::Point Centre(CRect rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

// The worker's cycles are run by the test, on its own thread.
class SteppedKeyboardDlg : public KeyboardDlg {
 protected:
  void StartWorker() override {}
};

class KeyAssignmentPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  KeyAssignmentPageTest() {
    SetCurrentLanguage(kLanguageEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  ~KeyAssignmentPageTest() override {
    if (dialog_) dialog_->Close();
    dialog_.reset();
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
  }

  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }

  // A program folder whose keyboard, the one the window serves, is described by `device_file`:
  // the shipped files, with config.xml naming that device file for the model.
  std::filesystem::path ProgramFolderFor(const std::string& device_file) {
    const std::filesystem::path folder = scratch_ / "program";
    std::filesystem::create_directories(folder);
    for (const char* shared : {"language", "layouts", "skins", "font"})
      std::filesystem::create_directory_symlink(kProgramFolder / shared, folder / shared);
    std::ifstream in(kProgramFolder / "config.xml");
    std::stringstream config;
    config << in.rdbuf();
    std::string text = config.str();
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
    folders_->SetProgramFolder(program_folder);
    keyboard_.PlugMode(0);
    dialog_ = std::make_unique<SteppedKeyboardDlg>();
    ASSERT_TRUE(dialog_->CreateMainWindow());
    dialog_->Worker().Cycle();  // software check
    dialog_->Worker().Cycle();  // first refresh
    Headless().PumpUntilIdle();
    ASSERT_EQ(dialog_->current_page, PageId::kKeyAssignment);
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

  void MoveTo(platform::Point point) {
    Headless().MoveMouse(Window(), point);
    Headless().PumpUntilIdle();
  }
  void ClickAt(platform::Point point, Button button = Button::Left) {
    Headless().MoveMouse(Window(), point);
    Headless().Click(Window(), point, button);
    Headless().PumpUntilIdle();
  }

  CRect KeyOnScreen(uint32_t code) {
    for (LumoUI::KEY_INFO* key : view_->GetKeyItems())
      if (key->code == code) return view_->GetKeyScreenRect(*key);
    ADD_FAILURE() << "no key " << code << " in the view";
    return {};
  }

  std::unique_ptr<KeyboardDlg> dialog_;
  LumoUI::KeyboardCtrl* view_ = nullptr;
};

class KeyAssignmentPageModelTest : public KeyAssignmentPageTest,
                                   public testing::WithParamInterface<const char*> {};

TEST_P(KeyAssignmentPageModelTest, TheViewShowsEveryKeyKeyvanectlListsWhereItListsIt) {
  const std::filesystem::path folder = ProgramFolderFor(GetParam());
  ASSERT_NO_FATAL_FAILURE(Open(folder));
  const ProgramResult listing =
      RunProgram("keyvanectl", {"--dir", folder.string(), "layout", "--json"});
  ASSERT_EQ(listing.exit_code, 0) << listing.output;
  const ListedLayout listed = ParseLayoutListing(listing.output);
  ASSERT_FALSE(listed.keys.empty()) << listing.output;

  // The view sits where the file puts it on the page, and the whole keyboard is on the page.
  const CRect page = dialog_->pages[PageId::kKeyAssignment]->GetRect();
  const CRect view = view_->GetRect();
  EXPECT_EQ(view, Shifted(listed.view, page.left, page.top));
  EXPECT_EQ(view.Intersect(page), view) << "part of the keyboard lies outside its page";
  EXPECT_EQ(view_->GetKeyboardCtrlMode(), LumoUI::KeyboardCtrl::kModeAssignment);

  const auto keys = view_->GetKeyItems();
  ASSERT_EQ(keys.size(), listed.keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const ListedKey& expected = listed.keys[i];
    const LumoUI::KEY_INFO& key = *keys[i];
    SCOPED_TRACE(expected.desc);
    EXPECT_EQ(key.code, static_cast<uint32_t>(expected.code));
    EXPECT_EQ(key.name, expected.name);
    EXPECT_EQ(key.desc, expected.desc);
    const CRect on_screen = Shifted(expected.rect, view.left, view.top);
    ASSERT_EQ(view_->GetKeyScreenRect(key), on_screen);

    // The mouse finds the key there, and a second move over it brings its tip: its name over
    // the factory function, centred above the key.
    const platform::Point centre = Centre(on_screen);
    MoveTo(centre);
    MoveTo({centre.x + 1, centre.y});
    EXPECT_EQ(view_->GetHoverItem(), static_cast<int>(i));
    LumoUI::CKeyboardTips* tips = view_->GetTips();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->IsWindowVisible());
    EXPECT_EQ(tips->First(), expected.desc);
    EXPECT_EQ(tips->Second(), Text(201));
    const platform::Point anchor = platform::Get<platform::Windows>().ClientToScreen(
        Window(), {(on_screen.left + on_screen.right) / 2, on_screen.top});
    EXPECT_EQ(tips->Anchor(), (LumoUI::CPoint{anchor.x, anchor.y}));
  }
  EXPECT_FALSE(Text(201).empty());
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, KeyAssignmentPageModelTest, testing::Values("K104", "T87"));

TEST_F(KeyAssignmentPageTest, ClicksSelectTheKeyThePageWorksOnAndFrameIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kProgramFolder));
  constexpr uint32_t kA = 0x04, kB = 0x05;
  struct Case {
    const char* label;
    platform::Point point;
    Button button;
    uint32_t selected;
  };
  const CRect view = view_->GetRect();
  const Case cases[] = {
      {"left click on A", Centre(KeyOnScreen(kA)), Button::Left, kA},
      {"right click on B", Centre(KeyOnScreen(kB)), Button::Right, kB},
      {"left click between keys", {view.left + 5, view.top + 5}, Button::Left, 0},
      {"left click on A again", Centre(KeyOnScreen(kA)), Button::Left, kA},
  };
  for (const Case& c : cases) {
    ClickAt(c.point, c.button);
    EXPECT_EQ(dialog_->selected_key, c.selected) << c.label;
    EXPECT_EQ(view_->GetCurrentKeyValue(), c.selected) << c.label;
  }
  // A is framed in red in what the window shows.
  Settle();
  const CRect a = KeyOnScreen(kA);
  const platform::Image shown = Headless().Surface(Window());
  EXPECT_TRUE(IsRed(shown.Pixel(a.left, (a.top + a.bottom) / 2)))
      << std::hex << shown.Pixel(a.left, (a.top + a.bottom) / 2);

  // A frame dragged with the right button marks the keys it touches and selects none.
  const platform::Point from = Centre(KeyOnScreen(kA));
  const platform::Point to = Centre(KeyOnScreen(kB));
  Headless().PressButton(Window(), Button::Right, from);
  Headless().MoveMouse(Window(), to);
  Headless().ReleaseButton(Window(), Button::Right, to);
  Headless().PumpUntilIdle();
  EXPECT_GT(view_->GetCheckItemCount(), 1);
  EXPECT_EQ(dialog_->selected_key, kA);
}

TEST_F(KeyAssignmentPageTest, TheFnKeyIsRefusedWithAMessageAndNeverStaysSelected) {
  ASSERT_NO_FATAL_FAILURE(Open(kProgramFolder));
  ClickAt(Centre(KeyOnScreen(0x04)));
  ASSERT_EQ(dialog_->selected_key, 0x04u);

  // The message box holds the click until it is closed, as a user would close it.
  std::atomic<bool> box_seen{false};
  std::thread user([&] {
    auto& windows = platform::Get<platform::Windows>();
    platform::WindowId box = 0;
    box_seen = WaitUntil([&] { return (box = windows.FindWindow(L"", L"MessageBox")) != 0; });
    if (box_seen) windows.Post(box, platform::WM_CLOSE, 1, 0);
  });
  ClickAt(Centre(KeyOnScreen(kFnKeyCode)));
  user.join();
  ASSERT_TRUE(box_seen) << "no message box for the Fn key";
  EXPECT_EQ(dialog_->selected_key, 0u);
  EXPECT_EQ(view_->GetSelectItem(), -1);
  EXPECT_FALSE(view_->GetTips() && view_->GetTips()->IsWindowVisible());
}

}  // namespace

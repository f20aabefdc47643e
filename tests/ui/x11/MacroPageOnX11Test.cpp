// The macro page of the running program on a real X server, with the simulated keyboard: a macro
// is made with real clicks and typing, recorded from real key presses (XTEST, seen by the hook's
// XInput2 back end), its first delay edited in place, and keyvanectl shows what the page stored;
// a macro given to a key through the key menu and the custom key dialog shows on the key's tip
// until it is deleted. The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Image.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// Places on the 1280 x 720 window.
constexpr int kMacroTabX = 40, kMacroTabY = 260;
constexpr int kNewX = 405, kNewY = 169;
constexpr int kRenameX = 645, kRenameY = 169;
constexpr int kPlayTimesX = 540, kPlayTimesY = 310;
constexpr int kRecordX = 1280 - 250, kRecordY = 720 - 41;  // Start and Stop share the place
constexpr int kFirstDelayX = 750 + 360, kFirstDelayY = 110 + 20;
constexpr int kKeyTabX = 40, kKeyTabY = 180;
// OK of the one-button message box (380 x 200).
constexpr int kMessageOkX = 190, kMessageOkY = 175;
constexpr int kFirstMacroX = 200, kFirstMacroY = 96;
constexpr int kDeleteX = 525, kDeleteY = 169;
// G on K104's key page: the view is at (254, 50) of the page, which starts at (80, 50); G is
// (250, 160) to (290, 200) of the picture.
constexpr int kGLeft = 80 + 254 + 250, kGCentreX = kGLeft + 20, kGCentreY = 50 + 50 + 180;
// The key menu's entries are 35 high under a 6-pixel margin: default, macro, shortcut, disable.
constexpr int kMacroEntryY = 6 + 35 + 17;
// Apply on the 660 x 360 custom key dialog.
constexpr int kApplyX = 660 - 110, kApplyY = 360 - 31;

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

class MacroPageOnX11 : public uitest::X11Desktop {
 protected:
  std::vector<std::string> Environment() const { return ProgramEnvironment(); }

  static std::filesystem::path ShotFile(const std::string& name) {
    return std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-macros-" + name + ".png");
  }

  std::string ShowMacro() {
    return RunProgram("keyvanectl", {"macro", "show", "1", "--json"}, Environment()).output;
  }

  // A click as a person makes it: the pointer comes to rest over the control first, then the
  // program gets a moment to open what the click opens.
  void ClickAt(const std::string& window, int x, int y) {
    Xdotool({"mousemove", "--window", window, std::to_string(x - 2), std::to_string(y)});
    std::this_thread::sleep_for(150ms);
    Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(150ms);
    Xdotool({"click", "1"});
    std::this_thread::sleep_for(300ms);
  }

  // Types into the field that has the focus, replacing its text.
  void Retype(const std::string& text) {
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "30", text});
    Xdotool({"key", "Return"});
  }

  std::string KeyList() {
    return RunProgram("keyvanectl", {"key", "list", "--json"}, Environment()).output;
  }

  // Starts a recording. Where the keyboard's event nodes cannot be read (as under this X server)
  // the first recording of the program says that keys are only watched; that box is answered.
  void StartRecording(const std::string& window) {
    ClickAt(window, kRecordX, kRecordY);
    const std::string box = WaitForWindow({"--onlyvisible", "--name", "^MessageBox$"}, 10s);
    if (!box.empty()) {
      Screenshot("root", ShotFile("keys-watched-screen"));
      ClickAt(box, kMessageOkX, kMessageOkY);
    }
    std::this_thread::sleep_for(500ms);
  }

  // Records the key b into the selected macro with real key presses.
  void RecordB(const std::string& window) {
    StartRecording(window);
    Xdotool({"key", "b"});
    std::this_thread::sleep_for(300ms);
    ClickAt(window, kRecordX, kRecordY);  // Stop
  }

  // Waits for the started program's window, then makes "Macro 1" on its macro page.
  void OpenWithANewMacro(const ChildProcess& program, std::string& window) {
    ASSERT_TRUE(program.Started());
    window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(2s);  // the first refresh shows the tabs
    ClickAt(window, kMacroTabX, kMacroTabY);
    ClickAt(window, kNewX, kNewY);
    ASSERT_TRUE(ShownWith("\"name\": \"Macro 1\"")) << ShowMacro();
  }

  // Waits until keyvanectl shows the macro holding `text`.
  bool ShownWith(const std::string& text) {
    return WaitUntil([&] { return ShowMacro().find(text) != std::string::npos; }, 20s);
  }
};

TEST_F(MacroPageOnX11, RecordingRealKeysFillsTheRecordListAndTheEditorStoresIt) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  std::string window;
  ASSERT_NO_FATAL_FAILURE(OpenWithANewMacro(program, window));
  ClickAt(window, kRenameX, kRenameY);
  Retype("Combo");
  ASSERT_TRUE(ShownWith("\"name\": \"Combo\"")) << ShowMacro();
  ClickAt(window, kPlayTimesX, kPlayTimesY);
  Retype("3");
  ClickAt(window, 600, 650);  // the edit commits when it loses the focus
  ASSERT_TRUE(ShownWith("\"play_times\": 3")) << ShowMacro();

  StartRecording(window);
  Xdotool({"keydown", "a"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"keyup", "a"});
  std::this_thread::sleep_for(200ms);
  Xdotool({"key", "b"});
  std::this_thread::sleep_for(300ms);
  Screenshot("root", ShotFile("recording-screen"));
  ClickAt(window, kRecordX, kRecordY);  // Stop
  ASSERT_TRUE(ShownWith("\"value\": 66")) << ShowMacro();
  const std::string recorded = ShowMacro();
  EXPECT_NE(recorded.find("\"value\": 65"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"type\": 2"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"type\": 3"), std::string::npos) << recorded;
  Screenshot("root", ShotFile("recorded-screen"));

  // The first step's delay, edited in place.
  ClickAt(window, kFirstDelayX, kFirstDelayY);
  Retype("250");
  EXPECT_TRUE(ShownWith("\"delay_time\": 250")) << ShowMacro();
  Screenshot("root", ShotFile("edited-screen"));

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

TEST_F(MacroPageOnX11, AMacroGivenToAKeyInTheCustomKeyDialogShowsOnItsTipUntilDeleted) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  std::string window;
  ASSERT_NO_FATAL_FAILURE(OpenWithANewMacro(program, window));
  RecordB(window);
  ASSERT_TRUE(ShownWith("\"value\": 66")) << ShowMacro();

  // The key page: the key menu on G, its macro entry, then Apply in the custom key dialog.
  ClickAt(window, kKeyTabX, kKeyTabY);
  Click(window, kGCentreX, kGCentreY, 3);
  const std::string menu = WaitForWindow({"--onlyvisible", "--name", "^Menu Window$"});
  ASSERT_FALSE(menu.empty()) << "no key menu on G";
  ClickAt(menu, 20, kMacroEntryY);
  const std::string dialog = WaitForWindow({"--onlyvisible", "--name", "^CustomKeyDlg$"});
  ASSERT_FALSE(dialog.empty()) << "no custom key dialog";
  std::this_thread::sleep_for(500ms);
  Screenshot("root", ShotFile("custom-key-dialog-screen"));
  // A click that comes before a busy machine has the dialog taking input is lost: Apply is
  // clicked again until the dialog closes.
  bool closed = false;
  for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
    ClickAt(dialog, kApplyX, kApplyY);
    closed = WaitUntil(
        [&] {
          return Xdotool({"search", "--onlyvisible", "--name", "^CustomKeyDlg$"}).empty();
        },
        5s);
  }
  ASSERT_TRUE(closed) << "Apply did not close the custom key dialog";
  std::string listing;
  const bool assigned = WaitUntil(
      [&] {
        listing = KeyList();
        return listing.find("\"key_code\": 10,") != std::string::npos &&
               listing.find("\"macro_type\": 3,") != std::string::npos &&
               listing.find("\"macro_value\": 1,") != std::string::npos;
      },
      20s);
  ASSERT_TRUE(assigned) << "G does not play macro 1 in keyvanectl key list:\n" << listing;

  // G is marked, and the mouse over it brings its tip.
  Xdotool(
      {"mousemove", "--window", window, std::to_string(kGCentreX + 2), std::to_string(kGCentreY)});
  Xdotool({"mousemove", "--window", window, std::to_string(kGCentreX), std::to_string(kGCentreY)});
  EXPECT_FALSE(WaitForWindow({"--onlyvisible", "--name", "^KeyboardTip Window$"}).empty())
      << "no tip over G";
  auto shot = ScreenshotWhen(window, ShotFile("macro-on-key"), [](const platform::Image& image) {
    return IsRed(image.Pixel(kGLeft, kGCentreY));
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(kGLeft, kGCentreY))) << "G is not marked";
  Screenshot("root", ShotFile("macro-tip-screen"));

  // Deleting the macro takes it off G.
  ClickAt(window, kMacroTabX, kMacroTabY);
  ClickAt(window, kFirstMacroX, kFirstMacroY);
  ClickAt(window, kDeleteX, kDeleteY);
  const bool removed = WaitUntil(
      [&] {
        listing = KeyList();
        return listing.find("\"key_code\": 10,") == std::string::npos;
      },
      20s);
  EXPECT_TRUE(removed) << "G keeps its assignment after the macro was deleted:\n" << listing;
  ClickAt(window, kKeyTabX, kKeyTabY);
  Xdotool({"mousemove", "--window", window, "700", "40"});
  shot = ScreenshotWhen(window, ShotFile("macro-deleted"), [](const platform::Image& image) {
    return !IsRed(image.Pixel(kGLeft, kGCentreY));
  });
  ASSERT_TRUE(shot);
  EXPECT_FALSE(IsRed(shot->Pixel(kGLeft, kGCentreY))) << "G is still marked";
  Screenshot("root", ShotFile("macro-deleted-screen"));

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace

// The macro page of the running program on a real X server, with the simulated keyboard: a macro
// is made with real clicks and typing, recorded from real key presses (XTEST, seen by the hook's
// XInput2 back end), its first delay edited in place, and keyvanectl shows what the page stored.
// The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

class MacroPageOnX11 : public uitest::X11Desktop {
 protected:
  void SetUp() override {
    X11Desktop::SetUp();
    for (const char* folder : {"config", "data", "run"})
      std::filesystem::create_directories(scratch_.Path() / folder);
    std::filesystem::permissions(scratch_.Path() / "run", std::filesystem::perms::owner_all);
  }

  std::vector<std::string> Environment() const {
    return {x_.Environment(), "XDG_CONFIG_HOME=" + (scratch_.Path() / "config").string(),
            "XDG_DATA_HOME=" + (scratch_.Path() / "data").string(),
            "XDG_RUNTIME_DIR=" + (scratch_.Path() / "run").string()};
  }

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

  // Waits until keyvanectl shows the macro holding `text`.
  bool ShownWith(const std::string& text) {
    return WaitUntil([&] { return ShowMacro().find(text) != std::string::npos; }, 20s);
  }
};

TEST_F(MacroPageOnX11, RecordingRealKeysFillsTheRecordListAndTheEditorStoresIt) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(2s);  // the first refresh shows the tabs

  ClickAt(window, kMacroTabX, kMacroTabY);
  ClickAt(window, kNewX, kNewY);
  ASSERT_TRUE(ShownWith("\"name\": \"Macro 1\"")) << ShowMacro();
  ClickAt(window, kRenameX, kRenameY);
  Retype("Combo");
  ASSERT_TRUE(ShownWith("\"name\": \"Combo\"")) << ShowMacro();
  ClickAt(window, kPlayTimesX, kPlayTimesY);
  Retype("3");
  ClickAt(window, 600, 650);  // the edit commits when it loses the focus
  ASSERT_TRUE(ShownWith("\"play_times\": 3")) << ShowMacro();

  ClickAt(window, kRecordX, kRecordY);  // Start
  std::this_thread::sleep_for(500ms);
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

}  // namespace

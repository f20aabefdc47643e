// The program's main window on a real X server with the simulated keyboard: the working state,
// tabs switched by real clicks, a second start, `keyvanectl quit`, the no-device state, the
// simulated keyboard unplugged and plugged by `keyvanectl sim`, the device selector on the home
// page leading back to the pages, and the tray icon in a real tray host whose menu ends the
// program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/Image.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

class MainWindowOnX11 : public uitest::X11Desktop {
 protected:
  std::vector<std::string> Environment() const { return ProgramEnvironment(); }

  // Takes shots until `ready` holds for one (the window may still be drawing); each is kept in
  // the build folder under `name` for a person to look at.
  std::shared_ptr<platform::Image> ShotWhen(
      const std::string& window, const std::string& name,
      const std::function<bool(const platform::Image&)>& ready) {
    const auto file = std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-" + name + ".png");
    return ScreenshotWhen(window, file, ready);
  }
};

// A fingerprint of the caption's page title and icon.
uint64_t CaptionPrint(const platform::Image& shot) {
  uint64_t print = 1469598103934665603ull;
  for (int y = 9; y < 41; y += 2)
    for (int x = 90; x < 300; x += 2)
      print = (print ^ shot.Pixel(x, y)) * 1099511628211ull;
  return print;
}

// The device selector's first row on the home page, inside its frame.
constexpr struct { int left, top, right, bottom; } kSelectorRow{404, 322, 876, 352};

bool HasBrightPixelIn(const platform::Image& shot, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if ((shot.Pixel(x, y) & 0xFF) > 160) return true;
  return false;
}

TEST_F(MainWindowOnX11, WorkingStateTabsSecondStartAndQuit) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  // The working state shows the tab strip (the key assignment tab's icon at its place).
  auto shot = ShotWhen(window, "working", [](const platform::Image& image) {
    return HasBrightPixelIn(image, 20, 140, 60, 180);
  });
  ASSERT_TRUE(shot);
  ASSERT_TRUE(HasBrightPixelIn(*shot, 20, 140, 60, 180)) << "no tab strip in the working state";
  std::set<uint64_t> captions{CaptionPrint(*shot)};
  // Macros, lighting, settings: each click changes the caption's title and icon.
  const struct {
    const char* name;
    int y;
  } tabs[] = {{"macros", 260}, {"lighting", 340}, {"settings", 720 - 71}};
  for (const auto& tab : tabs) {
    const uint64_t before = CaptionPrint(*shot);
    Click(window, 40, tab.y);
    shot = ShotWhen(window, tab.name,
                    [&](const platform::Image& image) { return CaptionPrint(image) != before; });
    ASSERT_TRUE(shot);
    EXPECT_TRUE(captions.insert(CaptionPrint(*shot)).second) << tab.name;
  }

  // A second start brings the first window forward and ends at once.
  ChildProcess second("Keyvane", {"--simulate"}, Environment());
  EXPECT_EQ(second.Wait(30s), 0);

  const ProgramResult quit = RunProgram("keyvanectl", {"quit"}, Environment());
  EXPECT_EQ(quit.exit_code, 0) << quit.output;
  EXPECT_EQ(program.Wait(20s), 0);
}

TEST_F(MainWindowOnX11, WithoutKeyboardTheHomePageShowsTheNoDeviceText) {
  ChildProcess program("Keyvane", {}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  const auto shot = ShotWhen(window, "no-device", [](const platform::Image& image) {
    return HasBrightPixelIn(image, 400, 285, 880, 313);
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(HasBrightPixelIn(*shot, 400, 285, 880, 313)) << "no text on the home page";
  EXPECT_FALSE(HasBrightPixelIn(*shot, 20, 140, 60, 180)) << "the tab strip shows";
  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

TEST_F(MainWindowOnX11, TrayIconSitsInATrayHostAndItsMenuExits) {
  // Skipped (77) where no tray host can be had.
  if (!std::filesystem::exists("/usr/bin/trayer")) std::exit(XvfbDisplay::kSkipCode);
  ChildProcess tray_host("/usr/bin/trayer", {"--edge", "bottom", "--align", "right"},
                         {x_.Environment()});
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  // The icon docks as soon as both are up, whichever came first.
  const std::string icon = WaitForWindow({"--classname", "keyvane-tray"});
  ASSERT_FALSE(icon.empty());
  const auto root = ShotWhen("root", "tray", [](const platform::Image&) { return true; });
  ASSERT_TRUE(root);
  Click(icon, 10, 10, 3);
  const std::string menu = WaitForWindow({"--onlyvisible", "--name", "^Menu Window$"});
  ASSERT_FALSE(menu.empty());
  Click(menu, 110, 52);  // the second item: exit
  EXPECT_EQ(program.Wait(20s), 0);
}

TEST_F(MainWindowOnX11, KeyvanectlSimUnplugAndPlugSwitchTheRunningProgramsState) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  auto tab_strip = [](const platform::Image& image) {
    return HasBrightPixelIn(image, 20, 140, 60, 180);
  };
  auto shot = ShotWhen(window, "sim-plugged", tab_strip);
  ASSERT_TRUE(shot && tab_strip(*shot)) << "the program did not reach the working state";

  const auto asked = std::chrono::steady_clock::now();
  const ProgramResult unplug = RunProgram("keyvanectl", {"sim", "unplug"}, Environment());
  EXPECT_EQ(unplug.exit_code, 0) << unplug.output;
  shot = ShotWhen(window, "sim-unplugged", [&](const platform::Image& image) {
    return !tab_strip(image) && HasBrightPixelIn(image, 400, 285, 880, 313);
  });
  ASSERT_TRUE(shot);
  // For the record only (screen shots take their own time): how soon the change was seen.
  std::printf("The unplugged state was seen %lld ms after keyvanectl started.\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - asked)
                                         .count()));
  EXPECT_FALSE(tab_strip(*shot)) << "the tab strip still shows after the unplug";

  EXPECT_FALSE(HasBrightPixelIn(*shot, kSelectorRow.left, kSelectorRow.top, kSelectorRow.right,
                                kSelectorRow.bottom))
      << "the selector still lists a model after the unplug";
  EXPECT_FALSE(HasBrightPixelIn(*shot, 1030, 13, 1104, 37))
      << "the battery indicator or the connection picture still shows after the unplug";

  const ProgramResult plug = RunProgram("keyvanectl", {"sim", "plug", "cable"}, Environment());
  EXPECT_EQ(plug.exit_code, 0) << plug.output;
  shot = ShotWhen(window, "sim-replugged", tab_strip);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(tab_strip(*shot)) << "the working state did not come back after the plug";

  // The home tab shows the selector with the connected model in its first row; pressing the row
  // leads back to the pages.
  Click(window, 40, 100);
  auto selector_row = [&](const platform::Image& image) {
    return !tab_strip(image) && HasBrightPixelIn(image, kSelectorRow.left, kSelectorRow.top,
                                                 kSelectorRow.right, kSelectorRow.bottom);
  };
  shot = ShotWhen(window, "sim-home-selector", selector_row);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(selector_row(*shot)) << "the home page lists no connected model";
  EXPECT_FALSE(HasBrightPixelIn(*shot, kSelectorRow.left, kSelectorRow.top + 50, kSelectorRow.right,
                                kSelectorRow.bottom + 50))
      << "a second row is listed with one model connected";
  Click(window, 640, (kSelectorRow.top + kSelectorRow.bottom) / 2);
  shot = ShotWhen(window, "sim-selector-pressed", tab_strip);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(tab_strip(*shot)) << "pressing the model did not lead back to the pages";

  const ProgramResult receiver =
      RunProgram("keyvanectl", {"sim", "plug", "receiver"}, Environment());
  EXPECT_EQ(receiver.exit_code, 0) << receiver.output;

  EXPECT_NE(RunProgram("keyvanectl", {"sim", "plug", "bluetooth"}, Environment()).exit_code, 0);
  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace

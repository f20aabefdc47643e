// The key assignment page of the running program on a real X server, with the simulated keyboard
// (K104): the whole keyboard picture shows on the page, and a real click on a key frames it while
// the tips window stands over it. The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "platform/Image.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// K104's view is at (254, 50) of the key page, which starts at (80, 50) of the window.
constexpr int kViewLeft = 80 + 254, kViewTop = 50 + 50;
// G: (250, 160) to (290, 200) of the picture.
constexpr int kGLeft = kViewLeft + 250, kGTop = kViewTop + 160;
constexpr int kGCentreX = kGLeft + 20, kGCentreY = kGTop + 20;

class KeyPageOnX11 : public uitest::X11Desktop {
 protected:
  std::vector<std::string> Environment() const { return ProgramEnvironment(); }

  static std::filesystem::path ShotFile(const std::string& name) {
    return std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-keypage-" + name + ".png");
  }
};

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
      return false;
  return true;
}

// How many points of a grid over the picture, corners and edges included, the window shows as
// the picture has them.
int PicturePointsShown(const platform::Image& shot, const platform::Image& picture) {
  int shown = 0;
  for (int gy = 0; gy <= 10; ++gy) {
    for (int gx = 0; gx <= 20; ++gx) {
      const int x = std::min(gx * picture.Width() / 20, picture.Width() - 1);
      const int y = std::min(gy * picture.Height() / 10, picture.Height() - 1);
      if (Near(shot.Pixel(kViewLeft + x, kViewTop + y), picture.Pixel(x, y))) ++shown;
    }
  }
  return shown;
}

TEST_F(KeyPageOnX11, TheWholeKeyboardShowsAndAClickFramesTheKeyUnderItsTip) {
  const auto picture = platform::Image::LoadFile(std::filesystem::path(KEYVANE_BINARY_DIR) / "bin" /
                                                 "skins" / "theme1" / "keyboard" / "K104.png");
  ASSERT_TRUE(picture);
  constexpr int kGridPoints = 11 * 21;

  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  auto shot = ScreenshotWhen(window, ShotFile("keyboard"), [&](const platform::Image& image) {
    return PicturePointsShown(image, *picture) == kGridPoints;
  });
  ASSERT_TRUE(shot);
  ASSERT_EQ(PicturePointsShown(*shot, *picture), kGridPoints)
      << "the keyboard picture is not whole on the key page";
  Screenshot("root", ShotFile("keyboard-screen"));

  // The first move finds the key, the next one over it brings its tip; then a real click.
  Xdotool({"mousemove", "--window", window, std::to_string(kGCentreX), std::to_string(kGCentreY)});
  Xdotool(
      {"mousemove", "--window", window, std::to_string(kGCentreX + 2), std::to_string(kGCentreY)});
  Xdotool({"click", "1"});
  const std::string tips = WaitForWindow({"--onlyvisible", "--name", "^KeyboardTip Window$"});
  ASSERT_FALSE(tips.empty()) << "no tips window over the key";
  shot = ScreenshotWhen(window, ShotFile("framed"), [](const platform::Image& image) {
    return IsRed(image.Pixel(kGLeft, kGCentreY));
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(kGLeft, kGCentreY)))
      << "G is not framed: " << std::hex << shot->Pixel(kGLeft, kGCentreY);
  // F and J, on either side, are not.
  EXPECT_FALSE(IsRed(shot->Pixel(kGLeft - 40, kGCentreY)));
  EXPECT_FALSE(IsRed(shot->Pixel(kGLeft + 80, kGCentreY)));

  // The tip stands centred on the key's top edge, 190 x 100.
  auto main_window = Geometry(window);
  auto tip = Geometry(tips);
  EXPECT_EQ(tip["WIDTH"], 190);
  EXPECT_EQ(tip["HEIGHT"], 100);
  EXPECT_EQ(tip["X"], main_window["X"] + kGCentreX - 95);
  EXPECT_EQ(tip["Y"], main_window["Y"] + kGTop - 100);
  Screenshot("root", ShotFile("framed-screen"));

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

// A: (90, 160) to (130, 200) of the picture; F: (210, 160) to (250, 200).
constexpr int kALeft = kViewLeft + 90, kACentreX = kALeft + 20, kACentreY = kViewTop + 180;
constexpr int kFLeft = kViewLeft + 210;
// S: (130, 160) to (170, 200). The key menu's entries are 35 high under a 6-pixel margin:
// default, macro, shortcut, disable.
constexpr int kSCentreX = kViewLeft + 150;
constexpr int kDisableEntryY = 6 + 35 * 3 + 17;
// The picker's B cap: (260, 175) to (296, 203) of the picker, which starts at (330, 720 - 270).
constexpr int kPickerLeft = 330, kPickerTop = 720 - 270;
constexpr int kBCapX = kPickerLeft + 278, kBCapY = kPickerTop + 189;
// The profile list's rows are 32 high from y 100.
constexpr int kProfileRowX = 200;
constexpr int ProfileRowY(int row) {
  return 100 + 32 * row + 16;
}

TEST_F(KeyPageOnX11, APickedFunctionShowsItsTipAndEachProfileItsOwnKeys) {
  // The second profile gives F another function before the program starts.
  const ProgramResult set =
      RunProgram("keyvanectl", {"key", "set", "F", "media:mute", "--profile", "2"}, Environment());
  ASSERT_EQ(set.exit_code, 0) << set.output;

  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  // The picker is drawn once the page shows.
  ASSERT_TRUE(ScreenshotWhen(window, ShotFile("picker-before"), [](const platform::Image& image) {
    return image.Pixel(kBCapX - 15, kBCapY) != image.Pixel(kBCapX - 20, kBCapY);
  }));

  // Real clicks: A on the keyboard, then B in the picker.
  Click(window, kACentreX, kACentreY);
  Click(window, kBCapX, kBCapY);
  std::string listing;
  const bool saved = WaitUntil(
      [&] {
        listing = RunProgram("keyvanectl", {"key", "list", "--json"}, Environment()).output;
        return listing.find("\"key_code\": 4,") != std::string::npos &&
               listing.find("\"macro_value\": 5,") != std::string::npos;
      },
      20s);
  EXPECT_TRUE(saved) << "no row for A in keyvanectl key list:\n" << listing;

  // A is marked, and the mouse over it brings its tip: the screen shows both.
  auto window_place = Geometry(window);
  const int x0 = window_place["X"], y0 = window_place["Y"];
  Xdotool(
      {"mousemove", "--window", window, std::to_string(kACentreX + 2), std::to_string(kACentreY)});
  Xdotool({"mousemove", "--window", window, std::to_string(kACentreX), std::to_string(kACentreY)});
  const std::string tips = WaitForWindow({"--onlyvisible", "--name", "^KeyboardTip Window$"});
  EXPECT_FALSE(tips.empty()) << "no tip over A";
  auto shot =
      ScreenshotWhen("root", ShotFile("assigned-screen"), [&](const platform::Image& image) {
        return IsRed(image.Pixel(x0 + kALeft, y0 + kACentreY));
      });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(x0 + kALeft, y0 + kACentreY)));
  EXPECT_FALSE(IsRed(shot->Pixel(x0 + kFLeft, y0 + kACentreY))) << "F is marked in profile 1";

  // The key menu on S, by real clicks: disable.
  Click(window, kSCentreX, kACentreY, 3);
  const std::string menu = WaitForWindow({"--onlyvisible", "--name", "^Menu Window$"});
  ASSERT_FALSE(menu.empty()) << "no key menu";
  Screenshot("root", ShotFile("key-menu-screen"));
  Click(menu, 20, kDisableEntryY);
  const bool disabled = WaitUntil(
      [&] {
        listing = RunProgram("keyvanectl", {"key", "list", "--json"}, Environment()).output;
        return listing.find("\"key_code\": 22,") != std::string::npos &&
               listing.find("\"macro_type\": 1,") != std::string::npos;
      },
      20s);
  EXPECT_TRUE(disabled) << "S is not disabled in keyvanectl key list:\n" << listing;

  // The second profile: F is marked, A is not.
  Click(window, kProfileRowX, ProfileRowY(1));
  Xdotool({"mousemove", "--window", window, "700", "40"});
  shot =
      ScreenshotWhen("root", ShotFile("second-profile-screen"), [&](const platform::Image& image) {
        return IsRed(image.Pixel(x0 + kFLeft, y0 + kACentreY)) &&
               !IsRed(image.Pixel(x0 + kALeft, y0 + kACentreY));
      });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(x0 + kFLeft, y0 + kACentreY))) << "profile 2's F is not marked";
  EXPECT_FALSE(IsRed(shot->Pixel(x0 + kALeft, y0 + kACentreY))) << "profile 1's A shows";
  // And it is the active profile in the database.
  const std::string profiles =
      RunProgram("keyvanectl", {"profile", "list", "--json"}, Environment()).output;
  const size_t second = profiles.find("\"profile\": 2,");
  ASSERT_NE(second, std::string::npos) << profiles;
  EXPECT_EQ(profiles.compare(profiles.find("\"status\": ", second), 12, "\"status\": 1,"), 0)
      << profiles;

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

// The profile list's rows lie between x 80 and 320.
constexpr int kProfileListLeft = 84, kProfileListRight = 316;

// How many points of a profile row, its edges left out, differ between two pictures of the window.
int RowPointsDiffering(const platform::Image& a, const platform::Image& b, int row) {
  int differing = 0;
  for (int y = ProfileRowY(row) - 14; y <= ProfileRowY(row) + 14; ++y)
    for (int x = kProfileListLeft; x < kProfileListRight; ++x)
      if (!Near(a.Pixel(x, y), b.Pixel(x, y))) ++differing;
  return differing;
}

// The profile `keyvanectl profile add` reports: "added profile ID "NAME"", 0 when it reports none.
int AddedProfile(const std::string& output) {
  const std::string said = "added profile ";
  const size_t at = output.find(said);
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + said.size());
}

TEST_F(KeyPageOnX11, WindowAndShellChangesShowAfterARestart) {
  const auto start = [&](std::unique_ptr<ChildProcess>& program) {
    program = std::make_unique<ChildProcess>("Keyvane", std::vector<std::string>{"--simulate"},
                                             Environment());
    if (!program->Started()) return std::string();
    return WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  };
  const auto quit = [&](ChildProcess& program) {
    EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
    EXPECT_EQ(program.Wait(20s), 0);
  };
  const auto a_listed = [&] {
    const std::string listing =
        RunProgram("keyvanectl", {"key", "list", "--json", "--profile", "1"}, Environment()).output;
    return listing.find("\"key_code\": 4,") != std::string::npos &&
           listing.find("\"macro_value\": 5,") != std::string::npos;
  };

  // The first run: A given B by real clicks, and the list with its three profiles.
  std::unique_ptr<ChildProcess> program;
  std::string window = start(program);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(ScreenshotWhen(window, ShotFile("restart-first"), [](const platform::Image& image) {
    return image.Pixel(kBCapX - 15, kBCapY) != image.Pixel(kBCapX - 20, kBCapY);
  }));
  Click(window, kACentreX, kACentreY);
  Click(window, kBCapX, kBCapY);
  ASSERT_TRUE(WaitUntil(a_listed, 20s)) << "no row for A in keyvanectl key list";
  Xdotool({"mousemove", "--window", window, "700", "40"});
  const auto before = ScreenshotWhen(
      window, ShotFile("restart-before"),
      [](const platform::Image& image) { return IsRed(image.Pixel(kALeft, kACentreY)); });
  ASSERT_TRUE(before);
  ASSERT_TRUE(IsRed(before->Pixel(kALeft, kACentreY))) << "A is not marked";
  quit(*program);

  // While the program is not running: a new profile, G muting in it, the first profile active.
  const ProgramResult added = RunProgram("keyvanectl", {"profile", "add", "Gaming"}, Environment());
  ASSERT_EQ(added.exit_code, 0) << added.output;
  const int gaming = AddedProfile(added.output);
  ASSERT_GT(gaming, 0) << added.output;
  const ProgramResult set = RunProgram(
      "keyvanectl", {"key", "set", "G", "media:mute", "--profile", std::to_string(gaming)},
      Environment());
  ASSERT_EQ(set.exit_code, 0) << set.output;
  ASSERT_EQ(RunProgram("keyvanectl", {"profile", "activate", "1"}, Environment()).exit_code, 0);

  // The second run: A is still marked and listed, and the new profile is the fourth row.
  window = start(program);
  ASSERT_FALSE(window.empty());
  Xdotool({"mousemove", "--window", window, "700", "40"});
  auto shot = ScreenshotWhen(window, ShotFile("restart-after"), [&](const platform::Image& image) {
    return IsRed(image.Pixel(kALeft, kACentreY)) && RowPointsDiffering(image, *before, 3) > 0;
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(kALeft, kACentreY))) << "A is not marked after the restart";
  EXPECT_FALSE(IsRed(shot->Pixel(kGLeft, kGCentreY))) << "the new profile's G shows on the first";
  EXPECT_TRUE(a_listed()) << "A is no longer listed after the restart";
  // The new name fills the fourth row, which was empty; the rows under it stay empty.
  EXPECT_GT(RowPointsDiffering(*shot, *before, 3), 20) << "no fourth profile in the list";
  EXPECT_EQ(RowPointsDiffering(*shot, *before, 4), 0);
  EXPECT_EQ(RowPointsDiffering(*shot, *before, 1), 0) << "the second row changed";

  // Clicking the new profile shows its G, and not the first profile's A.
  Click(window, kProfileRowX, ProfileRowY(3));
  Xdotool({"mousemove", "--window", window, "700", "40"});
  shot = ScreenshotWhen(window, ShotFile("restart-new-profile"), [&](const platform::Image& image) {
    return IsRed(image.Pixel(kGLeft, kGCentreY)) && !IsRed(image.Pixel(kALeft, kACentreY));
  });
  ASSERT_TRUE(shot);
  EXPECT_TRUE(IsRed(shot->Pixel(kGLeft, kGCentreY))) << "the new profile's G is not marked";
  EXPECT_FALSE(IsRed(shot->Pixel(kALeft, kACentreY))) << "the first profile's A shows";
  Screenshot("root", ShotFile("restart-new-profile-screen"));
  quit(*program);
}

}  // namespace

// The key assignment page of the running program on a real X server, with the simulated keyboard
// (K104): the whole keyboard picture shows on the page, and a real click on a key frames it while
// the tips window stands over it. The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/Image.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// K104's view is at (40, 150) of the key page, which starts at (80, 50) of the window.
constexpr int kViewLeft = 80 + 40, kViewTop = 50 + 150;
// G: (250, 160) to (290, 200) of the picture.
constexpr int kGLeft = kViewLeft + 250, kGTop = kViewTop + 160;
constexpr int kGCentreX = kGLeft + 20, kGCentreY = kGTop + 20;

class KeyPageOnX11 : public uitest::X11Desktop {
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
    return std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-keypage-" + name + ".png");
  }

  // X, Y, WIDTH and HEIGHT of a window on the screen.
  std::map<std::string, int> Geometry(const std::string& window) {
    std::map<std::string, int> values;
    std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
      const size_t equals = line.find('=');
      if (equals != std::string::npos)
        values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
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

}  // namespace

// The lighting page of the running program on a real X server, with the simulated keyboard (K104),
// driven by real clicks: an effect and a preset colour reach the database and the keyboard, and
// three keys painted red with the colour wheel show red on the view and in the keyboard's per-key
// colours. The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/Image.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// The lighting page starts at (80, 50) of the window.
constexpr int kPageLeft = 80, kPageTop = 50;
constexpr int kLightingTabX = 40, kLightingTabY = 340;
// The mode list: rows of 32 pixels from (1000, 40) of the page.
constexpr int kListLeft = kPageLeft + 1000, kListTop = kPageTop + 40, kRowHeight = 32;
// The first preset row's buttons: 24 pixels wide, 28 apart, from (400, 496) of the page.
constexpr int kPresetLeft = kPageLeft + 400, kPresetTop = kPageTop + 496;
// The colour wheel: 140 x 140 from (740, 464) of the page, its picture drawn at its own size.
constexpr int kWheelLeft = kPageLeft + 740, kWheelTop = kPageTop + 464;
// K104's view is at (40, 150) of the page; G is (250, 160) to (290, 200) of its picture, and H and
// J follow it 40 pixels apart.
constexpr int kViewLeft = kPageLeft + 40, kViewTop = kPageTop + 150;
constexpr int kGLeft = kViewLeft + 250, kKeyTop = kViewTop + 160, kKeySize = 40;

// Rows of K104's modes in the list (the table order of its device file).
constexpr int kBreathingRow = 1;
constexpr int kPerKeyRow = 7;
constexpr int kMusicRow = 8;
constexpr int kAreasRow = 10;

bool HasBrightPixelIn(const platform::Image& image, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (((image.Pixel(x, y) >> 8) & 0xFF) > 0xA0) return true;
  return false;
}

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

// "field value" lines of `keyvanectl sim state`.
std::multimap<std::string, std::string> StateFields(const std::string& text) {
  std::multimap<std::string, std::string> fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) fields.emplace(line.substr(0, space), line.substr(space + 1));
  }
  return fields;
}

// The number after `"field": ` in keyvanectl's JSON; -1 when it is missing.
long long JsonNumber(const std::string& json, const std::string& field) {
  const size_t at = json.find("\"" + field + "\": ");
  if (at == std::string::npos) return -1;
  return std::atoll(json.c_str() + at + field.size() + 4);
}

class LightPageOnX11 : public uitest::X11Desktop {
 protected:
  std::vector<std::string> Environment() const { return ProgramEnvironment(); }

  static std::filesystem::path ShotFile(const std::string& name) {
    return std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-lightpage-" + name + ".png");
  }

  std::string SimState() {
    const ProgramResult state = RunProgram("keyvanectl", {"sim", "state"}, Environment());
    EXPECT_EQ(state.exit_code, 0) << state.output;
    return state.output;
  }

  // Polls the simulated keyboard until `done` holds for its state (a job runs behind the busy
  // dialog meanwhile); false after ten seconds.
  bool StateUntil(const std::function<bool(const std::multimap<std::string, std::string>&)>& done) {
    return WaitUntil([&] { return done(StateFields(SimState())); }, 10s);
  }

  // Waits for the working state (the tab strip) and opens the lighting page.
  void OpenLightingPage(const std::string& window) {
    auto shot = ScreenshotWhen(window, ShotFile("working"), [](const platform::Image& image) {
      return HasBrightPixelIn(image, 20, 140, 60, 180);
    });
    ASSERT_TRUE(shot && HasBrightPixelIn(*shot, 20, 140, 60, 180)) << "no working state";
    Click(window, kLightingTabX, kLightingTabY);
    // The mode list's names show.
    shot = ScreenshotWhen(window, ShotFile("page"), [](const platform::Image& image) {
      return HasBrightPixelIn(image, kListLeft, kListTop, kListLeft + 180, kListTop + 32);
    });
    ASSERT_TRUE(shot &&
                HasBrightPixelIn(*shot, kListLeft, kListTop, kListLeft + 180, kListTop + 32))
        << "the lighting page does not show its modes";
  }

  void ClickRow(const std::string& window, int row) {
    Click(window, kListLeft + 60, kListTop + row * kRowHeight + kRowHeight / 2);
  }
};

TEST_F(LightPageOnX11, AnEffectAndAColourChosenByClicksReachTheKeyboard) {
  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  ASSERT_NO_FATAL_FAILURE(OpenLightingPage(window));

  // Breathing, then its second preset button (red, index 1).
  ClickRow(window, kBreathingRow);
  ASSERT_TRUE(StateUntil([](const auto& state) {
    const auto light = state.find("feature_light");
    return light != state.end() && light->second.rfind("1 ", 0) == 0;
  })) << "the keyboard was not sent the chosen effect:\n"
      << SimState();
  Click(window, kPresetLeft + 28 + 12, kPresetTop + 12);
  // Family B sends colour index x 16 + speed, less one: index 1 at K104's default speed 2.
  ASSERT_TRUE(StateUntil([](const auto& state) {
    const auto light = state.find("feature_light");
    return light != state.end() && light->second == "1 3 17 0 2";
  })) << "the keyboard was not sent the chosen colour:\n"
      << SimState();
  const ProgramResult shown = RunProgram("keyvanectl", {"light", "show", "--json"}, Environment());
  ASSERT_EQ(shown.exit_code, 0) << shown.output;
  EXPECT_EQ(JsonNumber(shown.output, "mode"), 2) << shown.output;
  EXPECT_EQ(JsonNumber(shown.output, "colorindex"), 1) << shown.output;
  Screenshot(window, ShotFile("breathing"));
  // The music effect shows its own controls, and the areas effect its six rows of colours.
  ClickRow(window, kMusicRow);
  ScreenshotWhen(window, ShotFile("music"), [](const platform::Image& image) {
    return HasBrightPixelIn(image, kPresetLeft, kPresetTop - 30, kPresetLeft + 100, kPresetTop);
  });
  ClickRow(window, kAreasRow);
  ScreenshotWhen(window, ShotFile("areas"), [](const platform::Image& image) {
    return HasBrightPixelIn(image, kPresetLeft, kPresetTop + 130, kPresetLeft + 60,
                            kPresetTop + 150);
  });

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

TEST_F(LightPageOnX11, ThreeKeysPaintedRedWithTheWheelAreRedOnTheViewAndAtTheKeyboard) {
  // The wheel's reddest point within its reach (65 pixels from its centre).
  const auto wheel = platform::Image::LoadFile(std::filesystem::path(KEYVANE_BINARY_DIR) / "bin" /
                                               "skins" / "theme1" / "img_circlepalette.png");
  ASSERT_TRUE(wheel);
  int red_x = -1, red_y = -1;
  for (int y = 10; y < 130 && red_x < 0; ++y)
    for (int x = 10; x < 130 && red_x < 0; ++x)
      if ((x - 70) * (x - 70) + (y - 70) * (y - 70) < 60 * 60 && IsRed(wheel->Pixel(x, y)))
        red_x = x, red_y = y;
  ASSERT_GE(red_x, 0) << "the wheel picture has no red";
  // The keyboard is sent the wheel's colour there, red first.
  char wheel_red[8];
  const uint32_t argb = wheel->Pixel(red_x, red_y);
  std::snprintf(wheel_red, sizeof wheel_red, "%02X%02X%02X", argb >> 16 & 0xFF, argb >> 8 & 0xFF,
                argb & 0xFF);

  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  ASSERT_NO_FATAL_FAILURE(OpenLightingPage(window));
  ClickRow(window, kPerKeyRow);
  // Choosing the mode sends it; the view then takes clicks.
  ASSERT_TRUE(StateUntil([](const auto& state) {
    const auto light = state.find("feature_light");
    return light != state.end() && light->second.rfind("7 ", 0) == 0;
  })) << SimState();
  Click(window, kWheelLeft + red_x, kWheelTop + red_y);

  for (int key = 0; key < 3; ++key) {
    Click(window, kGLeft + key * kKeySize + kKeySize / 2, kKeyTop + kKeySize / 2);
    ASSERT_TRUE(StateUntil([&](const auto& state) {
      int red = 0;
      for (auto [field, value] = state.equal_range("key_colour"); field != value; ++field) {
        red += field->second.substr(field->second.find(' ') + 1) == wheel_red;
      }
      return red == key + 1;
    })) << "the keyboard does not hold "
        << key + 1 << " red keys:\n"
        << SimState();
  }

  // The view outlines each painted key in its colour, and no key beside them.
  auto shot = ScreenshotWhen(window, ShotFile("painted"), [](const platform::Image& image) {
    for (int key = 0; key < 3; ++key)
      if (!IsRed(image.Pixel(kGLeft + key * kKeySize, kKeyTop + kKeySize / 2))) return false;
    return true;
  });
  ASSERT_TRUE(shot);
  for (int key = 0; key < 3; ++key)
    EXPECT_TRUE(IsRed(shot->Pixel(kGLeft + key * kKeySize, kKeyTop + kKeySize / 2)))
        << "key " << key << " is not red on the view: " << std::hex
        << shot->Pixel(kGLeft + key * kKeySize, kKeyTop + kKeySize / 2);
  EXPECT_FALSE(IsRed(shot->Pixel(kGLeft - kKeySize, kKeyTop + kKeySize / 2))) << "F is red";
  Screenshot("root", ShotFile("painted-screen"));

  EXPECT_EQ(RunProgram("keyvanectl", {"quit"}, Environment()).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace

// The keyboard view on a real X server (through tools/dialog-preview): the mouse over a key
// brings up the tips window above it, a real click selects the key and tells its code, and the
// key is outlined in the screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Image.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;

// K104's view sits at (254, 50); Esc is at (20, 20) to (60, 60) of its picture.
constexpr int kEscLeft = 274, kEscTop = 70, kEscCentreX = 294, kEscCentreY = 90;
constexpr int kEscCode = 0x29;

class KeyboardViewOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available()) std::exit(XvfbDisplay::kSkipCode);
    ASSERT_TRUE(x_.Ready()) << "Xvfb did not start";
  }

  std::string Xdotool(const std::vector<std::string>& arguments) {
    return RunProgram("/usr/bin/xdotool", arguments, {x_.Environment()}).output;
  }

  std::string WaitForWindow(const std::string& title) {
    for (auto deadline = std::chrono::steady_clock::now() + 60s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
      std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", title}));
      std::string id;
      if (found >> id) return id;
    }
    return {};
  }

  std::shared_ptr<platform::Image> Shot(const std::string& window, const std::string& name) {
    const auto file = scratch_ / name;
    RunProgram("/usr/bin/import", {"-window", window, file.string()}, {x_.Environment()});
    return platform::Image::LoadFile(file);
  }

  // Waits until `ready` holds for a screenshot of the window; the last screenshot taken.
  template <typename Ready>
  std::shared_ptr<platform::Image> ShotWhen(const std::string& window, const std::string& name,
                                            Ready ready) {
    std::shared_ptr<platform::Image> shot;
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      shot = Shot(window, name);
      if (shot && ready(*shot)) break;
    }
    return shot;
  }

  std::string ReadLog() {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScratchFolder scratch_;
  XvfbDisplay x_;
  std::string log_ = (scratch_ / "notices.txt").string();
};

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

TEST_F(KeyboardViewOnX11, HoverShowsTheTipAndARealClickSelectsTheKey) {
  ChildProcess program("dialog-preview", {"keyboard", "--model", "K104", "--log", log_},
                       {x_.Environment()});
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow("^Keyboard preview$");
  ASSERT_FALSE(window.empty()) << "the keyboard preview did not appear";
  // The picture is drawn: Esc's face differs from the empty band above the view.
  ASSERT_TRUE(ShotWhen(window, "before.png", [](const platform::Image& shot) {
    return shot.Pixel(kEscCentreX, kEscTop + 5) != shot.Pixel(kEscCentreX, kEscTop - 40);
  }));

  // The first move finds the key, the next one over it brings its tip.
  Xdotool(
      {"mousemove", "--window", window, std::to_string(kEscCentreX), std::to_string(kEscCentreY)});
  std::this_thread::sleep_for(100ms);
  Xdotool({"mousemove", "--window", window, std::to_string(kEscCentreX + 2),
           std::to_string(kEscCentreY)});
  const std::string tips = WaitForWindow("^KeyboardTip Window$");
  ASSERT_FALSE(tips.empty()) << "no tips window over the key";
  const auto tip = ShotWhen(tips, "tip.png", [](const platform::Image& shot) {
    return shot.Width() == 190 && shot.Height() == 100 && shot.Pixel(95, 90) != 0xFF000000;
  });
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->Width(), 190);
  EXPECT_EQ(tip->Height(), 100);
  EXPECT_NE(tip->Pixel(95, 90), 0xFF000000u) << "the tip's background is not drawn";

  // The tip never takes the keyboard focus from the window under it.
  std::istringstream focus(Xdotool({"getwindowfocus"}));
  std::string focused;
  focus >> focused;
  EXPECT_EQ(focused, window);

  Xdotool({"click", "1"});
  for (auto deadline = std::chrono::steady_clock::now() + 20s;
       ReadLog().empty() && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(50ms)) {
  }
  EXPECT_EQ(ReadLog(), "2 0 " + std::to_string(kEscCode) + "\n");
  // Hovered and selected: outlined in red.
  const auto after = ShotWhen(window, "after.png", [](const platform::Image& shot) {
    return IsRed(shot.Pixel(kEscLeft, kEscCentreY));
  });
  ASSERT_TRUE(after);
  EXPECT_TRUE(IsRed(after->Pixel(kEscLeft, kEscCentreY)))
      << std::hex << after->Pixel(kEscLeft, kEscCentreY);
}

}  // namespace

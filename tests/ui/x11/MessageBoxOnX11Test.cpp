// The program's message box and busy dialog on a real X server (through tools/dialog-preview):
// a real click on Cancel gives 2 in both languages, OK gives 1, and the busy dialog closes itself.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Image.h"
#include "tests/support/ChildProcess.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// Centres of the two buttons of a 380 x 200 box with OK and Cancel.
constexpr int kOkX = 120, kCancelX = 260, kButtonsY = 175;

class MessageBoxOnX11 : public uitest::X11Desktop {
 protected:
  std::string WaitForTitle(const std::string& title) {
    return WaitForWindow({"--onlyvisible", "--name", title});
  }

  // Waits until the box has drawn its buttons (the button face differs from the panel above
  // it), then clicks at x on the buttons' line; returns the program's exit code.
  int ClickWhenDrawn(ChildProcess& program, int x) {
    const std::string window = WaitForTitle("^MessageBox$");
    if (window.empty()) {
      ADD_FAILURE() << "no message box showed up";
      return -2;
    }
    const auto drawn = [&](const platform::Image& shot) {
      return shot.Pixel(x, kButtonsY) != shot.Pixel(x, kButtonsY - 30);
    };
    const auto shot = ScreenshotWhen(window, scratch_ / "box.png", drawn);
    if (!shot || !drawn(*shot)) {
      ADD_FAILURE() << "the message box never drew its buttons";
      return -3;
    }
    Click(window, x, kButtonsY);
    return program.Wait(20s);
  }
};

TEST_F(MessageBoxOnX11, RealClicksGiveTheButtonsResultsInBothLanguages) {
  struct Case {
    const char* language;
    int x;
    int result;
  };
  const Case cases[] = {{"1033", kCancelX, 2}, {"2052", kCancelX, 2}, {"1033", kOkX, 1}};
  for (const auto& c : cases) {
    ChildProcess program("dialog-preview", {"message", "--lang", c.language}, {x_.Environment()});
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(ClickWhenDrawn(program, c.x), c.result) << c.language << " at x " << c.x;
  }
}

TEST_F(MessageBoxOnX11, BusyDialogShowsOverItsOwnerAndClosesWhenTheJobEnds) {
  ChildProcess program("dialog-preview", {"busy", "--seconds", "2"}, {x_.Environment()});
  ASSERT_TRUE(program.Started());
  EXPECT_FALSE(WaitForTitle("^WaitDlg$").empty());
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace

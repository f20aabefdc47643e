#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace uitest {

// The fixture of tests that run programs on an X server of their own and drive them with real
// input (XTEST, through xdotool). Exits with the skip code where no Xvfb is installed. Every
// wait is bounded and reports failure by an empty or null result.
class X11Desktop : public ::testing::Test {
 protected:
  static constexpr std::chrono::seconds kWindowWait{60};

  void SetUp() override;

  std::string Xdotool(const std::vector<std::string>& arguments);
  // The first window `xdotool search` finds with these terms ("--name", "^Title$" ...); empty
  // when none shows up within `timeout`.
  std::string WaitForWindow(const std::vector<std::string>& search,
                            std::chrono::milliseconds timeout = kWindowWait);
  // The window's picture, stored in `file`; null when it cannot be taken.
  std::shared_ptr<platform::Image> Screenshot(const std::string& window,
                                              const std::filesystem::path& file);
  // Takes pictures until `ready` holds for one (the window may still be drawing); the last
  // picture taken when it never does, null when none could be taken.
  std::shared_ptr<platform::Image> ScreenshotWhen(
      const std::string& window, const std::filesystem::path& file,
      const std::function<bool(const platform::Image&)>& ready,
      std::chrono::milliseconds timeout = kWindowWait);
  // Moves the pointer to (x, y) of the window and clicks a button there.
  void Click(const std::string& window, int x, int y, int button = 1);
  // The environment of a program started on this display: its configuration, data and runtime
  // folders (made by SetUp) are in the scratch folder.
  std::vector<std::string> ProgramEnvironment() const;
  // X, Y, WIDTH and HEIGHT of a window on the screen.
  std::map<std::string, int> Geometry(const std::string& window);

  XvfbDisplay x_;
  ScratchFolder scratch_;
};

}  // namespace uitest

// The screen effect against a real X server: a window red on its left half and blue on its right
// is read through the server's shared memory and streamed to the simulated keyboard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/light/LiveColourFrame.h"
#include "app/light/ScreenLight.h"
#include "platform/x11/X11ScreenCapture.h"
#include "tests/app/light/ScreenLightFixture.h"
#include "tests/app/light/TwoColourScreen.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/RunProgram.h"
#include "tests/support/XvfbDisplay.h"

namespace {

constexpr uint32_t kRedKey = 0x0000FF;  // 0x00BBGGRR
constexpr uint32_t kBlueKey = 0xFF0000;

class ScreenSyncXvfbTest : public ScreenLightFixture {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available()) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(x_.Ready()) << "Xvfb did not start";
  }

  void ShowTwoColours() {
    screen_ = std::make_unique<TwoColourScreen>(x_.Name());
    ASSERT_TRUE(screen_->Shown()) << "cannot reach " << x_.Name();
  }

  XvfbDisplay x_;
  std::unique_ptr<TwoColourScreen> screen_;
};

TEST_F(ScreenSyncXvfbTest, LeftKeysTurnRedAndRightKeysBlueAtTheKeyboard) {
  Connect(kFamilyA, {0});
  ShowTwoColours();
  platform::X11ScreenCapture capture(x_.Name());
  ScreenLight light(capture);
  ASSERT_TRUE(light.Start(kColumns, kRows));
  light.SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] {
    return light.Colour(0, 0) == kRedKey && light.Colour(17, 5) == kBlueKey;
  })) << "the screen's colours never reached the grid; status "
      << static_cast<int>(light.LastStatus());
  EXPECT_TRUE(capture.UsedSharedMemory());

  const ScreenLight::Grid grid = light.Colours();
  LiveColourFrame frame;
  frame.Paint(layout_, [&](int column, int row) { return grid[column][row]; });
  ASSERT_EQ(frame.Send(commands_), LiveColourFrame::SendResult::Sent);
  ASSERT_EQ(Firmware().LiveFrames(), 1);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int position = Position(column, row);
      if (position < 0) continue;
      // The left 9 of the 18 screen regions are red; key columns 18 to 20 repeat the last one.
      EXPECT_EQ(Firmware().LiveColour(position), column < 9 ? kRedKey : kBlueKey)
          << "key column " << column << ", row " << row;
    }
  }
}

// The shared-memory segments this process created that still exist.
int OwnSharedSegments() {
  std::ifstream table("/proc/sysvipc/shm");
  std::string line;
  std::getline(table, line);  // the heading
  int count = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    long key, id, perms, size, creator;
    if (fields >> key >> id >> perms >> size >> creator) count += creator == getpid();
  }
  return count;
}

TEST_F(ScreenSyncXvfbTest, ScreenSizeIsReadOnEveryCaptureAndTheSegmentIsReleased) {
  ShowTwoColours();
  const int segments_before = OwnSharedSegments();
  auto owned = std::make_unique<platform::X11ScreenCapture>(x_.Name());
  platform::X11ScreenCapture& capture = *owned;
  platform::ScreenImage image;
  for (const auto& [width, height] : {std::pair{480, 270}, std::pair{2, 1}, std::pair{480, 270}}) {
    ASSERT_EQ(capture.Capture(width, height, image), platform::ScreenCaptureResult::Captured);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(width * height));
    EXPECT_EQ(image.pixels.front(), 0xFF0000u);
    EXPECT_EQ(image.pixels.back(), 0x0000FFu);
  }
  EXPECT_EQ(capture.Capture(0, 10, image), platform::ScreenCaptureResult::Failed);
  EXPECT_TRUE(capture.UsedSharedMemory());
  // One segment serves every capture of the same screen size, and goes with the capture.
  EXPECT_EQ(OwnSharedSegments(), segments_before + 1);
  owned.reset();
  EXPECT_EQ(OwnSharedSegments(), segments_before);
}

TEST_F(ScreenSyncXvfbTest, AResolutionChangeAppliesFromTheNextCapture) {
  if (access("/usr/bin/xrandr", X_OK) != 0) GTEST_SKIP() << "no xrandr";
  ShowTwoColours();  // red up to x = 640, blue beyond
  platform::X11ScreenCapture capture(x_.Name());
  platform::ScreenImage image;
  // Picture column 300 of 480 stands for screen column 801 of 1280, or 500 of 800.
  constexpr int kColumn = 300;
  ASSERT_EQ(capture.Capture(480, 270, image), platform::ScreenCaptureResult::Captured);
  EXPECT_EQ(image.pixels[kColumn], 0x0000FFu);
  // The server shrinks its screen (it refuses the output's mode, which is beside the point).
  RunProgram("/usr/bin/xrandr", {"--fb", "800x600"}, {x_.Environment()});
  ASSERT_EQ(capture.Capture(480, 270, image), platform::ScreenCaptureResult::Captured);
  EXPECT_EQ(image.pixels[kColumn], 0xFF0000u);
  EXPECT_EQ(image.pixels[479], 0x0000FFu);
}

TEST(ScreenSyncWithoutServerTest, NoReachableServerIsNoDisplayNotBlack) {
  // A display number no server listens on.
  platform::X11ScreenCapture capture(":64999");
  platform::ScreenImage image;
  EXPECT_EQ(capture.Capture(480, 270, image), platform::ScreenCaptureResult::NoDisplay);
  EXPECT_EQ(capture.Grab(), platform::ScreenCaptureResult::NoDisplay);
  ScreenLight light(capture);
  EXPECT_EQ(light.SamplePass(), platform::ScreenCaptureResult::NoDisplay);
  EXPECT_EQ(light.LastStatus(), ScreenLight::Status::NoScreen);
}

}  // namespace

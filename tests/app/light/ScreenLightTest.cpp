// The screen effect's sampler on synthetic screens, and its frames at the simulated keyboard.
#include "app/light/ScreenLight.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "app/light/LiveColourFrame.h"
#include "platform/fake/FakeScreenCapture.h"
#include "tests/app/light/ScreenLightFixture.h"
#include "tests/support/BoundedWait.h"

namespace {

constexpr uint32_t kRedOnScreen = 0xFF0000;  // 0x00RRGGBB
constexpr uint32_t kBlueOnScreen = 0x0000FF;
constexpr uint32_t kRedKey = 0x0000FF;  // 0x00BBGGRR
constexpr uint32_t kBlueKey = 0xFF0000;

// A screen painted with one colour for each of the 18 x 6 regions: red = column + 1, green =
// row + 1, blue 0x40.
uint32_t RegionColour(int column, int row) {
  return static_cast<uint32_t>(((column + 1) << 16) | ((row + 1) << 8) | 0x40);
}
uint32_t RegionKeyColour(int column, int row) {
  return static_cast<uint32_t>(0x400000 | ((row + 1) << 8) | (column + 1));
}
// The region of `at` among `count` regions of `size`, where region r starts at r x size / count.
int RegionOf(int at, int size, int count) {
  int region = 0;
  while (region + 1 < count && (region + 1) * size / count <= at)
    ++region;
  return region;
}
uint32_t PaintRegions(int x, int y, int width, int height) {
  return RegionColour(RegionOf(x, width, ScreenLight::kRegionColumns),
                      RegionOf(y, height, ScreenLight::kRegionRows));
}

class ScreenLightTest : public ScreenLightFixture {
 protected:
  ScreenLightTest() { capture_->SetPainter(PaintRegions); }

  LiveColourFrame FrameOf(const ScreenLight& light) {
    const ScreenLight::Grid grid = light.Colours();
    LiveColourFrame frame;
    frame.Paint(layout_, [&](int column, int row) { return grid[column][row]; });
    return frame;
  }

  std::shared_ptr<platform::FakeScreenCapture> capture_ =
      std::make_shared<platform::FakeScreenCapture>();
  // Short passes keep the threaded cases quick.
  ScreenLight light_{*capture_, std::chrono::milliseconds(2)};
};

TEST_F(ScreenLightTest, KeysTakeTheirRegionAndCellsBeyondTheRegionsRepeatTheColourReadLast) {
  struct Case {
    int columns, rows;
  };
  for (const Case c : {Case{21, 6}, Case{18, 8}, Case{32, 8}, Case{5, 3}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    ASSERT_TRUE(light_.Start(c.columns, c.rows));
    ASSERT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Captured);
    const ScreenLight::Grid grid = light_.Colours();
    uint32_t last = 0;
    for (int column = 0; column < ScreenLight::kMaxColumns; ++column) {
      for (int row = 0; row < ScreenLight::kMaxRows; ++row) {
        const bool in_grid = column < c.columns && row < c.rows;
        const bool in_regions =
            column < ScreenLight::kRegionColumns && row < ScreenLight::kRegionRows;
        if (in_grid && in_regions) last = RegionKeyColour(column, row);
        EXPECT_EQ(grid[column][row], in_grid ? last : 0u) << column << ", " << row;
      }
    }
    light_.Stop();
  }
  // The 21-column keyboard: columns 18 to 20 all show the bottom-right region.
  ASSERT_TRUE(light_.Start(21, 6));
  light_.SamplePass();
  for (int column = 18; column <= 20; ++column)
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(light_.Colour(column, row), RegionKeyColour(17, 5));
}

TEST_F(ScreenLightTest, RegionsAreTheAverageColourOfTheirPart) {
  // Region (0, 0) of 26 x 45 picture pixels: its first 13 columns white, the rest black.
  capture_->SetPainter([](int x, int, int, int) { return x < 13 ? 0xFFFFFFu : 0u; });
  ASSERT_TRUE(light_.Start(2, 1));
  ASSERT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Captured);
  EXPECT_EQ(light_.Colour(0, 0), 0x7F7F7Fu);
  EXPECT_EQ(light_.Colour(1, 0), 0u);
}

TEST_F(ScreenLightTest, GridCountsAboveThirtyTwoByEightAreHeld) {
  struct Case {
    int columns, rows, held_columns, held_rows;
  };
  for (const Case c : {Case{33, 9, 32, 8}, Case{1000, 1000, 32, 8}, Case{-4, 3, 0, 3}}) {
    light_.SetGridSize(c.columns, c.rows);
    EXPECT_EQ(light_.Columns(), c.held_columns);
    EXPECT_EQ(light_.Rows(), c.held_rows);
    // A pass over the held grid stays inside it (the sanitizers see any overrun).
    EXPECT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Captured);
  }
  ASSERT_TRUE(light_.Start(64, 16));
  EXPECT_EQ(light_.Columns(), 32);
  EXPECT_EQ(light_.Rows(), 8);
  EXPECT_FALSE(light_.Start(0, 6));
  EXPECT_FALSE(light_.Start(21, 0));
  EXPECT_EQ(light_.Columns(), 32);  // a refused start changes nothing
}

TEST_F(ScreenLightTest, ABlackScreenSendsNothingAndALitOneIsStreamed) {
  Connect(kFamilyA, {0});
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  // Colour values below 2 count as dark: black, and red 1.
  for (uint32_t dark : {0x000000u, 0x010000u}) {
    capture_->SetPainter([dark](int, int, int, int) { return dark; });
    ASSERT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Captured);
    EXPECT_EQ(FrameOf(light_).Send(commands_), LiveColourFrame::SendResult::Dark);
  }
  EXPECT_TRUE(Firmware().Reports().empty());

  capture_->SetPainter(
      [](int x, int, int width, int) { return x < width / 2 ? kRedOnScreen : kBlueOnScreen; });
  light_.SamplePass();
  EXPECT_EQ(FrameOf(light_).Send(commands_), LiveColourFrame::SendResult::Sent);
  EXPECT_EQ(Firmware().LiveFrames(), 1);
  EXPECT_EQ(Firmware().LiveColour(Position(0, 0)), kRedKey);
  EXPECT_EQ(Firmware().LiveColour(Position(8, 2)), kRedKey);
  EXPECT_EQ(Firmware().LiveColour(Position(9, 2)), kBlueKey);
  EXPECT_EQ(Firmware().LiveColour(Position(20, 4)), kBlueKey);
}

TEST_F(ScreenLightTest, FramesGoOnlyToKeyboardsThatStreamByCable) {
  struct Case {
    const char* name;
    int device_type;
    int connection_mode;
    LiveColourFrame::SendResult result;
  };
  const Case cases[] = {
      {"family A wireless", kFamilyA, 1, LiveColourFrame::SendResult::NotStreamed},
      {"family B by cable", kFamilyB, 0, LiveColourFrame::SendResult::NotStreamed},
      {"family A by cable", kFamilyA, 0, LiveColourFrame::SendResult::Sent},
  };
  Connect(kFamilyA, {0});
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  light_.SamplePass();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands_.SetKeyboard(c.device_type, c.connection_mode);
    EXPECT_EQ(FrameOf(light_).Send(commands_), c.result);
    EXPECT_EQ(Firmware().LiveFrames(), c.result == LiveColourFrame::SendResult::Sent ? 1 : 0);
  }
}

TEST_F(ScreenLightTest, FramePlacesKeysAtTheirColourPositionsOnly) {
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  light_.SamplePass();
  const ScreenLight::Grid grid = light_.Colours();
  LiveColourFrame frame;
  std::set<int> painted;
  frame.Paint(
      layout_, [&](int column, int row) { return grid[column][row]; },
      [&](int code, uint32_t) { painted.insert(code); });
  EXPECT_EQ(painted.size(), static_cast<size_t>(kColumns * kRows));
  const auto bytes = frame.Bytes();
  ASSERT_EQ(bytes.size(), 600u);
  const int p = Position(3, 1);
  const uint32_t expected = RegionKeyColour(3, 1);
  EXPECT_EQ(bytes[3 * p], expected & 0xFF);
  EXPECT_EQ(bytes[3 * p + 1], (expected >> 8) & 0xFF);
  EXPECT_EQ(bytes[3 * p + 2], (expected >> 16) & 0xFF);
  // Keys without a colour position leave positions 110 and beyond black.
  for (size_t i = 3 * KeyLayout::kPositionCount; i < bytes.size(); ++i)
    ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(ScreenLightTest, AResolutionChangeAppliesFromTheNextPass) {
  // A screen with a red strip 640 pixels wide on its left: half of a 1280-pixel screen, a third
  // of a 1920-pixel one. The fake paints at the requested size, as the back end scales.
  std::atomic<int> screen_width = 1280;
  capture_->SetPainter([&](int x, int, int width, int) {
    return x * screen_width / width < 640 ? kRedOnScreen : kBlueOnScreen;
  });
  ASSERT_TRUE(light_.Start(18, 1));
  light_.SamplePass();
  EXPECT_EQ(light_.Colour(8, 0), kRedKey);
  screen_width = 1920;
  EXPECT_EQ(light_.Colour(8, 0), kRedKey);  // until the next pass
  light_.SamplePass();
  EXPECT_EQ(light_.Colour(5, 0), kRedKey);
  EXPECT_EQ(light_.Colour(6, 0), kBlueKey);
  EXPECT_EQ(light_.Colour(8, 0), kBlueKey);
}

TEST_F(ScreenLightTest, WithoutAScreenTheStatusSaysSoAndNothingIsSent) {
  Connect(kFamilyA, {0});
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  EXPECT_EQ(light_.LastStatus(), ScreenLight::Status::NotSampled);
  capture_->SetNoDisplay(true);
  EXPECT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::NoDisplay);
  EXPECT_EQ(light_.LastStatus(), ScreenLight::Status::NoScreen);
  EXPECT_EQ(FrameOf(light_).Send(commands_), LiveColourFrame::SendResult::Dark);
  capture_->SetNoDisplay(false);
  capture_->SetPainter(nullptr);
  EXPECT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Failed);
  EXPECT_EQ(light_.LastStatus(), ScreenLight::Status::Failing);
  capture_->SetPainter(PaintRegions);
  EXPECT_EQ(light_.SamplePass(), platform::ScreenCaptureResult::Captured);
  EXPECT_EQ(light_.LastStatus(), ScreenLight::Status::Following);
  EXPECT_EQ(Firmware().LiveFrames(), 0);
}

TEST_F(ScreenLightTest, TheThreadStartsOnceSamplesOnlyWhileEnabledAndStopJoinsIt) {
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  EXPECT_TRUE(light_.IsRunning());
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(capture_->CaptureCount(), 0) << "sampled while disabled";

  // Enabling wakes the thread at once, not after its idle second.
  light_.SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return light_.Passes() >= 3; }, std::chrono::milliseconds(900)))
      << "the thread did not sample after being enabled";
  EXPECT_EQ(light_.Colour(20, 5), RegionKeyColour(17, 5));

  // Loading the page again: the same thread goes on with the new grid.
  ASSERT_TRUE(light_.Start(4, 2));
  EXPECT_EQ(light_.Columns(), 4);
  const int before = light_.Passes();
  ASSERT_TRUE(WaitUntil([&] { return light_.Passes() > before + 2; }))
      << "the thread stopped sampling after a second start";
  EXPECT_EQ(light_.Colour(20, 5), 0u);
  EXPECT_EQ(light_.Colour(3, 1), RegionKeyColour(3, 1));

  light_.Stop();
  EXPECT_FALSE(light_.IsRunning());
  const int stopped = capture_->CaptureCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(capture_->CaptureCount(), stopped) << "sampled after Stop returned";

  // Disabling stops the sampling without ending the thread.
  ASSERT_TRUE(light_.Start(kColumns, kRows));
  ASSERT_TRUE(WaitUntil([&] { return capture_->CaptureCount() > stopped; }));
  light_.SetEnabled(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a pass under way ends
  const int disabled = capture_->CaptureCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(capture_->CaptureCount(), disabled);
  EXPECT_TRUE(light_.IsRunning());
  // The destructor stops and joins a running thread.
}

}  // namespace

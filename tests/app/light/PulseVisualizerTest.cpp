// The real capture against a PulseAudio server the test starts for itself: a null sink whose
// monitor the visualizer captures while a tone plays into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/light/KeyFrame.h"
#include "app/light/Visualizer.h"
#include "platform/Backend.h"
#include "tests/app/device/ProtocolFixture.h"
#include "tests/app/light/PulseServer.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Reads the visualizer through the same protocol fixture as the device tests, so each key frame it
// samples is streamed to the simulated keyboard through `commands_`, and `Firmware()` shows what
// arrived.
class PulseVisualizerTest : public ProtocolFixture {
 protected:
  // A full 6 x 18 grid with a key in every cell: code 4 + 18 x row + column and key index 18 x row
  // + column, so the indexes run 0 to 107. For example, row 1, column 2 is code 24 at index 20.
  static KeyLayout Layout() {
    KeyLayout layout;
    KeyboardArea area;
    area.found = true;
    area.row_count = 6;
    area.col_count = 18;
    layout.SetKeyboard(area);
    for (int row = 0; row < 6; ++row) {
      for (int col = 0; col < 18; ++col) {
        LayoutKey key;
        key.code = 4 + row * 18 + col;
        key.key_index = row * 18 + col;
        key.cell = {row, col};
        layout.AddKey(key);
      }
    }
    return layout;
  }

  // Runs frames about every 15 ms, streaming each, until `done` holds or `limit` passes.
  template <class Condition>
  bool FramesUntil(Visualizer& visualizer, Condition done, milliseconds limit) {
    // Checks `done` after each frame is streamed, so the condition sees the frame just made; when
    // the limit passes first it returns false.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      visualizer.Frame();
      last_frame_ = SampleKeyFrame(layout_, visualizer.FrontPicture());
      // `streamed_` counts only the frames that `StreamKeyFrame` reports as sent, so it stays 0
      // while nothing is streamed.
      if (StreamKeyFrame(commands_, layout_, last_frame_)) ++streamed_;
      if (done()) return true;
      std::this_thread::sleep_for(milliseconds(15));
    }
    return false;
  }

  KeyLayout layout_ = Layout();
  KeyFrame last_frame_;
  int streamed_ = 0;
};

// The order matters here: silence is checked before the tone starts, and the tone must end before
// the fade is checked.
TEST_F(PulseVisualizerTest, ToneOnTheDefaultSinkStreamsColoursAndSilenceStopsThem) {
  for (const char* program : {kPulseAudio, kPaplay, kPactl, kSox}) {
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not installed";
  }
  PulseServer server;
  ASSERT_TRUE(server.Ready()) << "the sound server did not come up";
  const auto tone = server.Folder() / "tone.wav";
  // A 4-second 1 kHz tone: long enough to stream at least three frames, and short enough for
  // `paplay` to finish within the 10-second wait.
  ASSERT_EQ(server.Run(kSox, {"-n", "-r", "48000", "-c", "2", tone.string(), "synth", "4", "sine",
                              "1000", "vol", "0.5"}),
            0);
  Connect(kFamilyA, {0});

  auto capture = platform::MakeRealBackend<platform::AudioCapture>();
  Visualizer visualizer(*capture);
  visualizer.SetEnabled(true);
  // Nothing plays yet: the keys stay dark and nothing is streamed.
  ASSERT_FALSE(FramesUntil(
      visualizer, [&] { return last_frame_.lit; }, milliseconds(500)))
      << "the keys lit up with nothing playing";
  EXPECT_EQ(streamed_, 0);

  // Plays on `vsink`, the sink `Ready` made the default.
  auto player = server.Start(kPaplay, {"-d", "vsink", tone.string()});
  ASSERT_TRUE(FramesUntil(
      visualizer, [&] { return streamed_ >= 3; }, seconds(10)))
      << "the tone never reached the keyboard";
  int lit_positions = 0;
  // The 108 positions are the key indexes of `Layout`.
  for (int position = 0; position < 108; ++position)
    lit_positions += Firmware().LiveColour(position) != 0;
  EXPECT_GT(lit_positions, 0);
  EXPECT_TRUE(Firmware().LiveStarted());

  EXPECT_EQ(player->Wait(seconds(10)), 0) << "paplay did not finish";
  ASSERT_TRUE(FramesUntil(
      visualizer, [&] { return !last_frame_.lit; }, seconds(10)))
      << "the keys stayed lit after the tone ended";
  // After the keys go dark, 300 ms more of frames must not change the count the keyboard received.
  const int frames_at_silence = Firmware().LiveFrames();
  FramesUntil(
      visualizer, [] { return false; }, milliseconds(300));
  EXPECT_EQ(Firmware().LiveFrames(), frames_at_silence) << "silence was streamed";
}

// Stands for plugging in headphones: a second null sink is loaded and made the default while the
// capture runs. Sound is then played on each sink in turn.
TEST_F(PulseVisualizerTest, NewDefaultSinkMovesTheCaptureToIt) {
  for (const char* program : {kPulseAudio, kPaplay, kPactl, kSox}) {
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not installed";
  }
  PulseServer server;
  ASSERT_TRUE(server.Ready()) << "the sound server did not come up";
  const auto tone = server.Folder() / "tone.wav";
  ASSERT_EQ(server.Run(kSox, {"-n", "-r", "48000", "-c", "2", tone.string(), "synth", "3", "sine",
                              "1000", "vol", "0.5"}),
            0);
  Connect(kFamilyA, {0});
  auto capture = platform::MakeRealBackend<platform::AudioCapture>();
  // Atomic because `WaitUntil` reads it while the listener raises it.
  std::atomic<int> changes{0};
  Visualizer visualizer(*capture);  // its end removes the listener below
  visualizer.SetEnabled(true);
  // The listener only asks the visualizer to reopen. The move to the new sink shows up on a later
  // `Frame`.
  capture->SetDefaultDeviceListener([&] {
    ++changes;
    visualizer.RequestReopen();
  });
  // A never-true condition just runs 200 ms of frames, so the capture is open on `vsink` before
  // the switch.
  FramesUntil(
      visualizer, [] { return false; }, milliseconds(200));

  // Headphones plugged in: a second sink becomes the default.
  ASSERT_EQ(server.Run(kPactl, {"load-module", "module-null-sink", "sink_name=headphones"}), 0);
  ASSERT_EQ(server.Run(kPactl, {"set-default-sink", "headphones"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return changes > 0; }, seconds(10)))
      << "the default sink change was not reported";

  // Sound on the old sink no longer shows; sound on the new one does.
  auto old_sink = server.Start(kPaplay, {"-d", "vsink", tone.string()});
  // For 1.5 s the old sink's tone must light no key; `EXPECT_FALSE` lets the test go on to the new
  // sink even if it does.
  EXPECT_FALSE(FramesUntil(
      visualizer, [&] { return last_frame_.lit; }, milliseconds(1500)))
      << "the capture still follows the old sink";
  old_sink->Wait(seconds(10));
  auto new_sink = server.Start(kPaplay, {"-d", "headphones", tone.string()});
  // `streamed_` has counted nothing so far, so any streamed frame here comes from the new sink's
  // tone.
  EXPECT_TRUE(FramesUntil(
      visualizer, [&] { return streamed_ > 0; }, seconds(10)))
      << "the capture did not move to the new default sink";
  new_sink->Wait(seconds(10));
}

}  // namespace

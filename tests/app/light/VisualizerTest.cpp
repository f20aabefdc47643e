// The music visualizer on the fake capture: what sound and silence do to the picture, the keys and
// the stream the simulated keyboard receives.
#include "app/light/Visualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/light/KeyFrame.h"
#include "app/light/MusicLayer.h"
#include "app/light/MusicLevel.h"
#include "app/store/DataStore.h"
#include "platform/fake/FakeAudioCapture.h"
#include "tests/app/device/ProtocolFixture.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFramesPerPacket = 512;  // enough to renew the whole sample history

// Interleaved stereo with the same value in both channels, where sample i is amplitude *
// sin(2π·f·i / rate). At 1000 Hz and 48000 Hz one period is 48 frames, so a packet holds about
// 10.7 periods.
platform::AudioPacket Tone(double frequency, double amplitude) {
  platform::AudioPacket packet;
  packet.channels = 2;
  packet.sample_rate = kRate;
  for (int i = 0; i < kFramesPerPacket; ++i) {
    const auto value =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kRate));
    packet.samples.push_back(value);
    packet.samples.push_back(value);
  }
  return packet;
}

// A zero amplitude makes every sample zero, so the frequency has no effect.
platform::AudioPacket Silence() {
  return Tone(1000, 0);
}

// 6 rows of 18 keys, every cell a key, light positions 0 to 107 in reading order.
KeyLayout SixRowLayout() {
  KeyLayout layout;
  KeyboardArea area;
  area.found = true;
  area.row_count = 6;
  area.col_count = 18;
  layout.SetKeyboard(area);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 18; ++col) {
      LayoutKey key;
      // Codes start at 4 and follow the reading order, so row 1, column 0 has index 18 and code
      // 22.
      key.code = 4 + row * 18 + col;
      key.key_index = row * 18 + col;
      key.cell = {row, col};
      layout.AddKey(key);
    }
  }
  return layout;
}

// The maximum over the band levels. The array has a fixed kBands size, so there is always an
// element to dereference.
float Loudest(const std::array<float, FrequencyAnalyser::kBands>& levels) {
  return *std::max_element(levels.begin(), levels.end());
}

// Play queues one packet and then runs exactly one Frame, so each call is one analysed frame.
class VisualizerTest : public ProtocolFixture {
 protected:
  void Play(const platform::AudioPacket& packet) {
    capture_.Queue(packet);
    visualizer_.Frame();
  }

  platform::FakeAudioCapture capture_;
  // Declared after capture_, which it takes as its constructor argument, so the capture is built
  // first.
  Visualizer visualizer_{capture_};
  KeyLayout layout_ = SixRowLayout();
};

TEST_F(VisualizerTest, ToneLightsKeysAndStreamsThemByCable) {
  // Mode 0 is the cabled link in these tests; the wireless test connects with mode 1.
  Connect(kFamilyA, {0});
  Play(Tone(1000, 0.5));
  const KeyFrame frame = SampleKeyFrame(layout_, visualizer_.FrontPicture());
  ASSERT_TRUE(frame.lit);
  ASSERT_TRUE(StreamKeyFrame(commands_, layout_, frame));
  EXPECT_TRUE(Firmware().LiveStarted());
  EXPECT_EQ(Firmware().LiveFrames(), 1);
  int lit_positions = 0;
  // Counts the 108 light positions of the six-row layout whose streamed colour is not zero.
  for (int position = 0; position < 108; ++position)
    lit_positions += Firmware().LiveColour(position) != 0;
  EXPECT_GT(lit_positions, 0);
}

TEST_F(VisualizerTest, SilenceFallsByAFifthEachFrameAndThenStreamsNothing) {
  Connect(kFamilyA, {0});
  Play(Tone(1000, 0.5));
  float loudest = Loudest(visualizer_.Analyser().Levels());
  ASSERT_GT(loudest, 0.5f);
  int frames = 0;
  bool lit = true;
  // Each silent frame must bring the loudest band to at most 0.8 of the one before, with 1e-6
  // allowed for rounding. For example, 0.6 may fall no higher than 0.48. The loop gives up after
  // 100 frames.
  while (lit && frames < 100) {
    Play(Silence());
    ++frames;
    const float now = Loudest(visualizer_.Analyser().Levels());
    EXPECT_LE(now, loudest * 0.8f + 1e-6f) << "frame " << frames;
    loudest = now;
    const KeyFrame frame = SampleKeyFrame(layout_, visualizer_.FrontPicture());
    lit = frame.lit;
    if (!lit) {
      // Cleared first, so the check below sees only what the dark frame's StreamKeyFrame call
      // sent.
      Firmware().ClearReports();
      EXPECT_FALSE(StreamKeyFrame(commands_, layout_, frame));
      EXPECT_TRUE(Firmware().Reports().empty()) << "a dark frame was streamed";
    }
  }
  EXPECT_FALSE(lit) << "the keys still show after 100 silent frames";
  // Dark keys are below 2 everywhere: only the (black) background remains.
  for (const FrameKeyColour& key : SampleKeyFrame(layout_, visualizer_.FrontPicture()).keys)
    EXPECT_LT(key.colour, 2u);
}

TEST_F(VisualizerTest, WirelessLinkShowsTheColoursButStreamsNothing) {
  Connect(kFamilyA, {1});
  ASSERT_EQ(commands_.ConnectionMode(), 1);
  Play(Tone(1000, 0.5));
  const KeyFrame frame = SampleKeyFrame(layout_, visualizer_.FrontPicture());
  EXPECT_TRUE(frame.lit) << "the keyboard view shows the colours";
  EXPECT_FALSE(StreamKeyFrame(commands_, layout_, frame));
  EXPECT_TRUE(Firmware().Reports().empty());
}

TEST_F(VisualizerTest, StartReportIsSentAgainAfterTheKeyboardIsPluggedAgain) {
  Connect(kFamilyA, {0});
  Play(Tone(1000, 0.5));
  const KeyFrame frame = SampleKeyFrame(layout_, visualizer_.FrontPicture());
  ASSERT_TRUE(StreamKeyFrame(commands_, layout_, frame));
  // Unplugging mode 0 makes streaming fail. Replugging and discovering the keyboard again must
  // make the next stream announce itself once more.
  keyboard_.UnplugMode(0);
  EXPECT_FALSE(StreamKeyFrame(commands_, layout_, frame));
  keyboard_.PlugMode(0);
  DiscoverKeyboard(link_, kFamilyA);
  // Cleared after rediscovery so that reports[0] is the first report sent by the stream itself.
  Firmware().ClearReports();
  ASSERT_TRUE(StreamKeyFrame(commands_, layout_, frame));
  const auto reports = Firmware().Reports();
  ASSERT_FALSE(reports.empty());
  ASSERT_GE(reports[0].bytes.size(), 4u);
  EXPECT_EQ(reports[0].bytes[1], 0xF0) << "the stream was not announced again";
  EXPECT_EQ(reports[0].bytes[2], 0xF4);
}

TEST(KeyFrameGrid, PictureRowsAndColumnsOfTheKeyGrid) {
  std::vector<int> rows;
  for (int row = 0; row < 6; ++row)
    rows.push_back(PictureRowOfKeyRow(row, 6));
  // The expected rows are spaced 10 apart starting at 7.
  EXPECT_EQ(rows, (std::vector<int>{7, 17, 27, 37, 47, 57}));
  EXPECT_EQ(PictureColumnOfKeyColumn(3, 21), 36);
  // No rows or columns: nothing to sample, never a division by zero.
  EXPECT_EQ(PictureRowOfKeyRow(0, 0), -1);
  EXPECT_EQ(PictureColumnOfKeyColumn(0, 0), -1);
  // Counts beyond the light matrix are taken as its size and stay inside the picture.
  EXPECT_EQ(PictureRowOfKeyRow(7, 12), PictureRowOfKeyRow(7, 8));
  EXPECT_EQ(PictureColumnOfKeyColumn(31, 40), PictureColumnOfKeyColumn(31, 32));
  for (int row = 0; row < 8; ++row)
    EXPECT_LT(PictureRowOfKeyRow(row, 8), kPictureHeight);
  for (int col = 0; col < 32; ++col)
    EXPECT_LT(PictureColumnOfKeyColumn(col, 32), kPictureWidth);
}

TEST(ColourSchemes, HuesAroundAPointWrapPast360) {
  Picture table{};
  // For schemes 17 and 18, a centre hue of 359 and one of -1 lie 360 apart and must fill identical
  // tables.
  for (int scheme : {17, 18}) {
    FillColourScheme(scheme, 100, 359.0f, table);
    Picture wrapped{};
    FillColourScheme(scheme, 100, -1.0f, wrapped);
    EXPECT_EQ(table, wrapped) << "scheme " << scheme;
  }
  EXPECT_EQ(HueColour(719, 255), HueColour(359, 255));
  // Red sits in the low byte here, unlike the 0xRRGGBB window pixels of the X screen.
  EXPECT_EQ(HueColour(0, 255), 0x0000FFu);    // red
  EXPECT_EQ(HueColour(120, 255), 0x00FF00u);  // green
}

TEST(Loudness, ReadTenSamplesBeforeTheEndAndZeroForShortPackets) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    int loudness;
  };
  // With 20 samples, index 10 is the one ten before the end. At 0.5 it reads 63, and a full-scale
  // -1 reads 127, so the sign is dropped.
  std::vector<float> twenty(20, 0.0f);
  twenty[10] = 0.5f;
  const Case cases[] = {
      {"fewer than ten samples", {0.9f, 0.9f, 0.9f}, 0},
      {"the sample ten before the end", twenty, 63},
      {"an odd sample count is still bounded", std::vector<float>(11, -1.0f), 127},
  };
  for (const Case& c : cases) {
    platform::FakeAudioCapture capture;
    Visualizer visualizer(capture);
    // The packet is queued only after this first frame has opened the capture, so the second frame
    // reads it.
    visualizer.Frame();  // opens the capture
    capture.Queue({2, kRate, false, c.samples});
    visualizer.Frame();
    EXPECT_EQ(visualizer.Loudness(), c.loudness) << c.name;
  }
  // The expectations show 63 at gain 100 doubling to 126, and 127 at gain 200 ending at 255.
  EXPECT_EQ(MusicLevelOf(63, 100), 126);
  EXPECT_EQ(MusicLevelOf(127, 200), 255);
}

TEST_F(VisualizerTest, FamilyBLevelReachesTheKeyboard) {
  Connect(kFamilyB, {0});
  std::vector<float> samples(20, 0.0f);
  samples[10] = 0.5f;
  Play({2, kRate, false, samples});
  // Style 2 with loudness 63 and gain 100 must reach the firmware as level 126, the same value
  // MusicLevelOf gives.
  ASSERT_TRUE(SendMusicLevel(commands_, 2, visualizer_.Loudness(), 100));
  EXPECT_EQ(Firmware().MusicStyle(), 2);
  EXPECT_EQ(Firmware().MusicLevel(), 126);
}

TEST(MusicLayerSettings, GainSlider40StoresAndSetsGain200) {
  ScratchFolder scratch;
  DataStore store;
  ASSERT_TRUE(store.OpenStore(scratch.Path(), L"Test K1"));
  // No layer yet: one is made and selected.
  const MusicSettings loaded = LoadMusicLayer(store, true, L"Music");
  EXPECT_EQ(loaded.bar_scheme, 17);
  EXPECT_EQ(store.CountMusicLayers(), 1);

  MusicSettings changed = loaded;
  // Slider 40 becomes gain 200, which is stored as fore_amplitude and converts back to slider 40.
  changed.gain = GainOfSlider(40);
  ASSERT_TRUE(StoreMusicLayer(store, changed));
  MusicLayerRecord record;
  ASSERT_TRUE(store.GetMusicLayer(1, record));
  EXPECT_EQ(record.fore_amplitude, 200);
  EXPECT_EQ(SliderOfGain(record.fore_amplitude), 40);

  platform::FakeAudioCapture capture;
  Visualizer visualizer(capture);
  // The settings are reloaded from the store, not reused from changed, so the stored value is what
  // reaches the analyser once a frame has run.
  visualizer.ApplySettings(LoadMusicLayer(store, true, L"Music"));
  visualizer.Frame();
  EXPECT_EQ(visualizer.Analyser().Gain(), 200);
}

TEST(VisualizerThread, DefaultDeviceChangeReopensTheCaptureOnTheVisualizerThread) {
  platform::FakeAudioCapture capture;
  Visualizer visualizer(capture);
  visualizer.SetEnabled(true);
  visualizer.Start();
  // The first open happens on the thread that Start runs, so the test polls with a bounded wait.
  ASSERT_TRUE(WaitUntil([&] { return capture.OpenCount() == 1; })) << "the capture never opened";
  capture.ChangeDefaultDevice();
  ASSERT_TRUE(WaitUntil([&] { return capture.OpenCount() == 2; }))
      << "the capture did not move to the new default device";
  // The moved capture is read: a tone shows in the picture.
  capture.Queue(Tone(1000, 0.5));
  EXPECT_TRUE(WaitUntil([&] {
    // Polls until the analysed tone lights a key of a freshly built six-row layout.
    return SampleKeyFrame(SixRowLayout(), visualizer.FrontPicture()).lit;
  })) << "the tone after the move never showed";
  // Ends the visualizer thread while the capture it reads from still exists.
  visualizer.Stop();
}

}  // namespace

// `Keyvane --simulate` as the family A model (T87) with its lighting page on the music or the
// screen effect: under Xvfb, with a sound server of its own or a two-colour screen, the running
// program streams the matching live colours to its simulated keyboard, read with
// `keyvanectl sim state`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "tests/app/light/PulseServer.h"
#include "tests/app/light/TwoColourScreen.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kXdotool = "/usr/bin/xdotool";
// T87's effects, in its device file.
constexpr const char* kMusicMode = "5";
constexpr const char* kScreenMode = "7";
// T87's light positions: Esc at the top left, PgUp in the rightmost column.
constexpr int kEscPosition = 0;
constexpr int kPgUpPosition = 32;

// What `keyvanectl sim state` says: "field value" lines; live colours by position.
struct KeyboardState {
  int live_frames = -1;
  std::map<int, std::string> live_colours;  // RRGGBB of the lit positions
};

KeyboardState ParseState(const std::string& text) {
  KeyboardState state;
  std::istringstream lines(text);
  for (std::string field; lines >> field;) {
    if (field == "live_frames") {
      lines >> state.live_frames;
    } else if (field == "live_colour") {
      int position = 0;
      std::string rgb;
      lines >> position >> rgb;
      state.live_colours[position] = rgb;
    } else {
      std::string rest;
      std::getline(lines, rest);
    }
  }
  return state;
}

class ProgramLiveEffects : public testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available() || !std::filesystem::exists(kXdotool))
      GTEST_SKIP() << "no Xvfb or xdotool";
    ASSERT_TRUE(x_.Ready()) << "Xvfb did not start";
    for (const char* folder : {"config", "data", "run"})
      std::filesystem::create_directories(scratch_ / folder);
    std::filesystem::permissions(scratch_ / "run", std::filesystem::perms::owner_all);
  }

  void TearDown() override {
    if (!program_) return;
    RunProgram("keyvanectl", {"quit"}, environment_);
    EXPECT_EQ(program_->Wait(20s), 0);
  }

  // The program's environment; a runtime folder in `extra` (a sound server's) replaces the
  // scratch one.
  void SetEnvironment(const std::vector<std::string>& extra = {}) {
    environment_ = {x_.Environment(), "XDG_CONFIG_HOME=" + (scratch_ / "config").string(),
                    "XDG_DATA_HOME=" + (scratch_ / "data").string()};
    const bool own_runtime = std::any_of(extra.begin(), extra.end(), [](const std::string& entry) {
      return entry.rfind("XDG_RUNTIME_DIR=", 0) == 0;
    });
    if (!own_runtime) environment_.push_back("XDG_RUNTIME_DIR=" + (scratch_ / "run").string());
    environment_.insert(environment_.end(), extra.begin(), extra.end());
  }

  // Makes `mode` the active effect in the program's database, then starts the program.
  void StartProgramOn(const char* mode) {
    const ProgramResult set = RunProgram(
        "keyvanectl", {"--simulate", "--device-type", "101", "light", "set", mode}, environment_);
    ASSERT_EQ(set.exit_code, 0) << set.output;
    program_ = std::make_unique<ChildProcess>(
        "Keyvane", std::vector<std::string>{"--simulate", "--device-type", "101"}, environment_);
    ASSERT_TRUE(program_->Started());
    ASSERT_TRUE(WaitUntil([&] { return !Window().empty(); }, 20s)) << "no window";
  }

  std::string Window() {
    const ProgramResult found =
        RunProgram(kXdotool, {"search", "--onlyvisible", "--name", "^Keyvane$"}, environment_);
    return found.exit_code == 0 ? found.output.substr(0, found.output.find('\n')) : "";
  }

  void Xdotool(const std::vector<std::string>& arguments) {
    RunProgram(kXdotool, arguments, environment_);
  }

  // Clicks the lighting tab until the keyboard holds a frame for which `done` holds; the window
  // is moved off the screen between the tries when `clear_screen` (the screen effect reads it).
  bool LightingPageUntil(const std::function<bool(const KeyboardState&)>& done, bool clear_screen) {
    return WaitUntil(
        [&] {
          const std::string window = Window();
          if (window.empty()) return false;
          Xdotool({"windowmove", window, "0", "0"});
          Xdotool({"mousemove", "--window", window, "40", "340", "click", "1"});
          if (clear_screen) Xdotool({"windowmove", window, "0", "2000"});
          std::this_thread::sleep_for(300ms);
          return done(State());
        },
        30s);
  }

  KeyboardState State() {
    return ParseState(RunProgram("keyvanectl", {"sim", "state"}, environment_).output);
  }
  std::string StateText() {
    return RunProgram("keyvanectl", {"sim", "state"}, environment_).output;
  }

  XvfbDisplay x_;
  ScratchFolder scratch_;
  std::vector<std::string> environment_;
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(ProgramLiveEffects, ScreenSyncTwoColourScreenReachesTheKeysOfItsSides) {
  SetEnvironment();
  TwoColourScreen screen(x_.Name());
  ASSERT_TRUE(screen.Shown());
  ASSERT_NO_FATAL_FAILURE(StartProgramOn(kScreenMode));
  const bool streamed = LightingPageUntil(
      [](const KeyboardState& state) {
        const auto left = state.live_colours.find(kEscPosition);
        const auto right = state.live_colours.find(kPgUpPosition);
        return left != state.live_colours.end() && left->second == "FF0000" &&
               right != state.live_colours.end() && right->second == "0000FF";
      },
      true);
  EXPECT_TRUE(streamed) << "the keyboard did not take the screen's colours:\n" << StateText();
  EXPECT_GT(State().live_frames, 0);
}

TEST_F(ProgramLiveEffects, PulseToneStreamsFramesAndSilenceStopsThem) {
  for (const char* program : {kPulseAudio, kPaplay, kPactl, kSox})
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not installed";
  PulseServer server;
  ASSERT_TRUE(server.Ready()) << "the sound server did not come up";
  const auto tone = server.Folder() / "tone.wav";
  ASSERT_EQ(server.Run(kSox, {"-n", "-r", "48000", "-c", "2", tone.string(), "synth", "8", "sine",
                              "1000", "vol", "0.5"}),
            0);
  // The program reaches the server through its runtime folder.
  SetEnvironment(server.Environment());
  ASSERT_NO_FATAL_FAILURE(StartProgramOn(kMusicMode));
  // Silence before the tone sends nothing (the visualizer's own Pulse test shows it frame by
  // frame); here the tone plays while the page is opened.
  EXPECT_EQ(State().live_frames, 0);
  auto player = server.Start(kPaplay, {"-d", "vsink", tone.string()});
  ASSERT_TRUE(LightingPageUntil(
      [](const KeyboardState& state) {
        return state.live_frames >= 3 && !state.live_colours.empty();
      },
      false))
      << "the tone never reached the keyboard:\n"
      << StateText();
  // The colours follow the tone: two frames apart differ.
  const KeyboardState first = State();
  EXPECT_TRUE(WaitUntil([&] { return State().live_colours != first.live_colours; }, 5s))
      << "the keys kept one picture while the tone played";

  // The tone ends: the colours fade and the stream stops.
  EXPECT_EQ(player->Wait(10s), 0) << "paplay did not finish";
  int frames = -1;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const int before = State().live_frames;
        std::this_thread::sleep_for(500ms);
        frames = State().live_frames;
        return frames == before;
      },
      10s))
      << "frames went on after the tone ended";
}

}  // namespace

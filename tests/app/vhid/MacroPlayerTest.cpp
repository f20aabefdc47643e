/*
 * Drives MacroPlayer directly over the fixture's recording device and reads the keyboard reports
 * back as sets of held usages. The cases play the filter's part: KeyChanged reports the macro
 * key's state and Queue hands over a macro together with the key that started it. Start begins the
 * run, Busy tells whether a run is still going, and StopRun and Stop end it. The cases cover each
 * run mode, the minimum pause, empty and missing macros, the single queue place, consumer codes,
 * and a stop that comes during a pause.
 */
#include "app/vhid/MacroPlayer.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/app/vhid/VirtualKeysFixture.h"
#include "tests/support/BoundedWait.h"

namespace {

using namespace std::chrono_literals;

// Usage 0x04 is the key that plays macros; 0x1B and 0x1C are the HID keyboard usages of X and Y,
// which the macro steps name as 'X' and 'Y'.
constexpr int kMacroKey = 0x04;
constexpr int kUsageX = 0x1B;
constexpr int kUsageY = 0x1C;

// The macro player alone: the cases press and release its key as the filter would report it.
class MacroPlayerTest : public VirtualKeysFixture {
 protected:
  MacroPlayerTest() { vhidev_.Reopen(); }

  // The key is reported down before the macro is queued, so a while-held run finds the key already
  // held.
  void PressMacroKey(int macro) {
    player_.KeyChanged(kMacroKey, true);
    player_.Queue(macro, kMacroKey);
  }
  // Returns false if the player is still busy when the limit runs out.
  bool WaitIdle(std::chrono::milliseconds limit = 5s) {
    return WaitUntil([&] { return !player_.Busy(); }, limit);
  }
  // How many times usage went down in the keyboard reports.
  int Presses(int usage) {
    // Counts up-to-down edges across successive reports, so a usage held over several reports
    // counts once; the states {X}, {X,Y}, {Y}, {}, {X} give two presses of X.
    int presses = 0;
    bool was_down = false;
    for (const auto& state : KeyboardStates()) {
      const bool down = state.count(usage) > 0;
      presses += down && !was_down;
      was_down = down;
    }
    return presses;
  }

  MacroPlayer player_{vhidev_, store_};
};

TEST_F(MacroPlayerTest, CountedMacroPlaysItsItemsInOrderThatManyTimes) {
  const int macro =
      AddMacro(kRunCounted, 2, {{'X', true, 1}, {'Y', true, 1}, {'X', false, 1}, {'Y', false, 1}});
  player_.Start();
  PressMacroKey(macro);
  player_.KeyChanged(kMacroKey, false);
  ASSERT_TRUE(WaitIdle()) << "the counted macro did not end";
  std::vector<std::set<int>> states = KeyboardStates();
  // Each pass: released at its start (first pass only), X, X+Y, Y, nothing, released at its end.
  const std::vector<std::set<int>> pass = {{kUsageX}, {kUsageX, kUsageY}, {kUsageY}, {}, {}};
  // Two passes of five states each, plus the single release that opens the run: 1 + 2 × 5 = 11
  // reports.
  ASSERT_EQ(states.size(), 1 + 2 * pass.size());
  for (size_t i = 0; i < pass.size(); ++i) {
    // The first pass starts at index 1, right after the opening release; the second starts at
    // index 1 + 5 = 6.
    EXPECT_EQ(states[1 + i], pass[i]) << i;
    EXPECT_EQ(states[1 + pass.size() + i], pass[i]) << i;
  }
}

TEST_F(MacroPlayerTest, ZeroDelayStillPausesFiveMilliseconds) {
  const int macro =
      AddMacro(kRunCounted, 1, {{'X', true, 0}, {'X', false, 0}, {'Y', true, 0}, {'Y', false, -7}});
  player_.Start();
  const auto start = std::chrono::steady_clock::now();
  PressMacroKey(macro);
  ASSERT_TRUE(WaitIdle());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4 * MacroPlayer::kMinimumDelay);
  EXPECT_EQ(Presses(kUsageX), 1);
  EXPECT_EQ(Presses(kUsageY), 1);
}

TEST_F(MacroPlayerTest, WhileHeldRepeatsUntilTheKeyIsReleased) {
  const int macro = AddMacro(kRunWhileHeld, 1, {{'X', true, 5}, {'X', false, 5}});
  player_.Start();
  PressMacroKey(macro);
  ASSERT_TRUE(WaitUntil([&] { return Presses(kUsageX) >= 3; })) << "the macro did not repeat";
  EXPECT_EQ(player_.RunMode(), kRunWhileHeld);
  player_.KeyChanged(kMacroKey, false);
  // After the release, the count taken now must not grow over the next 50 ms, and the last report
  // must hold nothing down.
  ASSERT_TRUE(WaitIdle(1s)) << "the release did not stop the macro";
  const int presses = Presses(kUsageX);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Presses(kUsageX), presses);
  EXPECT_TRUE(KeyboardStates().back().empty());
}

TEST_F(MacroPlayerTest, WhileHeldTapReleasedBeforeTheRunStartsPlaysOnce) {
  const int macro = AddMacro(kRunWhileHeld, 1, {{'X', true, 5}, {'X', false, 5}});
  // Press and release both come before Start, so the run begins with the key already up; it must
  // still play exactly one pass and then end.
  PressMacroKey(macro);
  player_.KeyChanged(kMacroKey, false);
  player_.Start();  // the run starts only now, with the key already up
  ASSERT_TRUE(WaitIdle(2s)) << "a tapped while-held macro repeats";
  EXPECT_EQ(Presses(kUsageX), 1);
}

TEST_F(MacroPlayerTest, UntilPressedAgainStopsOnTheNextPressWithoutStartingAgain) {
  const int macro = AddMacro(kRunUntilPressedAgain, 1, {{'X', true, 5}, {'X', false, 5}});
  player_.Start();
  PressMacroKey(macro);
  player_.KeyChanged(kMacroKey, false);
  ASSERT_TRUE(WaitUntil([&] { return Presses(kUsageX) >= 3; })) << "the macro did not repeat";
  // The second press: the filter's answer queues only when the press did not stop the run.
  ASSERT_TRUE(player_.KeyChanged(kMacroKey, true));
  ASSERT_TRUE(WaitIdle(1s)) << "the second press did not stop the macro";
  // The release after the stopping press is reported too; a count that stays the same over 50 ms
  // shows no new run began.
  player_.KeyChanged(kMacroKey, false);
  const int presses = Presses(kUsageX);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Presses(kUsageX), presses) << "the stopping press started the macro again";
}

TEST_F(MacroPlayerTest, LoopingMacroWithNothingToPlayEndsItsRun) {
  // An until-pressed-again macro with no items must still end its run instead of looping.
  const int empty = AddMacro(kRunUntilPressedAgain, 1, {});
  player_.Start();
  PressMacroKey(empty);
  ASSERT_TRUE(WaitIdle(1s)) << "an empty looping macro kept running";
  // One release at the start of the run and one after its empty pass, nothing more.
  EXPECT_LE(KeyboardStates().size(), 2u);
  // A deleted macro ends the same way.
  PressMacroKey(9999);
  ASSERT_TRUE(WaitIdle(1s)) << "a missing macro kept running";
}

TEST_F(MacroPlayerTest, OneMacroWaitsWhileOnePlays) {
  const int macro = AddMacro(kRunUntilPressedAgain, 1, {{'X', true, 5}, {'X', false, 5}});
  // One place only: the first Queue is taken and the second refused. StopRun then frees it, so
  // Busy is false at once, even though Start was never called.
  EXPECT_TRUE(player_.Queue(macro, kMacroKey));
  EXPECT_FALSE(player_.Queue(macro, kMacroKey)) << "a second macro was queued behind the first";
  player_.StopRun();
  EXPECT_FALSE(player_.Busy());
}

TEST_F(MacroPlayerTest, ConsumerCodesInAMacroGoToTheConsumerChannel) {
  const int macro = AddMacro(kRunCounted, 1, {{175, true, 1}, {175, false, 1}});  // volume up
  player_.Start();
  PressMacroKey(macro);
  ASSERT_TRUE(WaitIdle());
  const auto consumer = ReportsOf(VHidev::kConsumer);
  ASSERT_GE(consumer.size(), 2u);
  bool volume_up = false;
  for (const auto& data : consumer)
    volume_up = volume_up || (data[0] == 0xE9 && data[1] == 0);
  EXPECT_TRUE(volume_up);
  EXPECT_EQ(consumer.back()[0], 0);
}

TEST_F(MacroPlayerTest, StoppingThePlayerEndsALoopAndReleasesEverything) {
  // The 200 ms pause after X goes down gives Stop a pause to cut short.
  const int macro = AddMacro(kRunUntilPressedAgain, 1, {{'X', true, 200}, {'X', false, 5}});
  player_.Start();
  PressMacroKey(macro);
  ASSERT_TRUE(WaitUntil([&] { return Presses(kUsageX) >= 1; }));
  const auto start = std::chrono::steady_clock::now();
  player_.Stop();
  // Stop must return within 150 ms, well under the 200 ms pause, and the last keyboard report must
  // hold no key.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 150ms) << "the stop waited out a pause";
  EXPECT_TRUE(KeyboardStates().back().empty());
}

}  // namespace

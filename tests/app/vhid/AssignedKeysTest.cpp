/*
 * Tests how keys assigned in a profile are held back on the physical keyboard by a filter table,
 * and answered with keyboard, consumer and mouse reports from a virtual device. Each test assigns
 * keys through the fixture and starts keys_ for a keyboard and profile. It then presses keys
 * either directly through Answer or as events injected into the fake device's monitor. Finally it
 * reads back the reports and filter tables the fake recorded. SyncFilterTable needs a successful
 * Start; a sync releases every key before swapping the table, and a panic or Stop releases
 * everything and ends the filter.
 */
#include "app/vhid/AssignedKeys.h"

#include <gtest/gtest.h>

#include "tests/app/vhid/VirtualKeysFixture.h"
#include "tests/support/BoundedWait.h"

namespace {

using namespace std::chrono_literals;

// In keyboard usage numbers, 0x04 is A, 0x05 is B and 0x06 is C.
constexpr int kKeyA = 0x04;
constexpr int kKeyC = 0x06;

class AssignedKeysTest : public VirtualKeysFixture {
 protected:
  void StartAnswering() {
    ASSERT_TRUE(keys_.Start(kKeyboard, kProfile));
    device_->Reports();  // the start's releases are not what the cases look at
    // Records how many reports exist after the start's releases, so NewReports returns only what a
    // case itself caused.
    written_before_ = device_->Reports().size();
  }
  // The reports written since StartAnswering.
  std::vector<std::vector<uint8_t>> NewReports() {
    auto all = device_->Reports();
    return {all.begin() + static_cast<long>(written_before_), all.end()};
  }
  // Answer takes the event directly, without the filter or monitor thread, so its reports are
  // written before it returns.
  void Press(int key) { keys_.Answer({static_cast<uint16_t>(key), true}); }
  void Release(int key) { keys_.Answer({static_cast<uint16_t>(key), false}); }

  size_t written_before_ = 0;
};

TEST_F(AssignedKeysTest, StartHoldsBackTheProfilesKeysOnTheKeyboard) {
  Assign(kKeyA, kKindKey, 0x05);
  // A disabled key is still held back, so pressing it reaches nothing.
  Assign(kKeyC, kKindDisabled, 1);
  StartAnswering();
  EXPECT_TRUE(device_->FilterRunning());
  EXPECT_EQ(device_->FilterTarget().vendor_id, kKeyboard.vendor_id);
  EXPECT_EQ(device_->FilterTarget().product_id, kKeyboard.product_id);
  ASSERT_FALSE(device_->FilterTables().empty());
  // Both assigned keys are in the table, in ascending order.
  EXPECT_EQ(device_->FilterTables().back(), (std::vector<uint16_t>{kKeyA, kKeyC}));
  keys_.Stop();
  EXPECT_FALSE(device_->FilterRunning());
  EXPECT_FALSE(keys_.Started());
}

TEST_F(AssignedKeysTest, StartFailsWithoutTheVirtualDeviceAndHoldsNothingBack) {
  Assign(kKeyA, kKindKey, 0x05);
  device_->SetInstalled(false);
  EXPECT_FALSE(keys_.Start(kKeyboard, kProfile));
  EXPECT_FALSE(device_->FilterRunning());
  EXPECT_TRUE(device_->FilterTables().empty());
  EXPECT_FALSE(keys_.SyncFilterTable(kProfile));
}

TEST_F(AssignedKeysTest, Only256Of300AssignmentsAreHeldBack) {
  // Assigns keys 1 through 300, all to B.
  for (int key = 1; key <= 300; ++key)
    Assign(key, kKindKey, 0x05);
  StartAnswering();
  ASSERT_FALSE(device_->FilterTables().empty());
  // The table holds at most 256 keys, so keys 257 to 300 stay with the keyboard and get no
  // assignment.
  EXPECT_EQ(device_->FilterTables().back().size(), 256u);
  EXPECT_EQ(keys_.HeldBackKeys(), 256u);
  EXPECT_FALSE(keys_.AssignmentOf(257).has_value()) << "a key past the table is answered";
}

TEST_F(AssignedKeysTest, SyncReplacesTheTableAfterReleasingEverything) {
  Assign(kKeyA, kKindKey, 0x05);
  StartAnswering();
  Press(kKeyA);
  Assign(kKeyC, kKindKey, 0x06);
  ASSERT_TRUE(keys_.SyncFilterTable(kProfile));
  EXPECT_EQ(device_->FilterTables().back(), (std::vector<uint16_t>{kKeyA, kKeyC}));
  EXPECT_TRUE(KeyboardStates().back().empty()) << "a key stayed down across the sync";
  // Another profile has no keys: nothing is held back.
  ASSERT_TRUE(keys_.SyncFilterTable(kProfile + 1));
  EXPECT_TRUE(device_->FilterTables().back().empty());
}

TEST_F(AssignedKeysTest, AKeyAssignedToAnotherKeyFollowsIt) {
  Assign(kKeyA, kKindKey, 0x05);
  StartAnswering();
  Press(kKeyA);
  EXPECT_EQ(KeyboardStates().back(), (std::set<int>{0x05}));
  Release(kKeyA);
  EXPECT_TRUE(KeyboardStates().back().empty());
  // An unassigned key is not answered: the filter passed it on.
  const size_t before = device_->Reports().size();
  // 0x30 is not assigned, so Answer writes nothing for it.
  Press(0x30);
  Release(0x30);
  EXPECT_EQ(device_->Reports().size(), before);
}

TEST_F(AssignedKeysTest, ConsumerKeyIsHeldWhileTheKeyIsHeld) {
  // 234 is 0xE9: its consumer report is written low byte first, E9 00, and goes back to 00 00 on
  // release.
  Assign(kKeyA, kKindKey, 234);
  StartAnswering();
  Press(kKeyA);
  auto consumer = ReportsOf(VHidev::kConsumer);
  ASSERT_FALSE(consumer.empty());
  EXPECT_EQ(consumer.back()[0], 0xE9);
  EXPECT_EQ(consumer.back()[1], 0x00);
  Release(kKeyA);
  consumer = ReportsOf(VHidev::kConsumer);
  EXPECT_EQ(consumer.back()[0], 0);
  EXPECT_EQ(consumer.back()[1], 0);
}

struct ValueCase {
  int kind;
  int value;
};

// Runs with each assignment below that must write no report at all.
class NothingHappensTest : public AssignedKeysTest,
                           public testing::WithParamInterface<ValueCase> {};

TEST_P(NothingHappensTest, NoReportIsWritten) {
  Assign(kKeyA, GetParam().kind, GetParam().value);
  StartAnswering();
  Press(kKeyA);
  Release(kKeyA);
  EXPECT_TRUE(NewReports().empty());
}

// These include mouse values outside 1 to 8, key values that are negative or too large, shortcuts
// 0, 16 and -1, a disabled key, and two other kinds.
INSTANTIATE_TEST_SUITE_P(OutOfRangeAndInertAssignments, NothingHappensTest,
                         testing::Values(ValueCase{kKindMouseButton, 4},
                                         ValueCase{kKindMouseButton, 0},
                                         ValueCase{kKindMouseButton, -3}, ValueCase{kKindKey, -5},
                                         ValueCase{kKindKey, 250}, ValueCase{kKindKey, 100000},
                                         ValueCase{kKindShortcut, 0}, ValueCase{kKindShortcut, 16},
                                         ValueCase{kKindShortcut, -1}, ValueCase{kKindDisabled, 1},
                                         ValueCase{kKindWideKey, 600},
                                         ValueCase{kKindImported9, 3}),
                         [](const testing::TestParamInfo<ValueCase>& info) {
                           // A name such as "Kind3Minus3" spells out the sign, because a test name
                           // may not contain '-'.
                           const int value = info.param.value;
                           return "Kind" + std::to_string(info.param.kind) +
                                  (value < 0 ? "Minus" : "Value") +
                                  std::to_string(value < 0 ? -value : value);
                         });

TEST_F(AssignedKeysTest, MouseValuesPressTheirButtonBits) {
  // Value 2 maps to 0x04 and 3 to 0x02, and 8 and 7 to 0x08 and 0x10, so values are not bit
  // positions.
  const std::pair<int, uint8_t> cases[] = {{1, 0x01}, {3, 0x02}, {2, 0x04}, {8, 0x08}, {7, 0x10}};
  for (const auto& [value, bits] : cases) {
    Assign(kKeyA, kKindMouseButton, value);
    // Only the first pass starts; later passes sync, so the new value replaces the old one.
    ASSERT_TRUE(keys_.Started() ? keys_.SyncFilterTable(kProfile)
                                : keys_.Start(kKeyboard, kProfile));
    Press(kKeyA);
    EXPECT_EQ(ReportsOf(VHidev::kMouse).back()[0], bits) << value;
    Release(kKeyA);
    EXPECT_EQ(ReportsOf(VHidev::kMouse).back()[0], 0) << value;
  }
}

TEST_F(AssignedKeysTest, ShortcutTypesItsKeysInTenMillisecondStepsOnPressOnly) {
  Assign(kKeyA, kKindShortcut, 1);  // Ctrl + A
  StartAnswering();
  const auto start = std::chrono::steady_clock::now();
  Press(kKeyA);
  const auto took = std::chrono::steady_clock::now() - start;
  // Four report changes are spaced by kShortcutStep, and Press returns only after all of them.
  EXPECT_GE(took, 4 * AssignedKeys::kShortcutStep);
  auto states = KeyboardStates();
  // The start released everything once; then Ctrl, Ctrl+A, Ctrl, nothing, and the final release.
  const std::vector<std::set<int>> expected = {{224}, {224, 4}, {224}, {}, {}};
  ASSERT_GE(states.size(), expected.size());
  EXPECT_EQ(std::vector(states.end() - static_cast<long>(expected.size()), states.end()), expected);
  const size_t after_press = device_->Reports().size();
  Release(kKeyA);
  // The shortcut was typed on press, so the release writes nothing.
  EXPECT_EQ(device_->Reports().size(), after_press);
}

TEST_F(AssignedKeysTest, HeldBackKeysReachTheAnswerThroughTheMonitor) {
  Assign(kKeyA, kKindKey, 0x05);
  StartAnswering();
  // An injected event goes through the device's monitor on another thread, so the answer is
  // awaited with a bound.
  device_->InjectKey({kKeyA, true});
  EXPECT_TRUE(WaitUntil([&] {
    return !KeyboardStates().empty() && KeyboardStates().back() == std::set<int>{0x05};
  })) << "the press was not answered";
  device_->InjectKey({kKeyA, false});
  EXPECT_TRUE(WaitUntil([&] { return KeyboardStates().back().empty(); }))
      << "the release was not answered";
}

TEST_F(AssignedKeysTest, PanicReleasesEverythingStopsTheMacroAndEndsTheFilterUntilTheNextSync) {
  const int macro = AddMacro(kRunUntilPressedAgain, 1, {{'X', true, 20}, {'X', false, 20}});
  Assign(kKeyA, kKindMacro, macro);
  Assign(kKeyC, kKindKey, 0x05);
  StartAnswering();
  device_->InjectKey({kKeyC, true});
  device_->InjectKey({kKeyA, true});
  // The macro is still running when the panic arrives, waiting to be pressed again.
  ASSERT_TRUE(WaitUntil([&] { return keys_.Macros().RunMode() == kRunUntilPressedAgain; }));
  platform::FilterKeyEvent panic;
  panic.panic = true;
  device_->InjectKey(panic);
  // A panic ends the filter and stops the macro. Both happen off the test thread, hence the wait.
  EXPECT_TRUE(WaitUntil([&] { return !keys_.FilterRunning() && !keys_.Macros().Busy(); }))
      << "the panic did not stop the macro and the filter";
  EXPECT_TRUE(KeyboardStates().back().empty());
  // The next sync holds the keys back again.
  ASSERT_TRUE(keys_.SyncFilterTable(kProfile));
  EXPECT_TRUE(keys_.FilterRunning());
  EXPECT_TRUE(device_->FilterRunning());
}

TEST_F(AssignedKeysTest, StopReleasesWhatWasHeld) {
  Assign(kKeyA, kKindKey, 0x05);
  Assign(kKeyC, kKindKey, 234);
  StartAnswering();
  Press(kKeyA);
  Press(kKeyC);
  // Stop releases the held B and the held consumer key: the last keyboard and consumer reports are
  // empty.
  keys_.Stop();
  EXPECT_TRUE(KeyboardStates().back().empty());
  EXPECT_EQ(ReportsOf(VHidev::kConsumer).back()[0], 0);
}

}  // namespace

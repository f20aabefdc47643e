// Keys pressed on the simulated keyboard (as `keyvanectl sim key` asks the window to) reach the
// recording hook with the codes a PC keyboard gives: what a recording is made of.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/SimulatorControl.h"
#include "platform/fake/FakeKeyHook.h"
#include "sim/SimulatedKeys.h"

namespace {

using platform::KeyHookEvent;

class SimulatedKeysRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachSimulatorKeys([this](int usage, bool pressed) { return keys_.Press(usage, pressed); });
    ASSERT_TRUE(hook_->Install([this](const KeyHookEvent& event) {
      seen_.push_back(event);
      return event.virtual_key != 175;  // volume-up is left to the desktop
    }));
  }
  void TearDown() override { AttachSimulatorKeys(nullptr); }

  // Presses and releases a key through the window's request, as keyvanectl sends it.
  void Tap(int usage) {
    ASSERT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, usage), 1) << usage;
    ASSERT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyUp, usage), 1) << usage;
  }

  std::shared_ptr<platform::FakeKeyHook> hook_ = std::make_shared<platform::FakeKeyHook>();
  sim::SimulatedKeys keys_{hook_};
  std::vector<KeyHookEvent> seen_;
};

TEST_F(SimulatedKeysRecordingTest, KeysReachTheHookWithTheirPcCodes) {
  struct Case {
    int usage;
    uint32_t virtual_key;
    uint32_t scan_code;
    bool extended;
  };
  // Keypad Enter is told from Enter by the extended flag (the recorder makes it 108); the keypad's
  // codes with Num Lock on; Right Shift by its own code.
  const Case cases[] = {
      {0x04, 'A', 0x1E, false}, {0x58, 13, 0x1C, true},   {0x28, 13, 0x1C, false},
      {0x5F, 103, 0x47, false}, {0xE5, 161, 0x36, false}, {0xE1, 160, 0x2A, false},
      {0xE4, 163, 0x1D, true},  {0x62, 96, 0x52, false},
  };
  for (const Case& c : cases) {
    seen_.clear();
    Tap(c.usage);
    ASSERT_EQ(seen_.size(), 2u) << c.usage;
    EXPECT_TRUE(seen_[0].pressed);
    EXPECT_FALSE(seen_[1].pressed);
    for (const auto& event : seen_) {
      EXPECT_EQ(event.virtual_key, c.virtual_key) << c.usage;
      EXPECT_EQ(event.scan_code, c.scan_code) << c.usage;
      EXPECT_EQ(event.extended, c.extended) << c.usage;
    }
  }
}

// With Num Lock off, keypad 7 comes as Home but keeps its own scan code, not extended: the
// recorder turns that into keypad 7 (103) whatever the Num Lock state.
TEST_F(SimulatedKeysRecordingTest, NumLockOffGivesTheKeypadsNavigationCodesWithItsScanCodes) {
  Tap(0x53);
  EXPECT_FALSE(keys_.NumLock());
  seen_.clear();
  Tap(0x5F);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].virtual_key, 36u);
  EXPECT_EQ(seen_[0].scan_code, 0x47u);
  EXPECT_FALSE(seen_[0].extended);
  Tap(0x53);
  EXPECT_TRUE(keys_.NumLock());
}

TEST_F(SimulatedKeysRecordingTest, AKeyTheHandlerDeclinesIsNotSwallowed) {
  EXPECT_FALSE(hook_->PressKey(0x80, true, true)) << "volume-up was swallowed";
  EXPECT_TRUE(hook_->PressKey(0x04, true, true));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].virtual_key, 175u);
}

TEST_F(SimulatedKeysRecordingTest, AltWithoutCtrlMakesSystemKeys) {
  ASSERT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, 0xE2), 1);
  Tap(0x04);
  ASSERT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyUp, 0xE2), 1);
  ASSERT_EQ(seen_.size(), 4u);
  EXPECT_TRUE(seen_[1].system_key);
  EXPECT_FALSE(seen_[3].system_key);
}

TEST_F(SimulatedKeysRecordingTest, RequestsForNoKeyOrWithoutTheSimulatorAreRefused) {
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, 0), 0);
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, 0xE8), 0);
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, 0x100000004), 0);
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, -1), 0);
  AttachSimulatorKeys(nullptr);
  EXPECT_EQ(HandleSimulatorRequest(SimulatorRequest::kKeyDown, 0x04), 0);
  EXPECT_TRUE(seen_.empty());
}

}  // namespace

/*
 * Tests VHidev, which packs key, mouse-button and consumer state into reports and writes them
 * through a VirtualInput; here that is a fake which records every report and filter table. Each
 * report is a write prefix and a report id followed by the data. The cases check the keyboard
 * bitmap layout, the values each channel refuses, how the consumer channel keeps its newest usage,
 * the order of ReleaseAll's empty reports, and the 256-entry cap on the filter table. They also
 * check failure while the device is missing, and, with a second device, that Reopen never runs
 * while a report is being written.
 */
#include "app/vhid/VHidev.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

#include "platform/fake/FakeVirtualInput.h"

namespace {

class VHidevTest : public testing::Test {
 protected:
  platform::FakeVirtualInput device_;
  VHidev vhidev_{&device_};
};

TEST_F(VHidevTest, KeyboardReportIsABitmapOfPressedUsagesBehindTheWritePrefix) {
  ASSERT_TRUE(vhidev_.SetKeyboardUsage(0x05, true));  // B: bit 5 of byte 1
  ASSERT_TRUE(vhidev_.SetKeyboardUsage(0xE1, true));  // left shift: bit 1 of byte 1 + 28
  const auto reports = device_.Reports();
  ASSERT_EQ(reports.size(), 2u);
  // Report 1 is compared whole: byte 0 is the prefix 5, byte 1 is keyboard id 1, and usage u sits
  // in bit u % 8 of byte 3 + u / 8. Traced: 0xE1 = 225 gives byte 3 + 28, bit 1.
  std::vector<uint8_t> expected(64, 0);
  expected[0] = 5;
  expected[1] = 1;
  expected[2 + 1] = 1 << 5;
  expected[2 + 1 + 28] = 1 << 1;
  EXPECT_EQ(reports[1], expected);
  ASSERT_TRUE(vhidev_.SetKeyboardUsage(0x05, false));
  // Releasing B clears only its own bit; the shift bit stays set.
  expected[2 + 1] = 0;
  EXPECT_EQ(device_.Reports().back(), expected);
}

TEST_F(VHidevTest, ValuesOutsideTheirChannelWriteNothing) {
  // Every refused value writes no report and leaves each pressed-key byte zero: keyboard usages
  // below 0 or from 232 up, mouse bits outside 0 to 7, and consumer usages outside 16 bits.
  for (int usage : {-1, -200, 232, 249, 500, 70000})
    EXPECT_FALSE(vhidev_.SetKeyboardUsage(usage, true)) << usage;
  for (int bit : {-1, 8, 100})
    EXPECT_FALSE(vhidev_.SetMouseButton(bit, true)) << bit;
  EXPECT_FALSE(vhidev_.SetConsumerUsage(-1, true));
  EXPECT_FALSE(vhidev_.SetConsumerUsage(0x10000, true));
  EXPECT_TRUE(device_.Reports().empty());
  for (uint8_t byte : vhidev_.PressedKeys())
    EXPECT_EQ(byte, 0);
}

TEST_F(VHidevTest, ConsumerChannelHoldsTheUsageWhileDownAndZeroAfter) {
  ASSERT_TRUE(vhidev_.SetConsumerUsage(0x00E9, true));
  // The consumer usage is written low byte first, right after the report id.
  EXPECT_EQ(device_.Reports().back()[2], 0xE9);
  EXPECT_EQ(device_.Reports().back()[3], 0x00);
  ASSERT_TRUE(vhidev_.SetConsumerUsage(0x0183, true));
  // Releasing a usage another key replaced keeps the newer one held.
  const size_t before = device_.Reports().size();
  ASSERT_TRUE(vhidev_.SetConsumerUsage(0x00E9, false));
  // Releasing a usage that is no longer the held one writes no report at all.
  EXPECT_EQ(device_.Reports().size(), before);
  ASSERT_TRUE(vhidev_.SetConsumerUsage(0x0183, false));
  EXPECT_EQ(device_.Reports().back()[2], 0);
  EXPECT_EQ(device_.Reports().back()[3], 0);
}

TEST_F(VHidevTest, ReleaseAllSendsTheFourReportsEmptyInOrder) {
  vhidev_.SetKeyboardUsage(4, true);
  vhidev_.SetMouseButton(0, true);
  vhidev_.SetConsumerUsage(0xE2, true);
  // Three presses write three reports and ReleaseAll adds four, so 3 + 4 = 7; the ids 1 to 4
  // follow in order from index 3, each with all data bytes zero.
  ASSERT_TRUE(vhidev_.ReleaseAll());
  const auto reports = device_.Reports();
  ASSERT_EQ(reports.size(), 7u);
  for (uint8_t id = 1; id <= 4; ++id) {
    const auto& report = reports[3 + id - 1];
    EXPECT_EQ(report[1], id);
    EXPECT_EQ(std::accumulate(report.begin() + 2, report.end(), 0), 0) << int{id};
  }
}

TEST_F(VHidevTest, OnlyTheFirst256KeysReachTheFilterTable) {
  std::vector<uint16_t> codes(300);
  // Codes run from 1 to 300; only the first 256 are passed on, so the last one stored is 256.
  std::iota(codes.begin(), codes.end(), uint16_t{1});
  ASSERT_TRUE(vhidev_.SetFilterTable(codes));
  ASSERT_EQ(device_.FilterTables().size(), 1u);
  EXPECT_EQ(device_.FilterTables()[0].size(), 256u);
  EXPECT_EQ(device_.FilterTables()[0].back(), 256);
}

TEST_F(VHidevTest, WritesFailWhileTheDeviceIsMissing) {
  device_.SetInstalled(false);
  // Reopen fails while the device is uninstalled, and IsPresent follows the result of the last
  // Reopen.
  EXPECT_FALSE(vhidev_.Reopen());
  EXPECT_FALSE(vhidev_.IsPresent());
  EXPECT_FALSE(vhidev_.ReleaseAll());
  device_.SetInstalled(true);
  EXPECT_TRUE(vhidev_.Reopen());
  EXPECT_TRUE(vhidev_.IsPresent());
}

}  // namespace

namespace {

// A device that notes whether a reopen ever overlapped a write.
class OverlapDevice final : public platform::VirtualInput {
 public:
  // Both calls go through Inside, so any two of them running at once are recorded.
  bool IsInstalled() override { return Inside(); }
  bool WriteReport(std::span<const uint8_t>) override { return Inside(); }
  bool Overlapped() const { return overlapped_; }

  bool Install() override { return true; }
  std::vector<std::string> AccessProblems() override { return {}; }
  bool ReleaseAll() override { return true; }
  bool SetFilterTable(std::span<const uint16_t>) override { return true; }
  bool StartFilter(const platform::FilterKeyboard&) override { return true; }
  void StopFilter() override {}
  std::optional<platform::FilterKeyEvent> WaitFilterEvent(std::chrono::milliseconds) override {
    return std::nullopt;
  }

 private:
  // The count on entry is nonzero only when another call is still inside; the 50 µs sleep widens
  // that window so an overlap is likely to be seen.
  bool Inside() {
    if (inside_.fetch_add(1) != 0) overlapped_ = true;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    inside_.fetch_sub(1);
    return true;
  }
  std::atomic<int> inside_{0};
  std::atomic<bool> overlapped_{false};
};

TEST(VHidevLockTest, ReopenNeverOverlapsAWrite) {
  OverlapDevice device;
  VHidev vhidev(&device);
  // One thread reopens 200 times while this one writes 200 alternating presses; VHidev has to keep
  // the two from running at the same time.
  std::thread reopening([&] {
    for (int i = 0; i < 200; ++i)
      vhidev.Reopen();
  });
  for (int i = 0; i < 200; ++i)
    vhidev.SetKeyboardUsage(4, i % 2 == 0);
  reopening.join();
  EXPECT_FALSE(device.Overlapped()) << "the device was reopened while a report was written";
}

}  // namespace

#include "platform/linux/KeyCodeTables.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace {

using platform::PcKeyOfLinuxKey;

struct PcKeyCase {
  int key;
  bool num_lock;
  uint32_t virtual_key;
  uint32_t scan_code;
  bool extended;
};

// The codes the recorder depends on: left and right modifiers apart, keypad keys by their scan
// codes whatever Num Lock says, keypad Enter told from Enter by the extended flag.
TEST(KeyCodeTablesTest, LinuxKeysGiveThePcKeyboardCodes) {
  const PcKeyCase cases[] = {
      {KEY_A, true, 'A', 0x1E, false},          {KEY_0, true, '0', 0x0B, false},
      {KEY_RIGHTSHIFT, true, 161, 0x36, false}, {KEY_LEFTSHIFT, true, 160, 0x2A, false},
      {KEY_RIGHTCTRL, true, 163, 0x1D, true},   {KEY_RIGHTALT, true, 165, 0x38, true},
      {KEY_KP7, true, 103, 0x47, false},        {KEY_KP7, false, 36, 0x47, false},
      {KEY_KPDOT, false, 46, 0x53, false},      {KEY_HOME, true, 36, 0x47, true},
      {KEY_ENTER, true, 13, 0x1C, false},       {KEY_KPENTER, true, 13, 0x1C, true},
      {KEY_VOLUMEUP, true, 175, 0x30, true},    {KEY_LEFTMETA, true, 91, 0x5B, true},
      {KEY_F24, true, 135, 0x76, false},        {KEY_102ND, true, 226, 0x56, false},
  };
  for (const auto& c : cases) {
    const auto key = PcKeyOfLinuxKey(c.key, c.num_lock);
    EXPECT_EQ(key.virtual_key, c.virtual_key) << "key " << c.key;
    EXPECT_EQ(key.scan_code, c.scan_code) << "key " << c.key;
    EXPECT_EQ(key.extended, c.extended) << "key " << c.key;
  }
  EXPECT_EQ(PcKeyOfLinuxKey(BTN_LEFT, true).virtual_key, 0u);
  EXPECT_EQ(PcKeyOfLinuxKey(-1, true).virtual_key, 0u);
}

// The hook reports keys by side: the generic Shift, Ctrl and Alt codes (16, 17, 18) never come
// from any key, so a recording never holds them.
TEST(KeyCodeTablesTest, NoKeyGivesTheGenericModifierCodes) {
  for (int key = 0; key < KEY_CNT; ++key) {
    for (bool num_lock : {false, true}) {
      const uint32_t code = PcKeyOfLinuxKey(key, num_lock).virtual_key;
      EXPECT_TRUE(code < 16 || code > 18) << "key " << key << " gives " << code;
    }
  }
}

// Every key code and virtual-key code of a PC key leads back to its key.
TEST(KeyCodeTablesTest, ScanCodesAndVirtualKeysLeadBackToTheirKeys) {
  for (int key : {KEY_A, KEY_KP7, KEY_HOME, KEY_ENTER, KEY_RIGHTSHIFT, KEY_PAUSE, KEY_NUMLOCK,
                  KEY_VOLUMEUP}) {
    const auto pc = PcKeyOfLinuxKey(key, true);
    EXPECT_EQ(platform::LinuxKeyOfScanCode(pc.scan_code, pc.extended), key) << "key " << key;
    EXPECT_EQ(platform::LinuxKeyOfVirtualKey(pc.virtual_key), key) << "key " << key;
  }
  EXPECT_EQ(platform::LinuxKeyOfScanCode(0x1C, true), KEY_KPENTER);  // its code is Enter's
  EXPECT_EQ(platform::LinuxKeyOfVirtualKey(16), 0);
  EXPECT_EQ(platform::LinuxKeyOfScanCode(0, false), 0);
}

// Every keyboard usage with a key code comes back from it, apart from the non-US hash key, which
// shares the backslash key's code.
TEST(KeyCodeTablesTest, HidUsagesAndLinuxKeysMapBothWays) {
  for (int usage = 0; usage < 256; ++usage) {
    const int key = platform::LinuxKeyOfHidUsage(usage);
    if (key == 0 || usage == 0x32) continue;
    EXPECT_EQ(platform::HidUsageOfLinuxKey(key), usage) << "usage " << usage;
  }
  // Every usage a layout's keys carry (letters to F24, the modifiers) has a key code.
  for (int usage = 0x04; usage <= 0x73; ++usage)
    EXPECT_NE(platform::LinuxKeyOfHidUsage(usage), 0) << "usage " << usage;
  for (int usage = 0xE0; usage <= 0xE7; ++usage)
    EXPECT_NE(platform::LinuxKeyOfHidUsage(usage), 0) << "usage " << usage;
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(0x05), KEY_B);
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(0xE5), KEY_RIGHTSHIFT);
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(0x32), KEY_BACKSLASH);
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(0), 0);
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(-4), 0);
  EXPECT_EQ(platform::LinuxKeyOfHidUsage(0xE8), 0);
  EXPECT_EQ(platform::HidUsageOfLinuxKey(0), 0);
}

}  // namespace

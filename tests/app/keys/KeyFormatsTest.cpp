// The byte formats both keyboard families keep macros in: events, delays, loops and the key codes
// they are made from.
#include <gtest/gtest.h>

#include <climits>

#include "app/keys/FamilyAFormat.h"
#include "app/keys/FamilyBFormat.h"
#include "app/keys/KeyCodes.h"
#include "app/keys/ProfileKeys.h"
#include "app/keys/Shortcuts.h"

namespace {

// One delay case: the delay asked for, whether it is a key-up event, the byte expected, and the
// delay the byte is read back as.
struct DelayCase {
  int delay_ms;
  bool up;
  uint8_t byte;
  int read_back_ms;  // what the keyboard makes of the byte
};

class FamilyBDelayTest : public testing::TestWithParam<DelayCase> {};

// DelayByte encodes and DelayMs decodes. read_back_ms differs from delay_ms wherever a coarser
// unit truncates.
TEST_P(FamilyBDelayTest, EncodesUnitAndCount) {
  const DelayCase& c = GetParam();
  EXPECT_EQ(family_b::DelayByte(c.delay_ms, c.up), c.byte) << c.delay_ms << " ms";
  EXPECT_EQ(family_b::DelayMs(c.byte), c.read_back_ms) << c.delay_ms << " ms";
}

// In these cases bit 7 marks key up, two selector bits choose the unit and five bits hold the
// count, from 1 to 31. For example, 311 ms is past 31 × 10, so it uses 50 ms units: 311 / 50 = 6,
// giving 0x20 | 6 = 0x26, which reads back as 300 ms.
INSTANTIATE_TEST_SUITE_P(
    Delays, FamilyBDelayTest,
    testing::Values(DelayCase{5, false, 0x01, 10},       // selector 00, count 1
                    DelayCase{0, false, 0x01, 10},       // never a zero byte
                    DelayCase{-20, false, 0x01, 10},     // held to 0
                    DelayCase{10, true, 0x81, 10},       // key up: bit 7
                    DelayCase{19, false, 0x01, 10},      // divisions truncate
                    DelayCase{310, false, 0x1F, 310},    // 31 units of 10 ms
                    DelayCase{311, false, 0x26, 300},    // selector 01, 6 units of 50 ms
                    DelayCase{1550, false, 0x3F, 1550},  // 31 units of 50 ms
                    DelayCase{1551, false, 0x2F, 750},   // count in 100 ms, selector still 01
                    DelayCase{2000, false, 0x34, 1000},  // selector 01, count 20
                    DelayCase{3100, true, 0xBF, 1550},
                    DelayCase{3101, false, 0x63, 3000},     // selector 11, count 3
                    DelayCase{3200, false, 0x63, 3000},     // selector 11, count 3
                    DelayCase{31000, false, 0x7F, 31000},   // the longest delay
                    DelayCase{65000, false, 0x7F, 31000}),  // held to 31000 ms
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so a negative delay is written
      // as 0 followed by negative. The index suffix keeps every name unique.
      return std::to_string(info.param.delay_ms < 0 ? 0 : info.param.delay_ms) +
             (info.param.delay_ms < 0 ? "negative" : "") + (info.param.up ? "up" : "down") +
             std::to_string(info.index);
    });

struct EventCase {
  KeyEvent event;
  std::array<uint8_t, 3> bytes;
  int read_back_ms;
};

class FamilyAEventTest : public testing::TestWithParam<EventCase> {};

// Each event is three bytes: the usage, then a 16-bit little-endian delay. Key down sets 0x80 on
// the high byte and key up sets it on the low byte. For 31000 = 0x7918, down gives 0x18, 0xF9 and
// up gives 0x98, 0x79.
TEST_P(FamilyAEventTest, MarksDownInTheHighByteAndUpInTheLowByte) {
  const EventCase& c = GetParam();
  EXPECT_EQ(family_a::EncodeEvent(c.event), c.bytes);
  const KeyEvent decoded = family_a::DecodeEvent(c.bytes);
  EXPECT_EQ(decoded.usage, c.event.usage);
  EXPECT_EQ(decoded.up, c.event.up);
  EXPECT_EQ(decoded.delay_ms, c.read_back_ms);
}

INSTANTIATE_TEST_SUITE_P(Events, FamilyAEventTest,
                         testing::Values(EventCase{{0x04, false, 100}, {0x04, 0x64, 0x80}, 100},
                                         EventCase{{0x04, true, 100}, {0x04, 0xE4, 0x00}, 100},
                                         EventCase{{0xE0, false, 0}, {0xE0, 0x00, 0x80}, 0},
                                         EventCase{{0x2C, false, 31000}, {0x2C, 0x18, 0xF9}, 31000},
                                         EventCase{{0x2C, true, 31000}, {0x2C, 0x98, 0x79}, 31000},
                                         // Longer delays would reach the marker bit: held.
                                         EventCase{{0x05, false, 40000}, {0x05, 0x18, 0xF9}, 31000},
                                         EventCase{{0x05, true, -1}, {0x05, 0x80, 0x00}, 0}),
                         [](const auto& info) {
                           // The index keeps names unique, since every case is either Up or Down.
                           return std::string(info.param.event.up ? "Up" : "Down") +
                                  std::to_string(info.index);
                         });

// In both families, play times below 1 become 1 loop and play times above 255 become 255, so the
// count fits one byte.
TEST(KeyFormatsTest, PlayTimesAreHeldToOneByteAndAtLeastOnce) {
  struct Case {
    int play_times;
    uint8_t loops;
  };
  for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{99, 99}, Case{255, 255},
                        Case{256, 255}, Case{300, 255}}) {
    EXPECT_EQ(family_a::Loops(c.play_times), c.loops) << c.play_times;
    EXPECT_EQ(family_b::Loops(c.play_times), c.loops) << c.play_times;
  }
}

// Both counts are given the same value here: 255 is the largest that fits.
TEST(KeyFormatsTest, FamilyAMacroFitsUpTo255Items) {
  EXPECT_TRUE(family_a::MacroFits(0, 0));
  EXPECT_TRUE(family_a::MacroFits(255, 255));
  EXPECT_FALSE(family_a::MacroFits(256, 256));  // the one-byte count would wrap to 0
  EXPECT_FALSE(family_a::MacroFits(399, 399));  // beyond the 1200-byte block
}

TEST(KeyFormatsTest, FamilyBBlockCarriesHeaderAndEventPairs) {
  // The block starts 0x01, then the first three arguments, then one usage and delay byte per
  // event. 2000 ms down becomes 0x34 and 5 ms up becomes 0x81, as in the delay table. Everything
  // after that is zero.
  const std::vector<KeyEvent> events = {{0x04, false, 2000}, {0x04, true, 5}};
  const auto block = family_b::MacroBlock(3, 0x1E, 7, events);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
            (std::vector<uint8_t>{0x01, 0x03, 0x1E, 0x07, 0x04, 0x34, 0x04, 0x81}));
  EXPECT_TRUE(std::all_of(block.begin() + 8, block.end(), [](uint8_t b) { return b == 0; }));
  // A free slot keeps the same header with its number, 13, in byte 1, and zeros everywhere else.
  const auto free = family_b::FreeSlotBlock(13);
  EXPECT_EQ(free[0], 1);
  EXPECT_EQ(free[1], 13);
  EXPECT_TRUE(std::all_of(free.begin() + 2, free.end(), [](uint8_t b) { return b == 0; }));
}

TEST(KeyFormatsTest, VirtualKeysBecomeHidUsages) {
  struct Case {
    int virtual_key;
    int usage;
  };
  // Virtual keys map to HID usages, for example 65 (A) to 4 and 90 to 29. Codes outside the table,
  // including negatives, 667 and the int extremes, give 0 without failing.
  for (const Case& c :
       {Case{65, 4},    Case{90, 29},  Case{49, 30},     Case{48, 39},    Case{13, 40},
        Case{666, 50},  Case{112, 58}, Case{123, 69},    Case{124, 104},  Case{135, 115},
        Case{97, 89},   Case{105, 97}, Case{96, 98},     Case{110, 99},   Case{162, 224},
        Case{165, 230}, Case{92, 231}, Case{254, 175},   Case{173, 235},  Case{181, 232},
        Case{183, 242}, Case{0, 0},    Case{16, 0},      Case{255, 0},    Case{-1, 0},
        Case{-65, 0},   Case{667, 0},  Case{INT_MIN, 0}, Case{INT_MAX, 0}}) {
    EXPECT_EQ(HidUsageOfVirtualKey(c.virtual_key), c.usage) << c.virtual_key;
  }
}

// Item fields: macro id, item kind, record index, name, virtual key and delay.
TEST(KeyFormatsTest, MacroEventsFollowRecordIndexAndSkipOtherItems) {
  std::vector<MacroItem> items(4);
  items[0] = {0, 1, kKeyUpItem, 2, L"A", 65, 40};
  items[1] = {0, 1, kKeyDownItem, 0, L"A", 65, 30};
  items[2] = {0, 1, 1, 1, L"wait", 0, 500};  // not a key event
  items[3] = {0, 1, kKeyDownItem, 3, L"?", 7, 99999};
  // Events follow the record index, not the vector order: index 0, the down event at 30 ms, comes
  // first. The wait item is dropped. Virtual key 7 has no usage, so it still yields an event with
  // usage 0. Its 99999 ms delay is held to 31000.
  const auto events = MacroKeyEvents(items);
  EXPECT_EQ(events, (std::vector<KeyEvent>{{4, false, 30}, {4, true, 40}, {0, false, 31000}}));
}

TEST(KeyFormatsTest, ShortcutsGoDownInOrderAndUpInReverse) {
  // Shortcut 2 presses usage 224, then 6, and releases them in reverse order. Every event carries
  // the given delay.
  EXPECT_EQ(ShortcutEvents(2, 100),
            (std::vector<KeyEvent>{
                {224, false, 100}, {6, false, 100}, {6, true, 100}, {224, true, 100}}));
  EXPECT_EQ(ShortcutEvents(13, 10).size(), 6u);
  EXPECT_EQ(ShortcutEvents(14, 10)[2].usage, 17);  // N
  // From these checks, shortcuts 13 and 14 use three keys (six events) and every other one uses
  // two (four events). Numbers outside the range, such as 0 and 16, give no events.
  for (int number = kFirstShortcut; number <= kLastShortcut; ++number) {
    const size_t expected = number == 13 || number == 14 ? 6u : 4u;
    EXPECT_EQ(ShortcutEvents(number, 10).size(), expected) << number;
  }
  EXPECT_TRUE(ShortcutEvents(0, 10).empty());
  EXPECT_TRUE(ShortcutEvents(16, 10).empty());
}

}  // namespace

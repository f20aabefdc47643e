// Writing a profile's key memory into the simulated keyboard of each family: what goes on the
// wire, in which order and with which pauses, and what the keyboard holds afterwards.
#include "app/keys/KeyMemoryWriter.h"

#include <gtest/gtest.h>

#include "app/keys/FamilyAFormat.h"
#include "app/keys/FamilyBFormat.h"
#include "app/keys/KeyMemoryContent.h"
#include "app/model/KeyLayout.h"
#include "app/store/DataStore.h"
#include "tests/app/device/ProtocolFixture.h"
#include "tests/support/ScratchFolder.h"

namespace {

using Kind = sim::SimReport::Kind;
using Action = StoredKey::Action;

// Byte 1 of a write report names the transfer. Writes filters on it.
constexpr uint8_t kMacroUpload = 0x8E;
constexpr uint8_t kKeyMapWrite = 0x8D;
// This virtual key maps to HID usage 4, and AddMacro counts letters up from it.
constexpr int kVirtualKeyA = 65;

// Key codes 4 to 113 at key map positions 0 to 109, and one key (0x72) placed beyond the map.
KeyLayout TestLayout() {
  KeyLayout layout;
  // Codes 4 to 113 take positions 0 to 109. A 220-byte key map with two bytes per entry holds
  // exactly 110 positions, so position 120 lies outside it.
  for (int code = 4; code < 4 + 110; ++code) {
    LayoutKey key;
    key.code = code;
    key.key_index = code - 4;
    layout.AddKey(key);
  }
  LayoutKey beyond;
  beyond.code = 0x72;
  beyond.key_index = 120;
  layout.AddKey(beyond);
  return layout;
}

// Valid only for the codes 4 to 113 that TestLayout places in order.
int PositionOf(int code) {
  return code - 4;
}

class KeyMemoryWriterTest : public ProtocolFixture {
 protected:
  // Rows are appended in call order. Family B hands out slots and lists left-out keys in that same
  // order.
  void Assign(int key_code, int kind, int value) {
    KeyAssignment row;
    row.profile = 1;
    row.key_code = key_code;
    row.macro_type = kind;
    row.macro_value = value;
    keys_.rows.push_back(row);
  }

  // A macro of `items` items pressing and releasing letters in turn, each followed by `delay_ms`.
  int AddMacro(int items, int play_times = 1, int delay_ms = 10) {
    RecordedMacro macro;
    macro.info.macro_id = next_macro_id_;
    macro.info.play_times = play_times;
    macro.info.name = L"Macro " + std::to_wstring(next_macro_id_);
    for (int i = 0; i < items; ++i) {
      // Even items press and odd items release, with record index i. Each pair moves on one
      // letter, wrapping after 26.
      macro.items.push_back({0, next_macro_id_, i % 2 == 0 ? kKeyDownItem : kKeyUpItem, i, L"",
                             kVirtualKeyA + (i / 2) % 26, delay_ms});
    }
    keys_.macros[next_macro_id_] = macro;
    // Ids start at 1, so the first macro is named Macro 1, which the refusal message is expected
    // to quote.
    return next_macro_id_++;
  }

  // The family comes from the connected device type. Expected() decodes ExpectedImage of this same
  // plan, so Memory() == Expected() means the keyboard holds exactly what the plan intends.
  KeyMemoryPlan Plan() { return PlanKeyMemory(FamilyOf(commands_.DeviceType()), keys_, layout_); }

  KeyMemoryResult Write() { return WriteKeyMemory(commands_, Plan()); }

  // Starts a new profile and forgets the transfers so far.
  void NextProfile() {
    // Only the rows and the report log are reset. The simulated keyboard keeps its memory and
    // next_macro_id_ keeps counting, so the next write starts from what the previous one left.
    keys_ = {};
    Firmware().ClearReports();
    start_ = clock_->Now();
  }

  std::vector<std::vector<uint8_t>> Writes(uint8_t command) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& report : Firmware().Reports()) {
      // The size check makes sure byte 1 exists before it is read.
      if (report.kind == Kind::Write && report.bytes.size() > 1 && report.bytes[1] == command)
        found.push_back(report.bytes);
    }
    return found;
  }

  size_t FeatureSets() {
    size_t count = 0;
    for (const auto& report : Firmware().Reports())
      count += report.kind == Kind::SetFeature ? 1 : 0;
    return count;
  }

  std::vector<StoredKey> Memory() {
    return DecodeKeyMemory(FamilyOf(commands_.DeviceType()), Firmware().ReadKeyMemory(), layout_);
  }

  std::vector<StoredKey> Expected() {
    return DecodeKeyMemory(FamilyOf(commands_.DeviceType()), ExpectedImage(Plan()), layout_);
  }

  KeyLayout layout_ = TestLayout();
  ProfileKeys keys_;
  int next_macro_id_ = 1;
};

// --- Family A ---

TEST_F(KeyMemoryWriterTest, FamilyAFortyItemMacroGoesInThreeReports) {
  Connect(kFamilyA, {0});
  Assign(0x04, kKindMacro, AddMacro(40));
  const auto result = Write();
  ASSERT_EQ(result.outcome, KeyMemoryOutcome::Written) << DescribeKeyMemoryResult(result);

  // N = 3 * 40 + 3 = 123: three reports at offsets 0, 59 and 118, the last saying 3.
  const auto uploads = Writes(kMacroUpload);
  ASSERT_EQ(uploads.size(), 3u);
  const int offsets[] = {0, 59, 118};
  const int lengths[] = {59, 59, 3};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(uploads[k][2], lengths[k]) << k;
    EXPECT_EQ(uploads[k][3] | (uploads[k][4] << 8), offsets[k]) << k;
    EXPECT_EQ(uploads[k][5], 0) << "slot";
  }
  EXPECT_EQ(uploads[0][6], 1);   // loops
  EXPECT_EQ(uploads[0][7], 40);  // items

  // The key map follows in four reports; the fourth carries the block's last 40 bytes and zeros.
  const auto map = Writes(kKeyMapWrite);
  // Key map reports carry 60 bytes each, at offsets 0, 60, 120 and 180. 220 − 180 leaves the 40
  // bytes in the last one.
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map[3][2], 40);
  EXPECT_EQ(map[3][3] | (map[3][4] << 8), 180);
  EXPECT_TRUE(std::all_of(map[3].begin() + 5 + 40, map[3].end(), [](uint8_t b) { return b == 0; }));
  // A macro key's entry holds its slot in the first byte and 0x40 in the second.
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x04)), (std::array<uint8_t, 2>{0x00, 0x40}));

  // 10 ms before the upload, 100 ms before each report, 20 ms, then 10 ms before each map report.
  EXPECT_DOUBLE_EQ(ElapsedMs(), 10 + 3 * 100 + 20 + 4 * 10);
  EXPECT_EQ(Memory(), Expected());
}

struct ReportCountCase {
  int items;
  size_t reports;
  uint8_t last_length;
};

class FamilyAReportCountTest : public KeyMemoryWriterTest,
                               public testing::WithParamInterface<ReportCountCase> {};

// N / 60 + 1 reports of 59 bytes fall one byte short for some sizes: exactly those get one more.
TEST_P(FamilyAReportCountTest, EveryByteOfTheBodyIsSent) {
  const ReportCountCase& c = GetParam();
  Connect(kFamilyA, {0});
  Assign(0x04, kKindMacro, AddMacro(c.items));
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  const auto uploads = Writes(kMacroUpload);
  ASSERT_EQ(uploads.size(), c.reports);
  EXPECT_EQ(uploads.back()[2], c.last_length);
  EXPECT_EQ(Firmware().ReadKeyMemory().uploads.at(0), ExpectedImage(Plan()).uploads.at(0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FamilyAReportCountTest,
                         testing::Values(ReportCountCase{1, 1, 6}, ReportCountCase{40, 3, 3},
                                         ReportCountCase{97, 5, 54}, ReportCountCase{98, 6, 1},
                                         ReportCountCase{117, 6, 54}, ReportCountCase{118, 7, 2},
                                         ReportCountCase{138, 8, 3}, ReportCountCase{157, 9, 1},
                                         ReportCountCase{238, 13, 8}, ReportCountCase{255, 13, 48}),
                         [](const auto& info) {
                           return std::to_string(info.param.items) + "Items";
                         });

// One keyboard is used for every size from 1 to kMaxMacroItems. Play times equal the size and the
// delay is size × 7 ms, so each write must fully replace the previous macro.
TEST_F(KeyMemoryWriterTest, FamilyAEveryMacroSizeRoundTrips) {
  Connect(kFamilyA, {0});
  for (int items = 1; items <= family_a::kMaxMacroItems; ++items) {
    NextProfile();
    Assign(0x05, kKindMacro, AddMacro(items, items, items * 7));
    ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written) << items;
    const auto expected = ExpectedImage(Plan());
    ASSERT_EQ(Firmware().ReadKeyMemory().uploads.at(0), expected.uploads.at(0)) << items;
    ASSERT_EQ(Firmware().ReadKeyMemory().key_map, expected.key_map) << items;
    const auto memory = Memory();
    ASSERT_EQ(memory, Expected()) << items;
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory[0].events.size(), static_cast<size_t>(items));
  }
}

// The oversized macro is found before anything is sent, so the plain key on 0x04 is not written
// either. The message names the macro, the key, its item count and the 255 limit.
TEST_F(KeyMemoryWriterTest, FamilyAMacroTooLongIsRefusedWhole) {
  Connect(kFamilyA, {0});
  Assign(0x04, kKindKey, 0x05);
  Assign(0x06, kKindMacro, AddMacro(256));
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Refused);
  EXPECT_NE(result.message.find("\"Macro 1\" on key 0x06 has 256 items"), std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("255"), std::string::npos) << result.message;
  EXPECT_TRUE(Firmware().Reports().empty()) << "nothing may be sent";
}

// A disabled key is stored as usage 0 with 0x20, and a plain key as its usage 0xE9 with 0x20. The
// mouse button is reported as left out and its entry stays zero.
TEST_F(KeyMemoryWriterTest, FamilyAKeysAndDisabledKeys) {
  Connect(kFamilyA, {0});
  Assign(0x29, kKindDisabled, 1);
  Assign(0x04, kKindKey, 0xE9);
  Assign(0x05, kKindMouseButton, 1);  // a family A keyboard keeps no mouse buttons
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written);
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x29)), (std::array<uint8_t, 2>{0x00, 0x20}));
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x04)), (std::array<uint8_t, 2>{0xE9, 0x20}));
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x05)), (std::array<uint8_t, 2>{0x00, 0x00}));
  ASSERT_EQ(result.left_out.size(), 1u);
  EXPECT_EQ(result.left_out[0].key_code, 0x05);
  EXPECT_EQ(Memory(), Expected());
  EXPECT_TRUE(Writes(kMacroUpload).empty());
}

TEST_F(KeyMemoryWriterTest, FamilyAKeysWithoutAPositionAreLeftOut) {
  Connect(kFamilyA, {0});
  // Left-out keys are listed in Assign order. The whole 220-byte map is still written, all zero,
  // in four reports.
  Assign(0x72, kKindKey, 0x05);    // position 120: beyond the key map
  Assign(0xC0, kKindDisabled, 1);  // not in the layout
  Assign(0x73, kKindMacro, AddMacro(4));
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written);
  ASSERT_EQ(result.left_out.size(), 3u);
  EXPECT_EQ(result.left_out[0].key_code, 0x72);
  EXPECT_EQ(result.left_out[1].key_code, 0xC0);
  EXPECT_EQ(result.left_out[2].key_code, 0x73);
  EXPECT_TRUE(Writes(kMacroUpload).empty()) << "a macro no key can play is not uploaded";
  EXPECT_EQ(Firmware().ReadKeyMemory().key_map, (std::array<uint8_t, 220>{}));
  EXPECT_EQ(Writes(kKeyMapWrite).size(), 4u);

  // With no layout at all, no key has a position: nothing lands on position 0.
  NextProfile();
  // An empty layout gives no key a position. The key is left out rather than falling back to
  // position 0.
  layout_ = KeyLayout();
  Assign(0x04, kKindKey, 0x05);
  const auto empty = Write();
  EXPECT_EQ(empty.left_out.size(), 1u);
  EXPECT_EQ(Firmware().KeyMapEntry(0), (std::array<uint8_t, 2>{0x00, 0x00}));
}

TEST_F(KeyMemoryWriterTest, FamilyAShortcutsFollowTheRecordedMacros) {
  Connect(kFamilyA, {0});
  Assign(0x04, kKindShortcut, 13);
  // Recorded macros take the lowest slots and shortcuts follow. Play times 0 are sent as one loop.
  Assign(0x05, kKindMacro, AddMacro(2, 0));
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  const auto uploads = Writes(kMacroUpload);
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(uploads[0].begin() + 5, uploads[0].begin() + 8),
            (std::vector<uint8_t>{0, 1, 2}))
      << "the recorded macro takes slot 0; play times 0 go as 1 loop";
  // Alt, Space, X down and up in reverse: six events of 100 ms in one report.
  EXPECT_EQ(std::vector<uint8_t>(uploads[1].begin() + 1, uploads[1].begin() + 14),
            (std::vector<uint8_t>{0x8E, 18, 0, 0, 1, 1, 6, 226, 0x64, 0x80, 44, 0x64, 0x80}));
  // The shortcut key points at slot 1 and the macro key at slot 0.
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x04)), (std::array<uint8_t, 2>{0x01, 0x40}));
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x05)), (std::array<uint8_t, 2>{0x00, 0x40}));
  EXPECT_EQ(Memory(), Expected());
}

TEST_F(KeyMemoryWriterTest, FamilyAStopsTheDownloadsAtAMacroNotTaken) {
  Connect(kFamilyA, {0});
  Assign(0x04, kKindMacro, AddMacro(2));
  Assign(0x05, kKindMacro, AddMacro(2));
  Assign(0x06, kKindShortcut, 1);
  // The second macro fails even after its retry, so the writer stops. The shortcut is never
  // uploaded, and only 0x04's map entry is written.
  Firmware().FailWrites(2, 2);  // the second macro's report and its retry
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::PartlyWritten);
  EXPECT_NE(result.message.find("key 0x05"), std::string::npos) << result.message;
  EXPECT_EQ(Writes(kMacroUpload).size(), 3u) << "first macro, second and its retry; no shortcut";
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x04)), (std::array<uint8_t, 2>{0x00, 0x40}));
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x05)), (std::array<uint8_t, 2>{0x00, 0x00}));
  EXPECT_EQ(Firmware().KeyMapEntry(PositionOf(0x06)), (std::array<uint8_t, 2>{0x00, 0x00}));
  EXPECT_NE(Memory(), Expected()) << "reading back tells a partial write from a whole one";
}

// --- Family B ---

TEST_F(KeyMemoryWriterTest, FamilyBDisabledKeyAloneFreesEveryMacroSlot) {
  // The first write fills macro slots 1 and 2 (macro, then shortcut) and two remap slots (the
  // plain key and the disabled key).
  Connect(kFamilyB, {0});
  Assign(0x04, kKindMacro, AddMacro(6));
  Assign(0x05, kKindShortcut, 2);
  Assign(0x06, kKindKey, 0x07);
  Assign(0x08, kKindDisabled, 1);
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  ASSERT_EQ(Firmware().GetMacroSlot(2).key, 0x05);

  // The second write reads the slot table and frees only the slots in use: two macro slots of 28
  // reports each and two remap slots. It then writes the disabled key as remap slot 1 with value
  // 1.
  NextProfile();
  Assign(0x29, kKindDisabled, 1);
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  for (int slot = 1; slot <= 13; ++slot)
    EXPECT_EQ(Firmware().GetMacroSlot(slot).key, 0) << slot;
  EXPECT_EQ(Firmware().GetRemapSlot(1).key, 0x29);
  EXPECT_EQ(Firmware().GetRemapSlot(1).value, 1);
  for (int slot = 2; slot <= 10; ++slot)
    EXPECT_EQ(Firmware().GetRemapSlot(slot).key, 0) << slot;
  // The table read (1 request), two macro slots freed (28 reports each), two remap slots freed,
  // one remap written.
  EXPECT_EQ(FeatureSets(), 1u + 2 * 28 + 2 + 1);
  EXPECT_EQ(Memory(), Expected());
}

TEST_F(KeyMemoryWriterTest, FamilyBDisabledKeyOnAFreshKeyboardTakesItsPauses) {
  Connect(kFamilyB, {0});
  Assign(0x29, kKindDisabled, 1);
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  // On a fresh keyboard there are six reports: the table request, its four answers, and the remap
  // write, which comes last.
  const auto reports = Firmware().Reports();
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_EQ(reports.back().bytes,
            (std::vector<uint8_t>{0x07, 0xFA, 0x01, 0x01, 0x29, 0x01, 0x01, 0x01}));
  // Four answers 16 ms apart, then 16 ms before the remap and 16 ms before its report.
  EXPECT_DOUBLE_EQ(ElapsedMs(), 4 * 16 + 16 + 16);
}

TEST_F(KeyMemoryWriterTest, FamilyBMacroSlotHoldsLoopsAndDelays) {
  Connect(kFamilyB, {0});
  RecordedMacro macro;
  // Macro id 7 with play times 300.
  macro.info = {7, 300, 1, 0, 0, 0, L"Delays"};
  macro.items = {{0, 7, kKeyDownItem, 0, L"A", kVirtualKeyA, 2000},
                 {0, 7, kKeyUpItem, 1, L"A", kVirtualKeyA, 3200},
                 {0, 7, kKeyDownItem, 2, L"B", kVirtualKeyA + 1, 5}};
  keys_.macros[7] = macro;
  Assign(0x2C, kKindMacro, 7);
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);
  const auto slot = Firmware().GetMacroSlot(1);
  EXPECT_EQ(slot.key, 0x2C);
  EXPECT_EQ(slot.loops, 255) << "play times above 255 are held to 255";
  // The events are usage and delay pairs. A down at 2000 ms gives 0x04, 0x34. A up at 3200 ms
  // gives 0x04, 0x80 | 0x63 = 0xE3. B down at 5 ms gives 0x05, 0x01. Zeros follow.
  EXPECT_EQ(std::vector<uint8_t>(slot.events.begin(), slot.events.begin() + 8),
            (std::vector<uint8_t>{0x04, 0x34, 0x04, 0xE3, 0x05, 0x01, 0x00, 0x00}));
  EXPECT_EQ(Memory(), Expected());
}

TEST_F(KeyMemoryWriterTest, FamilyBEveryMacroSizeRoundTrips) {
  Connect(kFamilyB, {0});
  // Each size also uses play times equal to the size and a delay of size × 37 ms, so longer delays
  // fall into the coarser units.
  for (int events = 1; events <= static_cast<int>(family_b::kMaxEvents); ++events) {
    NextProfile();
    Assign(0x05, kKindMacro, AddMacro(events, events, events * 37));
    ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written) << events;
    ASSERT_EQ(Firmware().ReadKeyMemory().macro_slots, ExpectedImage(Plan()).macro_slots) << events;
    const auto memory = Memory();
    ASSERT_EQ(memory, Expected()) << events;
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory[0].events.size(), static_cast<size_t>(events));
  }
  // One event more than a slot holds: refused, never cut short.
  NextProfile();
  Assign(0x05, kKindMacro, AddMacro(static_cast<int>(family_b::kMaxEvents) + 1));
  const auto refused = Write();
  EXPECT_EQ(refused.outcome, KeyMemoryOutcome::Refused);
  EXPECT_NE(refused.message.find("83 key events"), std::string::npos) << refused.message;
  EXPECT_TRUE(Firmware().Reports().empty());
}

TEST_F(KeyMemoryWriterTest, FamilyBSaysWhichAssignmentsDidNotFit) {
  Connect(kFamilyB, {0});
  // Fifteen macro-slot assignments alternate between shortcuts and macros, and twelve keys need
  // remaps. There are 13 macro slots and 10 remap slots, so slots go in Assign order and the last
  // two of each group are left out.
  for (int i = 0; i < 15; ++i)
    Assign(0x04 + i, i % 2 == 0 ? kKindShortcut : kKindMacro, i % 2 == 0 ? 1 : AddMacro(2));
  for (int i = 0; i < 12; ++i)
    Assign(0x20 + i, kKindKey, 0x04 + i);
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written);
  ASSERT_EQ(result.left_out.size(), 4u);
  EXPECT_EQ(result.left_out[0].key_code, 0x04 + 13);
  EXPECT_EQ(result.left_out[1].key_code, 0x04 + 14);
  // Left-out macro-slot keys are listed before left-out remap keys, and each reason gives the slot
  // limit.
  EXPECT_NE(result.left_out[1].reason.find("13 macro slots"), std::string::npos);
  EXPECT_EQ(result.left_out[2].key_code, 0x20 + 10);
  EXPECT_EQ(result.left_out[3].key_code, 0x20 + 11);
  EXPECT_NE(result.left_out[3].reason.find("10 remap slots"), std::string::npos);
  for (int slot = 1; slot <= 13; ++slot)
    EXPECT_EQ(Firmware().GetMacroSlot(slot).key, 0x04 + slot - 1) << slot;
  for (int slot = 1; slot <= 10; ++slot)
    EXPECT_EQ(Firmware().GetRemapSlot(slot).key, 0x20 + slot - 1) << slot;
  EXPECT_EQ(Memory(), Expected());
}

TEST_F(KeyMemoryWriterTest, FamilyBUnreadSlotTableFreesEverySlot) {
  Connect(kFamilyB, {0});
  Assign(0x04, kKindMacro, AddMacro(4));
  Assign(0x05, kKindKey, 0x06);
  ASSERT_EQ(Write().outcome, KeyMemoryOutcome::Written);

  NextProfile();
  Assign(0x07, kKindKey, 0x08);
  // The table read fails, so the writer cannot tell which slots are in use. It frees all 13 macro
  // slots and all 10 remap slots: 1 + 364 + 10 + 1 = 376 feature reports.
  Firmware().FailFeatures(1, 5);  // the table request and its four answers
  const auto result = Write();
  EXPECT_FALSE(result.slot_table_read);
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written) << DescribeKeyMemoryResult(result);
  // The request, all 13 macro slots freed, all 10 remap slots freed, one remap written.
  EXPECT_EQ(FeatureSets(), 1u + 13 * 28 + 10 + 1);
  EXPECT_EQ(Firmware().GetMacroSlot(1).key, 0);
  EXPECT_EQ(Firmware().GetRemapSlot(1).key, 0x07);
  EXPECT_EQ(Memory(), Expected());
}

// A key whose macro is gone, or whose shortcut number is unknown, has nothing to play: it is
// named and takes no slot, in either family.
class KeysWithNothingToPlayTest : public KeyMemoryWriterTest,
                                  public testing::WithParamInterface<int> {};

TEST_P(KeysWithNothingToPlayTest, AreLeftOut) {
  const int device_type = GetParam();
  Connect(device_type, {0});
  // Macro 99 is not in keys_.macros and shortcut 16 is out of range. Only shortcut 15 has anything
  // to play.
  Assign(0x04, kKindMacro, 99);
  Assign(0x05, kKindShortcut, 16);
  Assign(0x06, kKindShortcut, 15);
  const auto result = Write();
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written);
  ASSERT_EQ(result.left_out.size(), 2u);
  EXPECT_NE(result.left_out[0].reason.find("id 99"), std::string::npos);
  EXPECT_NE(result.left_out[1].reason.find("number 16"), std::string::npos);
  const auto memory = Memory();
  ASSERT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory[0].key_code, 0x06);
  // Family A numbers its slots from 0 and family B from 1.
  EXPECT_EQ(memory[0].slot, device_type == kFamilyA ? 0 : 1) << "the first slot of its family";
}

INSTANTIATE_TEST_SUITE_P(Families, KeysWithNothingToPlayTest, testing::Values(kFamilyA, kFamilyB),
                         [](const auto& info) {
                           return info.param == kFamilyA ? std::string("FamilyA")
                                                         : std::string("FamilyB");
                         });

TEST_F(KeyMemoryWriterTest, NothingIsSentWithoutAKeyboardOrForOtherFamilies) {
  Connect(kFamilyB, {0});
  Assign(0x04, kKindKey, 0x05);
  link_.Close();
  EXPECT_EQ(Write().outcome, KeyMemoryOutcome::NoKeyboard);
  commands_.SetKeyboard(300, 0);
  // Device type 300 belongs to neither family. Neither refusal sends a report.
  EXPECT_EQ(Write().outcome, KeyMemoryOutcome::NotSupported);
  EXPECT_TRUE(Firmware().Reports().empty());
}

TEST_F(KeyMemoryWriterTest, WritesAStoredProfileInOneCall) {
  Connect(kFamilyB, {0});
  ScratchFolder scratch;
  DataStore store;
  ASSERT_TRUE(store.OpenStore(scratch.Path(), L"Test K1"));
  const int macro = store.AddMacro(L"Copy");
  ASSERT_GT(macro, 0);
  // C is pressed with a 30 ms delay and released with a 0 ms delay.
  ASSERT_EQ(store.AddMacroItems({{0, macro, kKeyDownItem, 0, L"C", kVirtualKeyA + 2, 30},
                                 {0, macro, kKeyUpItem, 1, L"C", kVirtualKeyA + 2, 0}}),
            2);
  KeyAssignment row;
  row.profile = 2;
  row.key_code = 0x3A;
  row.macro_type = kKindMacro;
  row.macro_value = macro;
  ASSERT_GT(store.SaveKeyAssignment(row), 0);
  // The same row is reused, so the disabled key is also saved under profile 2.
  row.key_code = 0x3B;
  row.macro_type = kKindDisabled;
  row.macro_value = 1;
  ASSERT_GT(store.SaveKeyAssignment(row), 0);

  // Given only the profile number, the writer loads that profile's rows and macros from the store
  // itself.
  const auto result = WriteProfileToKeyboard(commands_, store, layout_, 2);
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written) << DescribeKeyMemoryResult(result);
  const auto memory = Memory();
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory[0].key_code, 0x3A);
  EXPECT_EQ(memory[0].action, Action::Macro);
  EXPECT_EQ(memory[0].events,
            (std::vector<KeyEvent>{{0x06, false, 30}, {0x06, true, 10}}));  // C down, C up
  EXPECT_EQ(memory[1].key_code, 0x3B);
  EXPECT_EQ(memory[1].action, Action::Disabled);
}

}  // namespace

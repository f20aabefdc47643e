// The main window's key-map job: the layout and profile handed over by the UI thread, the write
// run on the worker against the simulated keyboard.
#include "app/shell/KeyMapJob.h"

#include <gtest/gtest.h>

#include "app/keys/KeyMemoryContent.h"
#include "app/keys/ProfileKeys.h"
#include "app/store/DataStore.h"
#include "tests/app/device/ProtocolFixture.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int kRemappedKey = 0x3A;  // F1

// Builds a layout holding a single key, so decoding finds at most the key at that position.
KeyLayout LayoutWithKey(int code, int position) {
  KeyLayout layout;
  LayoutKey key;
  key.code = code;
  key.key_index = position;
  layout.AddKey(key);
  return layout;
}

class KeyMapJobTest : public ProtocolFixture {
 protected:
  // Profile 2 gets one row mapping F1 to the key value 0x05, and profile 3 gets none, which the
  // clearing test relies on.
  KeyMapJobTest() {
    EXPECT_TRUE(store_.OpenStore(scratch_.Path(), L"Test K1"));
    KeyAssignment row;
    row.profile = 2;
    row.key_code = kRemappedKey;
    row.macro_type = kKindKey;
    row.macro_value = 0x05;  // B
    EXPECT_GT(store_.SaveKeyAssignment(row), 0);
  }

  std::vector<StoredKey> Memory(const KeyLayout& layout) {
    // Decodes the firmware's stored key memory for the connected device's family through the given
    // layout.
    return DecodeKeyMemory(FamilyOf(commands_.DeviceType()), Firmware().ReadKeyMemory(), layout);
  }

  ScratchFolder scratch_;
  DataStore store_;
  KeyMapJob job_;
};

TEST_F(KeyMapJobTest, WithoutALayoutNothingIsSent) {
  Connect(kFamilyB, {0});
  job_.SetProfile(2);
  const KeyMemoryResult result = job_.Run(commands_, store_);
  // With no layout handed over, the job reports NotSupported and sends no report at all.
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::NotSupported);
  EXPECT_FALSE(KeyMapJob::NeedsTelling(result));
  EXPECT_TRUE(Firmware().Reports().empty());
}

class KeyMapJobFamilyTest : public KeyMapJobTest, public testing::WithParamInterface<int> {};

TEST_P(KeyMapJobFamilyTest, WritesTheHandedOverProfileWithTheLayoutItWasGiven) {
  Connect(GetParam(), {0});
  KeyLayout layout = LayoutWithKey(kRemappedKey, 40);
  job_.SetLayout(layout);
  job_.SetProfile(2);
  // A device file loaded after the hand-over does not change what the job reads.
  layout = LayoutWithKey(kRemappedKey, 7);

  const KeyMemoryResult result = job_.Run(commands_, store_);
  EXPECT_EQ(result.outcome, KeyMemoryOutcome::Written) << DescribeKeyMemoryResult(result);
  const auto memory = Memory(LayoutWithKey(kRemappedKey, 40));
  ASSERT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory[0].key_code, kRemappedKey);
}

// Both families run the same write.
INSTANTIATE_TEST_SUITE_P(Families, KeyMapJobFamilyTest, testing::Values(kFamilyA, kFamilyB));

TEST_F(KeyMapJobTest, AProfileWithoutAssignmentsClearsTheKeyboardsMemory) {
  Connect(kFamilyB, {0});
  job_.SetLayout(LayoutWithKey(kRemappedKey, 40));
  job_.SetProfile(2);
  ASSERT_EQ(job_.Run(commands_, store_).outcome, KeyMemoryOutcome::Written);
  job_.SetProfile(3);
  // Profile 3 has no rows, so writing it still succeeds and empties the memory that profile 2
  // filled.
  EXPECT_EQ(job_.Run(commands_, store_).outcome, KeyMemoryOutcome::Written);
  EXPECT_TRUE(Memory(LayoutWithKey(kRemappedKey, 40)).empty());
}

TEST(KeyMapJobOutcomeTest, OnlyRefusedAndPartWritesAreToldToTheUser) {
  const struct {
    KeyMemoryOutcome outcome;
    bool told;
  } cases[] = {{KeyMemoryOutcome::Written, false},
               {KeyMemoryOutcome::PartlyWritten, true},
               {KeyMemoryOutcome::Refused, true},
               {KeyMemoryOutcome::NoKeyboard, false},
               {KeyMemoryOutcome::NotSupported, false}};
  // Only PartlyWritten and Refused need telling; Written, NoKeyboard and NotSupported stay silent.
  for (const auto& c : cases) {
    KeyMemoryResult result;
    result.outcome = c.outcome;
    EXPECT_EQ(KeyMapJob::NeedsTelling(result), c.told) << static_cast<int>(c.outcome);
  }
}

}  // namespace

/*
 * Tests KeyAssignments, which saves and clears one key's function for a profile in the data store.
 * Every test starts with one profile that is both added and active. Save replaces a key's only
 * row, refuses the Fn key and key code 0, and enforces a limit on counted assignments for keys
 * that have no row yet. Store failures leave the old row in place. Each successful change to the
 * active profile is reported to observer_ as a sync carrying the profile's row count. Row counts
 * are checked with raw SQL on t_key_macro_data, so duplicate rows cannot hide behind the class.
 */
#include "app/keys/KeyAssignments.h"

#include <gtest/gtest.h>

#include "app/keys/AssignmentFunctions.h"
#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"
#include "app/shell/CurrentLanguage.h"
#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

using Status = ChangeResult::Status;

class KeyAssignmentsTest : public KeysFixture {
 protected:
  // The profile is made active here because the sync test depends on changes to profile_ reaching
  // the observer.
  void SetUp() override {
    KeysFixture::SetUp();
    ProfileRecord record;
    record.name = L"Profile 1";
    profile_ = store_.AddProfile(record);
    ASSERT_GT(profile_, 0);
    ASSERT_TRUE(store_.SetActiveProfile(profile_));
  }

  // Fills the profile with `count` disabled keys, codes 4, 5, ...
  void FillCounted(int count) {
    // ASSERT_TRUE inside this helper returns only from the helper, so a failed fill lets the
    // calling test go on.
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(keys_.Save(profile_, 4 + i, DisabledFunction(texts_)).Done()) << i;
  }

  // Counts rows directly in SQLite, bypassing KeyAssignments, so a second row for the same key
  // would show up.
  int RowsOf(int key_code) {
    return std::stoi(RawSqlite(File()).Text(
        "SELECT count(*) FROM t_key_macro_data WHERE key_code = " + std::to_string(key_code)));
  }

  int profile_ = 0;
  LanguageTexts texts_{kLanguageEnglish};
  // keys_ works on the fixture's store_ and observer_, so both the saved rows and the reported
  // syncs can be checked.
  KeyAssignments keys_{store_, observer_};
};

// The second Save updates rather than adds. One row remains, its key_id is the id returned by the
// second call, and it holds the second value 231 with the picker's text Win. The layout fields
// stay 0 and empty.
TEST_F(KeyAssignmentsTest, AssigningTwiceLeavesOneRow) {
  const ChangeResult first = keys_.Save(profile_, 41, PickerFunction(232, texts_));
  ASSERT_TRUE(first.Done());
  EXPECT_GT(first.id, 0);
  const ChangeResult second = keys_.Save(profile_, 41, PickerFunction(231, texts_));
  ASSERT_TRUE(second.Done());
  EXPECT_EQ(RowsOf(41), 1);

  KeyAssignment row;
  ASSERT_TRUE(store_.GetKeyAssignment(profile_, kKeyLayer, 41, row));
  EXPECT_EQ(row.key_id, second.id);
  EXPECT_EQ(row.macro_type, kKindKey);
  EXPECT_EQ(row.macro_value, 231);
  EXPECT_EQ(row.macro_desc, L"Win");
  EXPECT_EQ(row.layout_value, 0);
  EXPECT_EQ(row.layout_desc, L"");
}

TEST_F(KeyAssignmentsTest, TheFnKeyKeepsItsFunction) {
  // The Fn key is refused for every kind, even the default function, with message text 365 and
  // caption 366. CheckAssignable gives the same answer without writing anything, and key code 0
  // gives NoKey instead.
  for (const KeyAssignment& function : {PickerFunction(4, texts_), DisabledFunction(texts_),
                                        ShortcutFunction(2, texts_), DefaultFunction()}) {
    const ChangeResult result = keys_.Save(profile_, kFnKeyCode, function);
    EXPECT_EQ(result.status, Status::FnKey);
    EXPECT_EQ(result.MessageText(), 365);
    EXPECT_EQ(result.CaptionText(), 366);
  }
  EXPECT_EQ(keys_.CheckAssignable(profile_, kFnKeyCode).status, Status::FnKey);
  EXPECT_EQ(RowsOf(kFnKeyCode), 0);
  EXPECT_EQ(keys_.Save(profile_, 0, PickerFunction(4, texts_)).status, Status::NoKey);
}

// The profile is filled to exactly kMaxCountedAssignments keys, numbered from 4. new_key is the
// first code after them.
TEST_F(KeyAssignmentsTest, AtSixtyFourTheLimitRefusesButDefaultStillWorks) {
  FillCounted(kMaxCountedAssignments);
  const int new_key = 4 + kMaxCountedAssignments;

  // Disabled, picker, shortcut, macro and wide-key functions all count toward the limit. Each is
  // refused with message 371 and caption 372.
  const KeyAssignment counted[] = {DisabledFunction(texts_), PickerFunction(232, texts_),
                                   ShortcutFunction(3, texts_), MacroFunction(1, L"M"),
                                   KeyFunction(600, 0, 0, L"Wide")};
  for (const KeyAssignment& function : counted) {
    const ChangeResult result = keys_.Save(profile_, new_key, function);
    EXPECT_EQ(result.status, Status::TooManyAssignments) << function.macro_type;
    EXPECT_EQ(result.MessageText(), 371);
    EXPECT_EQ(result.CaptionText(), 372);
  }
  EXPECT_EQ(keys_.CheckAssignable(profile_, new_key).status, Status::TooManyAssignments);
  EXPECT_EQ(RowsOf(new_key), 0);
  // Mouse buttons take no place in the key map, so they do not count.
  EXPECT_TRUE(keys_.Save(profile_, new_key, MouseButtonFunction(1, texts_)).Done());
  // A key that has an assignment may change it: the count stays.
  EXPECT_TRUE(keys_.Save(profile_, 4, ShortcutFunction(1, texts_)).Done());

  // Clearing key 5 deletes its row and returns id 0. That frees exactly one place: key 200 takes
  // it and key 201 is refused again.
  const ChangeResult cleared = keys_.Clear(profile_, 5);
  EXPECT_TRUE(cleared.Done());
  EXPECT_EQ(cleared.id, 0);
  EXPECT_EQ(RowsOf(5), 0);
  // With a place free again, a new key can be assigned.
  EXPECT_TRUE(keys_.Save(profile_, 200, DisabledFunction(texts_)).Done());
  EXPECT_EQ(keys_.Save(profile_, 201, DisabledFunction(texts_)).status, Status::TooManyAssignments);
}

// Clearing a key that has no row still reports Done with id 0, and the two filled rows remain.
TEST_F(KeyAssignmentsTest, DefaultOnAKeyWithoutARowChangesNothing) {
  FillCounted(2);
  const ChangeResult result = keys_.Clear(profile_, 41);
  EXPECT_TRUE(result.Done());
  EXPECT_EQ(result.id, 0);
  EXPECT_EQ(keys_.Load(profile_).size(), 2u);
}

TEST_F(KeyAssignmentsTest, AFailedSaveKeepsTheOldAssignment) {
  ASSERT_TRUE(keys_.Save(profile_, 41, PickerFunction(4, texts_)).Done());
  observer_.syncs.clear();
  // The trigger aborts every insert into the table. The failed Save must keep the old value 4 and
  // report no sync.
  ASSERT_TRUE(RawSqlite(File()).Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data BEGIN SELECT RAISE(ABORT, 'no'); "
      "END;"));
  EXPECT_EQ(keys_.Save(profile_, 41, PickerFunction(5, texts_)).status, Status::StoreFailed);
  KeyAssignment row;
  ASSERT_TRUE(store_.GetKeyAssignment(profile_, kKeyLayer, 41, row));
  EXPECT_EQ(row.macro_value, 4);
  EXPECT_TRUE(observer_.syncs.empty());

  // Next, deletes are made to fail. Clear then reports StoreFailed and key 41's row stays.
  ASSERT_TRUE(RawSqlite(File()).Execute(
      "DROP TRIGGER refuse; CREATE TRIGGER refuse BEFORE DELETE ON t_key_macro_data BEGIN "
      "SELECT RAISE(ABORT, 'no'); END;"));
  EXPECT_EQ(keys_.Clear(profile_, 41).status, Status::StoreFailed);
  EXPECT_EQ(RowsOf(41), 1);
}

// A sync carries the profile and its row count. Here there are two syncs, the last one with 2
// rows, after two saves to the active profile.
TEST_F(KeyAssignmentsTest, ChangesOfTheActiveProfileReachTheFilterTable) {
  ProfileRecord other;
  other.name = L"Other";
  const int second = store_.AddProfile(other);
  ASSERT_TRUE(keys_.Save(profile_, 41, PickerFunction(4, texts_)).Done());
  ASSERT_TRUE(keys_.Save(profile_, 42, PickerFunction(5, texts_)).Done());
  ASSERT_EQ(observer_.syncs.size(), 2u);
  EXPECT_EQ(observer_.syncs.back().profile, profile_);
  EXPECT_EQ(observer_.syncs.back().rows, 2u);

  // Another profile's keys are not in effect.
  ASSERT_TRUE(keys_.Save(second, 41, PickerFunction(4, texts_)).Done());
  // Saving to the inactive profile sends no sync.
  EXPECT_EQ(observer_.syncs.size(), 2u);

  // ResetProfile empties only profile_; the other profile keeps its one row. It sends a third sync
  // with 0 rows and passes no key map to the observer.
  ASSERT_TRUE(keys_.ResetProfile(profile_).Done());
  EXPECT_TRUE(keys_.Load(profile_).empty());
  EXPECT_EQ(keys_.Load(second).size(), 1u);
  ASSERT_EQ(observer_.syncs.size(), 3u);
  EXPECT_EQ(observer_.syncs.back().rows, 0u);
  EXPECT_TRUE(observer_.key_maps.empty());
}

// Marks read the macro's current name from the store. The renamed macro shows Renamed, not the old
// text saved with the row.
TEST_F(KeyAssignmentsTest, MarksNameTheProfilesKeysWithTheirMacros) {
  const int macro = store_.AddMacro(L"Combo");
  ASSERT_TRUE(keys_.Save(profile_, 41, MacroFunction(macro, L"old")).Done());
  ASSERT_TRUE(keys_.Save(profile_, 42, ShortcutFunction(2, texts_)).Done());
  ASSERT_TRUE(store_.RenameMacro(macro, L"Renamed"));
  std::map<int, std::wstring> tips;
  for (const KeyMark& mark : keys_.Marks(profile_, texts_))
    tips[mark.key_code] = mark.caption + L": " + mark.text;
  EXPECT_EQ(tips, (std::map<int, std::wstring>{{41, L"Macro: Renamed"},
                                               {42, L"Shortcut: Copy (Ctrl+C)"}}));
}

}  // namespace

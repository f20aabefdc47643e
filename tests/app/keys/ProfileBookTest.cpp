/*
 * Checks ProfileBook, which loads a DataStore's profiles into a list of rows with one current
 * profile. The book adds, renames, deletes and selects profiles, answers each change with a
 * ChangeResult and passes the current profile to the observer's filter-table and key-map hooks.
 * Each test runs on a fresh database from KeysFixture and checks three things: the book's rows,
 * the store's own state and, through RawSqlite, the raw tables. Tests that use the book call Load
 * first, and Load finds whatever AddStored wrote before it.
 */
#include "app/keys/ProfileBook.h"

#include <gtest/gtest.h>

#include "app/keys/AssignmentFunctions.h"
#include "app/keys/KeyAssignments.h"
#include "app/shell/CurrentLanguage.h"
#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

using Status = ChangeResult::Status;

// book_ is declared last, so it is built after the fixture's store and observer. The store is
// opened only in SetUp, after construction, so each test body loads the book itself.
class ProfileBookTest : public KeysFixture {
 protected:
  std::vector<std::wstring> Shown() const {
    std::vector<std::wstring> names;
    for (const ProfileRow& row : book_.Rows())
      names.push_back(row.shown);
    return names;
  }
  // Writes straight to the store, past the book, so the book sees the profile only at its next
  // Load. A positive id means the row was added, as the cap test asserts.
  int AddStored(const std::wstring& name) {
    ProfileRecord record;
    record.name = name;
    return store_.AddProfile(record);
  }
  // Returns the count as text, so callers compare against strings such as "2". Table and profile
  // are spliced into the SQL, so only names the tests choose go here.
  std::string Count(const std::string& table, int profile) {
    return RawSqlite(File()).Text("SELECT count(*) FROM " + table +
                                  " WHERE profile = " + std::to_string(profile));
  }

  ProfileBook book_{store_, observer_, kLanguageEnglish};
};

TEST_F(ProfileBookTest, AnEmptyDatabaseGetsThreeProfilesTheFirstActive) {
  ASSERT_TRUE(book_.Load());
  EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Profile 1", L"Profile 2", L"Profile 3"}));
  EXPECT_EQ(book_.Current(), book_.Rows()[0].profile);
  EXPECT_TRUE(book_.Rows()[0].active);
  EXPECT_EQ(store_.GetActiveProfile(), book_.Current());
  EXPECT_EQ(RawSqlite(File()).Text("SELECT count(*) FROM t_configdata WHERE profile = 1"), "11");
  // Exactly one sync: the observer hears about the current profile, not about each of the three
  // profiles created.
  ASSERT_EQ(observer_.syncs.size(), 1u);
  EXPECT_EQ(observer_.syncs[0].profile, book_.Current());

  // A second load finds them and adds nothing.
  ProfileBook again(store_, observer_, kLanguageEnglish);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Rows().size(), 3u);
}

// With stored profiles but none marked active, Load makes the first row current and writes that
// choice to the store. A profile already active in the store is kept, as the second book shows.
TEST_F(ProfileBookTest, WithoutAnActiveProfileTheFirstRowBecomesActive) {
  AddStored(L"A");
  const int b = AddStored(L"B");
  ASSERT_TRUE(book_.Load());
  EXPECT_EQ(book_.Current(), book_.Rows()[0].profile);
  EXPECT_EQ(store_.GetActiveProfile(), book_.Current());

  // Changed in the store behind book_, so a new book is needed to see it.
  ASSERT_TRUE(store_.SetActiveProfile(b));
  ProfileBook again(store_, observer_, kLanguageEnglish);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Current(), b);
}

// Numbers 1, 2 and 4 are taken, so Add picks 3. The next Add finds 1 to 4 taken and picks 5.
TEST_F(ProfileBookTest, NewProfilesTakeTheFirstFreeNumberAndBecomeActive) {
  AddStored(L"Profile 1");
  AddStored(L"Profile 2");
  AddStored(L"Profile 4");
  ASSERT_TRUE(book_.Load());
  const ChangeResult added = book_.Add();
  ASSERT_TRUE(added.Done());
  // The new row is appended at the end, not placed between Profile 2 and Profile 4 by number.
  EXPECT_EQ(book_.Rows().back().name, L"Profile 3");
  EXPECT_EQ(book_.Current(), added.id);
  EXPECT_EQ(store_.GetActiveProfile(), added.id);
  EXPECT_EQ(observer_.syncs.back().profile, added.id);

  EXPECT_TRUE(book_.Add().Done());
  EXPECT_EQ(book_.Rows().back().name, L"Profile 5");
}

// Matching is on exact whole names. "Profile 10" does not take number 1, and "profile 1" differs
// in case, so 1 is still free. "Profile 1 " with a trailing space is a name of its own, so in the
// last case only 1 is taken and 2 comes next.
TEST_F(ProfileBookTest, FirstFreeNameComparesWholeNames) {
  const struct {
    std::vector<std::wstring> taken;
    const wchar_t* name;
  } cases[] = {
      {{}, L"Profile 1"},
      {{L"Profile 1", L"Profile 2", L"Profile 4"}, L"Profile 3"},
      {{L"Profile 10", L"profile 1"}, L"Profile 1"},
      {{L"Profile 1", L"Profile 1 "}, L"Profile 2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstFreeProfileName(L"Profile", c.taken), c.name);

  // With every number from 1 to 1000 taken, the search stops at 1000 and returns that name even
  // though it is in use.
  std::vector<std::wstring> all;
  for (int n = 1; n <= 1000; ++n)
    all.push_back(L"Profile " + std::to_wstring(n));
  EXPECT_EQ(FirstFreeProfileName(L"Profile", all), L"Profile 1000");
}

TEST_F(ProfileBookTest, ChineseShowsTheDefaultNamesInChinese) {
  AddStored(L"Profile 7");
  ProfileBook chinese(store_, observer_, kLanguageChinese);
  ASSERT_TRUE(chinese.Load());
  EXPECT_EQ(chinese.Rows()[0].shown, L"配置方案 7");
  // Only the shown field is translated; both name and the stored value keep the English default.
  EXPECT_EQ(chinese.Rows()[0].name, L"Profile 7");
  std::wstring stored;
  ASSERT_TRUE(store_.GetProfileName(chinese.Rows()[0].profile, stored));
  EXPECT_EQ(stored, L"Profile 7");

  // A new profile is named in the interface's language, after the shown names.
  ASSERT_TRUE(chinese.Add().Done());
  // Unlike a loaded default name, the new profile's stored name is in the interface language.
  EXPECT_EQ(chinese.Rows().back().name, L"配置方案 1");
}

// Filling the store to kMaxProfiles through the store keeps Load from creating defaults. Both
// forms of Add are then refused with the same status and text ids, and neither the row count nor
// the current profile moves.
TEST_F(ProfileBookTest, AtTwoHundredProfilesAddingIsRefused) {
  for (int n = 0; n < kMaxProfiles; ++n)
    ASSERT_GT(AddStored(L"P" + std::to_wstring(n)), 0);
  ASSERT_TRUE(book_.Load());
  const int current = book_.Current();
  // Both results are computed when the list is built, before the loop checks either of them.
  for (const ChangeResult& result : {book_.Add(), book_.Add(L"Extra")}) {
    EXPECT_EQ(result.status, Status::TooManyProfiles);
    EXPECT_EQ(result.MessageText(), 295);
    EXPECT_EQ(result.CaptionText(), 65);
  }
  EXPECT_EQ(book_.Rows().size(), static_cast<size_t>(kMaxProfiles));
  EXPECT_EQ(book_.Current(), current);
}

// The cases run in order against one profile, each starting from the name the previous case left.
// Blocked words match in any case and inside longer names. Ten characters pass, even as ten CJK
// wchar_t units, while eleven ASCII characters give NameTooLong.
TEST_F(ProfileBookTest, RenamingRefusesBlockedWordsInAnyCaseAndEmptyNames) {
  ASSERT_TRUE(book_.Load());
  const int profile = book_.Rows()[1].profile;
  const struct {
    const wchar_t* name;
    Status status;
  } cases[] = {
      {L"Gaming", Status::Done},
      {L"", Status::NameRefused},
      {L"SHIT", Status::NameRefused},
      {L"myFuCk1", Status::NameRefused},
      {L"去死吧", Status::NameRefused},
      {L"0123456789", Status::Done},
      {L"配置方案配置方案配置", Status::Done},
      {L"0123456789A", Status::NameTooLong},
  };
  for (const auto& c : cases) {
    std::wstring before;
    ASSERT_TRUE(store_.GetProfileName(profile, before));
    const ChangeResult result = book_.Rename(profile, c.name);
    EXPECT_EQ(result.status, c.status) << testing::PrintToString(std::wstring(c.name));
    std::wstring after;
    ASSERT_TRUE(store_.GetProfileName(profile, after));
    EXPECT_EQ(after, result.Done() ? std::wstring(c.name) : before);
    // The list always shows what is stored.
    EXPECT_EQ(book_.Rows()[1].name, after);
    if (c.status == Status::NameRefused) {
      EXPECT_EQ(result.MessageText(), 330);
      EXPECT_EQ(result.CaptionText(), 33);
    }
  }
  // Add with a name goes through the same word check, and Rename of an id that is not in the list
  // reports NoSuchProfile.
  EXPECT_EQ(book_.Add(L"Bitch").status, Status::NameRefused);
  EXPECT_EQ(book_.Rename(9999, L"Fine").status, Status::NoSuchProfile);
}

TEST_F(ProfileBookTest, TheLastProfileCannotBeDeleted) {
  AddStored(L"Only");
  ASSERT_TRUE(book_.Load());
  EXPECT_EQ(book_.Delete(book_.Current()).status, Status::LastProfile);
  EXPECT_EQ(book_.Rows().size(), 1u);
  EXPECT_TRUE(observer_.key_maps.empty());
}

// The cases apply one after another to a shrinking list. From r0..r3, deleting r3 makes r2
// current; deleting r1 from r0,r1,r2 makes r0 current; deleting r0 from r0,r2 leaves r2. That is
// why the survivor is rows[2].
TEST_F(ProfileBookTest, DeletingSelectsTheRowBeforeAndMakesItActive) {
  ASSERT_TRUE(book_.Load());
  ASSERT_TRUE(book_.Add().Done());  // Profile 4
  const std::vector<ProfileRow> rows = book_.Rows();
  const struct {
    int deleted_row;  // in the list as it stands
    int current_row;  // afterwards
  } cases[] = {
      {3, 2},  // the last row: the one before it, never past the end
      {1, 0},
      {0, 0},  // the first row: the new first row
  };
  for (const auto& c : cases) {
    const int deleted = book_.Rows()[static_cast<size_t>(c.deleted_row)].profile;
    // Each profile is made current before it is deleted, so these cases cover deleting the current
    // profile, whose replacement gets a sync and a key map.
    ASSERT_TRUE(book_.Select(deleted).Done());
    const ChangeResult result = book_.Delete(deleted);
    ASSERT_TRUE(result.Done());
    EXPECT_EQ(book_.RowOf(deleted), -1);
    const int expected = book_.Rows()[static_cast<size_t>(c.current_row)].profile;
    EXPECT_EQ(result.id, expected);
    EXPECT_EQ(book_.Current(), expected);
    EXPECT_EQ(store_.GetActiveProfile(), expected);
    EXPECT_EQ(observer_.syncs.back().profile, expected);
    EXPECT_EQ(observer_.key_maps.back(), expected);
  }
  EXPECT_EQ(book_.Rows().size(), 1u);
  EXPECT_EQ(book_.Rows()[0].profile, rows[2].profile);
}

TEST_F(ProfileBookTest, DeletingAnotherProfileLeavesTheCurrentOne) {
  ASSERT_TRUE(book_.Load());
  const int current = book_.Current();
  const size_t key_maps = observer_.key_maps.size();
  ASSERT_TRUE(book_.Delete(book_.Rows()[2].profile).Done());
  EXPECT_EQ(book_.Current(), current);
  EXPECT_EQ(store_.GetActiveProfile(), current);
  EXPECT_EQ(observer_.key_maps.size(), key_maps);
}

TEST_F(ProfileBookTest, ADeletedProfileTakesItsAssignmentsAndLightsAlong) {
  ASSERT_TRUE(book_.Load());
  const int doomed = book_.Rows()[1].profile;
  const int kept = book_.Rows()[0].profile;
  KeyAssignments keys(store_, observer_);
  const LanguageTexts texts(kLanguageEnglish);
  const int macro = store_.AddMacro(L"M");
  for (int profile : {doomed, kept}) {
    ASSERT_TRUE(keys.Save(profile, 41, MacroFunction(macro, L"M")).Done());
    ASSERT_TRUE(keys.Save(profile, 42, DisabledFunction(texts)).Done());
    LightRecord light;
    light.profile = profile;
    light.mode = 3;
    ASSERT_GT(store_.AddLight(light), 0);
    ASSERT_EQ(store_.AddKeyLights({{0, profile, 128, 41, 0xFF}}), 1);
  }

  // A failure part way leaves everything, the profile included.
  ASSERT_TRUE(RawSqlite(File()).Execute(
      "CREATE TRIGGER refuse BEFORE DELETE ON t_key_light_data BEGIN SELECT RAISE(ABORT, 'no'); "
      "END;"));
  // The trigger aborts only the key-light delete. Yet the profile, its two assignments and its
  // light row all remain, so no part of the failed deletion stays applied.
  EXPECT_EQ(book_.Delete(doomed).status, Status::StoreFailed);
  EXPECT_NE(book_.RowOf(doomed), -1);
  EXPECT_EQ(Count("t_key_macro_data", doomed), "2");
  EXPECT_EQ(Count("t_light_data", doomed), "1");
  ASSERT_TRUE(RawSqlite(File()).Execute("DROP TRIGGER refuse;"));

  ASSERT_TRUE(book_.Delete(doomed).Done());
  for (const char* table :
       {"t_profile_data", "t_key_macro_data", "t_light_data", "t_key_light_data"}) {
    EXPECT_EQ(Count(table, doomed), "0") << table;
  }
  EXPECT_EQ(Count("t_key_macro_data", kept), "2");
  EXPECT_EQ(Count("t_light_data", kept), "1");
  EXPECT_EQ(Count("t_key_light_data", kept), "1");
  MacroInfo info;
  // The macro row belongs to no profile, so it outlives the deletion.
  EXPECT_TRUE(store_.GetMacro(macro, info));
}

// Select moves the active flag between rows and in the store. An unknown id is refused and leaves
// the current profile as it was.
TEST_F(ProfileBookTest, SelectingMakesTheProfileActive) {
  ASSERT_TRUE(book_.Load());
  const int third = book_.Rows()[2].profile;
  ASSERT_TRUE(book_.Select(third).Done());
  EXPECT_EQ(book_.Current(), third);
  EXPECT_EQ(store_.GetActiveProfile(), third);
  EXPECT_TRUE(book_.Rows()[2].active);
  EXPECT_FALSE(book_.Rows()[0].active);
  EXPECT_EQ(book_.Select(9999).status, Status::NoSuchProfile);
  EXPECT_EQ(book_.Current(), third);
}

}  // namespace

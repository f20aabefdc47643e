/*
 * Exercises MacroBook over the store from KeysFixture. The tests cover numbering and naming new
 * macros and copies, carrying settings and items into copies, saving item lists all or nothing,
 * clamping settings and parsed text to MacroRules limits, refusing bad names and deleting a
 * macro's key rows. Failures are forced with an SQLite trigger that aborts inserts into
 * t_macrorecord of items described as "boom".
 */
#include "app/macros/MacroBook.h"

#include <gtest/gtest.h>

#include "app/macros/MacroRules.h"
#include "app/shell/CurrentLanguage.h"
#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

constexpr int kEnglish = 1033;

MacroItem Item(const std::wstring& desc, int type, int value, int delay) {
  MacroItem item;
  item.desc = desc;
  item.type = type;
  item.value = value;
  item.delay_time = delay;
  return item;
}

class MacroBookTest : public KeysFixture {
 protected:
  // Names in the order Rows returns them, which in these tests is the order the macros were
  // created.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const MacroRow& row : book_.Rows())
      names.push_back(row.name);
    return names;
  }
  std::vector<int> Delays(int macro_id) {
    std::vector<MacroItem> items;
    store_.GetMacroItems(macro_id, items);
    std::vector<int> delays;
    for (const MacroItem& item : items)
      delays.push_back(item.delay_time);
    return delays;
  }
  // Makes every insert of an item named "boom" fail, as a full disk would.
  void BreakItemsNamedBoom() {
    ASSERT_TRUE(RawSqlite(File()).Execute(
        "CREATE TRIGGER boom BEFORE INSERT ON t_macrorecord WHEN NEW.desc = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
  }

  MacroBook book_{store_, kEnglish};
};

TEST_F(MacroBookTest, NewMacrosTakeTheFirstFreeNumber) {
  const int first = book_.Add();
  ASSERT_NE(first, 0);
  ASSERT_NE(book_.Add(), 0);
  // Rename returns 0 on success. The rename frees "Macro 1", so the third Add takes number 1 again
  // rather than 3.
  ASSERT_EQ(book_.Rename(first, L"Mine"), 0);
  ASSERT_NE(book_.Add(), 0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Mine", L"Macro 2", L"Macro 1"}));
  MacroInfo info;
  ASSERT_TRUE(store_.GetMacro(first, info));
  // A new macro starts with one play, delay type 1 and loop type 0.
  EXPECT_EQ(info.play_times, 1);
  EXPECT_EQ(info.delay_type, 1);
  EXPECT_EQ(info.loop_type, 0);
}

TEST_F(MacroBookTest, CopiesAreNamedAfterTheirSourceAndCarryItsItems) {
  const int source = book_.Add();
  MacroInfo settings;
  settings.macro_id = source;
  settings.play_times = 7;
  settings.delay_type = 3;
  settings.delay_time = 25;
  settings.loop_type = 16;
  ASSERT_TRUE(book_.SaveSettings(settings));
  ASSERT_TRUE(book_.SaveItems(source, {Item(L"A", 2, 65, 30), Item(L"A", 3, 65, 0)}));

  // Copies take the source's name followed by " - n", with n counting 1, 2 per copy.
  const int copy1 = book_.Copy(source);
  const int copy2 = book_.Copy(source);
  ASSERT_NE(copy1, 0);
  ASSERT_NE(copy2, 0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Macro 1", L"Macro 1 - 1", L"Macro 1 - 2"}));
  MacroInfo copied;
  ASSERT_TRUE(store_.GetMacro(copy2, copied));
  EXPECT_EQ(copied.play_times, 7);
  EXPECT_EQ(copied.delay_type, 3);
  EXPECT_EQ(copied.delay_time, 25);
  EXPECT_EQ(copied.loop_type, 16);
  EXPECT_EQ(Delays(copy2), (std::vector<int>{30, 0}));
}

TEST_F(MacroBookTest, ACopyWhoseSourceCannotBeReadAddsNothing) {
  const int source = book_.Add();
  ASSERT_TRUE(book_.Delete(source));
  // The source has been deleted, so Copy returns 0 and adds no row.
  EXPECT_EQ(book_.Copy(source), 0);
  EXPECT_TRUE(book_.Rows().empty());

  // A copy whose items cannot all be stored leaves no half copy behind.
  const int other = book_.Add();
  // The item is saved before the trigger exists, so the source is complete. Only the copy's insert
  // of it is aborted, and the row count staying at 1 shows that no half-made copy remains.
  ASSERT_TRUE(book_.SaveItems(other, {Item(L"boom", 2, 65, 0)}));
  BreakItemsNamedBoom();
  EXPECT_EQ(book_.Copy(other), 0);
  EXPECT_EQ(book_.Rows().size(), 1u);
}

TEST_F(MacroBookTest, SavingItemsIsOneTransaction) {
  const int id = book_.Add();
  ASSERT_TRUE(book_.SaveItems(id, {Item(L"A", 2, 65, 5), Item(L"A", 3, 65, 6)}));
  BreakItemsNamedBoom();
  // The second item's insert is aborted, so the whole save fails and the earlier items with delays
  // 5 and 6 remain.
  EXPECT_FALSE(book_.SaveItems(id, {Item(L"B", 2, 66, 1), Item(L"boom", 3, 66, 1)}));
  EXPECT_EQ(Delays(id), (std::vector<int>{5, 6}));  // the old items stay

  std::vector<MacroItem> items;
  // The stored items are renumbered 0 and 1. A delay of 99999 is cut to kMaxDelay and -4 is raised
  // to 0.
  ASSERT_TRUE(book_.SaveItems(id, {Item(L"C", 2, 67, 99999), Item(L"C", 3, 67, -4)}));
  store_.GetMacroItems(id, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].record_index, 0);
  EXPECT_EQ(items[1].record_index, 1);
  EXPECT_EQ(items[0].delay_time, MacroRules::kMaxDelay);
  EXPECT_EQ(items[1].delay_time, 0);
}

TEST_F(MacroBookTest, SettingsAreKeptWithinTheirLimits) {
  struct Case {
    int play_times, delay_type, delay_time, loop_type;
    int stored_times, stored_type, stored_delay, stored_loop;
  };
  const int id = book_.Add();
  // Play times 0 becomes 1 and 150 becomes 99, and delay 40000 becomes 31000. With delay type 1 a
  // delay of 500 is stored as 10. An unknown delay type 9 becomes 1 and loop type 7 becomes 0,
  // while loop types 16 and 32 are kept.
  for (const Case& c : {Case{0, 3, 0, 0, 1, 3, 0, 0}, Case{150, 3, 40000, 32, 99, 3, 31000, 32},
                        Case{5, 1, 500, 16, 5, 1, 10, 16}, Case{5, 9, 500, 7, 5, 1, 10, 0}}) {
    MacroInfo settings;
    settings.macro_id = id;
    settings.play_times = c.play_times;
    settings.delay_type = c.delay_type;
    settings.delay_time = c.delay_time;
    settings.loop_type = c.loop_type;
    ASSERT_TRUE(book_.SaveSettings(settings));
    MacroInfo stored;
    ASSERT_TRUE(store_.GetMacro(id, stored));
    EXPECT_EQ(stored.play_times, c.stored_times) << c.play_times;
    EXPECT_EQ(stored.delay_type, c.stored_type) << c.delay_type;
    EXPECT_EQ(stored.delay_time, c.stored_delay) << c.delay_time;
    EXPECT_EQ(stored.loop_type, c.stored_loop) << c.loop_type;
  }
}

TEST_F(MacroBookTest, PlayTimesAndDelayFieldsAsStored) {
  struct Case {
    const wchar_t* text;
    int play_times;
    int delay;
  };
  // Empty text gives one play and the default delay of 10. Text "123" gives 99 plays but a delay
  // of 123. An overlong number ends at 99 plays and 31000.
  for (const Case& c : {Case{L"", 1, 10}, Case{L"0", 1, 0}, Case{L"7", 7, 7}, Case{L"99", 99, 99},
                        Case{L"123", 99, 123}, Case{L"99999999999999999999", 99, 31000}}) {
    EXPECT_EQ(MacroRules::PlayTimesFromText(c.text), c.play_times) << c.text;
    EXPECT_EQ(MacroRules::DelayFromText(c.text, 10), c.delay) << c.text;
  }
}

TEST_F(MacroBookTest, NamesThatAreEmptyOrHoldABlockedWordAreRefused) {
  const int id = book_.Add();
  EXPECT_EQ(book_.Rename(id, L""), kMacroNameEmpty);
  // The blocked word is refused even inside other letters, and the name stays "Macro 1".
  EXPECT_EQ(book_.Rename(id, L"xxFUCKxx"), kMacroNameBlocked);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Macro 1"}));
  EXPECT_EQ(book_.Rename(id, L"Combo"), 0);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Combo"}));
}

TEST_F(MacroBookTest, DeletingAMacroRemovesItsAssignmentsInEveryProfileAndLayer) {
  const int id = book_.Add();
  const int other = book_.Add();
  ASSERT_TRUE(book_.SaveItems(id, {Item(L"A", 2, 65, 0)}));
  // Four rows point at the macro, one for each of profiles 1 and 2 in layers 0 and 1. The row for
  // key 5 points at the other macro and must be the only one left.
  for (int profile : {1, 2})
    for (int layer : {0, 1}) {
      KeyAssignment row;
      row.profile = profile;
      row.fn_layer = layer;
      row.key_code = 4;
      row.macro_type = 3;
      row.macro_value = id;
      ASSERT_NE(store_.SaveKeyAssignment(row), 0);
    }
  KeyAssignment kept;
  kept.profile = 1;
  kept.key_code = 5;
  kept.macro_type = 3;
  kept.macro_value = other;
  ASSERT_NE(store_.SaveKeyAssignment(kept), 0);

  ASSERT_TRUE(book_.Delete(id));
  EXPECT_EQ(RawSqlite(File()).Text("SELECT count(*) FROM t_key_macro_data"), "1");
  EXPECT_EQ(RawSqlite(File()).Text("SELECT count(*) FROM t_macrorecord"), "0");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Macro 2"}));
}

}  // namespace

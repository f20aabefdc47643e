/*
 * Checks CustomKeyChoice against the store from KeysFixture. The tests cover listing shortcut and
 * macro items, saving a choice as one layer-0 row of t_key_macro_data (read back raw through
 * SQLite), refusing macros with no key steps, keeping the old row when an insert is aborted,
 * translating default macro names and labelling key codes.
 */
#include "app/macros/CustomKeyChoice.h"

#include <gtest/gtest.h>

#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

using Result = CustomKeyChoice::Result;
constexpr int kEnglish = 1033;
constexpr int kChinese = 2052;
constexpr int kProfile = 1;
constexpr int kKeyA = 4;

class CustomKeyChoiceTest : public KeysFixture {
 protected:
  // Adds a macro with one item per listed type, each with value 65. Types 2 and 3 act as key steps
  // here, while a macro holding only type 1 items has none.
  int MacroWith(const std::wstring& name, std::vector<int> item_types) {
    const int id = store_.AddMacro(name);
    std::vector<MacroItem> items;
    for (int type : item_types) {
      MacroItem item;
      item.macro_id = id;
      item.type = type;
      item.value = 65;
      items.push_back(item);
    }
    store_.AddMacroItems(items);
    return id;
  }
  // Each row comes back as "profile|fn_layer|key_code|macro_type|macro_value|macro_desc".
  std::vector<std::string> KeyRows() {
    return RawSqlite(File()).Rows(
        "SELECT profile, fn_layer, key_code, macro_type, macro_value, macro_desc "
        "FROM t_key_macro_data");
  }

  CustomKeyChoice choice_{store_, kEnglish};
};

TEST_F(CustomKeyChoiceTest, MacrosWithoutKeyActionsOrNoChoiceAtAllGive293) {
  const int empty = MacroWith(L"Macro 1", {});
  const int delays = MacroWith(L"Macro 2", {1, 1});
  for (int id : {empty, delays}) {
    const CustomKeyChoice::Item item{L"x", id};
    EXPECT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindMacro, &item), Result::NoSteps);
  }
  EXPECT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindMacro, nullptr), Result::NoSteps);
  EXPECT_TRUE(KeyRows().empty());
}

TEST_F(CustomKeyChoiceTest, AMacroReplacesAShortcutOnTheSameKeyAlwaysInLayer0) {
  const auto shortcuts = choice_.Items(CustomKeyChoice::kKindShortcut);
  ASSERT_EQ(shortcuts.size(), 15u);
  EXPECT_EQ(shortcuts[0].data, 1);
  EXPECT_EQ(shortcuts[0].text, L"Select all (Ctrl+A)");
  EXPECT_EQ(shortcuts[14].data, 15);
  // The third shortcut has data 3 and the text "Cut (Ctrl+X)". It is stored with macro_type 7 and
  // that data as its value.
  ASSERT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindShortcut, &shortcuts[2]),
            Result::Saved);
  EXPECT_EQ(KeyRows(), (std::vector<std::string>{"1|0|4|7|3|Cut (Ctrl+X)"}));

  const int id = MacroWith(L"Combo", {2, 3});
  const auto macros = choice_.Items(CustomKeyChoice::kKindMacro);
  ASSERT_EQ(macros.size(), 1u);
  ASSERT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindMacro, &macros[0]), Result::Saved);
  // The macro takes macro_type 3 and its id as its value, and it leaves a single row for the key
  // instead of adding a second one.
  EXPECT_EQ(KeyRows(), (std::vector<std::string>{"1|0|4|3|" + std::to_string(id) + "|Combo"}));
}

TEST_F(CustomKeyChoiceTest, AFailedSaveKeepsTheOldAssignment) {
  const auto shortcuts = choice_.Items(CustomKeyChoice::kKindShortcut);
  ASSERT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindShortcut, &shortcuts[0]),
            Result::Saved);
  // The trigger aborts every insert into the table, so the second Apply must report SaveFailed and
  // leave the first row as it was.
  ASSERT_TRUE(
      RawSqlite(File()).Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data "
                                "BEGIN SELECT RAISE(ABORT, 'full'); END"));
  EXPECT_EQ(choice_.Apply(kProfile, kKeyA, CustomKeyChoice::kKindShortcut, &shortcuts[1]),
            Result::SaveFailed);
  EXPECT_EQ(KeyRows(), (std::vector<std::string>{"1|0|4|7|1|Select all (Ctrl+A)"}));
}

TEST_F(CustomKeyChoiceTest, MacroNamesAreShownInTheInterfaceLanguage) {
  MacroWith(L"Macro 3", {2});
  MacroWith(L"Mine", {2});
  CustomKeyChoice chinese(store_, kChinese);
  const auto items = chinese.Items(CustomKeyChoice::kKindMacro);
  ASSERT_EQ(items.size(), 2u);
  // The default name "Macro 3" is translated for language 2052, while a name the user chose is
  // shown unchanged.
  EXPECT_EQ(items[0].text, L"宏 3");
  EXPECT_EQ(items[1].text, L"Mine");
}

TEST_F(CustomKeyChoiceTest, KeyLabels) {
  struct Case {
    int code;
    const wchar_t* label;
  };
  // Codes 89 and 98 share the labels of 30 and 39, and codes 231, 0 and 50 have no label.
  for (const Case& c :
       {Case{4, L"A"}, Case{29, L"Z"}, Case{30, L"1"}, Case{39, L"0"}, Case{89, L"1"},
        Case{98, L"0"}, Case{49, L"\\"}, Case{58, L"F1"}, Case{69, L"F12"}, Case{72, L"PASE"},
        Case{175, L"FN"}, Case{230, L"RALT"}, Case{231, L""}, Case{0, L""}, Case{50, L""}}) {
    EXPECT_EQ(CustomKeyChoice::KeyLabel(c.code), c.label) << c.code;
  }
}

}  // namespace

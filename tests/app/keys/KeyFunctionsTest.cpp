/*
 * Tests how an assignment row is turned into the picker's values, into the action the key
 * performs, and into the tip shown on the key. The picker tables are checked for size and
 * uniqueness. ActionOf is checked for each kind with valid and out-of-range values. MarkOf is
 * checked with texts and current macro names from TipSources. Finally, the *Function builders are
 * checked for the kind, value and text they store in a row for each language. Rows made by Row all
 * sit on key code 4, so every mark must report key 4.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/keys/AssignmentAction.h"
#include "app/keys/AssignmentFunctions.h"
#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"
#include "app/keys/KeyTips.h"
#include "app/shell/CurrentLanguage.h"
#include "tests/app/keys/KeysFixture.h"

namespace {

using Type = AssignmentAction::Type;

// Builds a row with only the kind, value and text set. The key code is fixed at 4, and every other
// field keeps its default.
KeyAssignment Row(int kind, int value, const std::wstring& desc = L"") {
  KeyAssignment row;
  row.key_code = 4;
  row.macro_type = kind;
  row.macro_value = value;
  row.macro_desc = desc;
  return row;
}

// There are 104 key caps and 18 media functions. The media codes are all distinct and run from
// kFirstMediaCode to kLastMediaCode, and the names are all distinct.
TEST(KeyFunctionsTest, PickerTablesHoldEveryFunctionOnce) {
  EXPECT_EQ(KeyCaps().size(), 104u);
  EXPECT_EQ(MediaFunctions().size(), 18u);
  std::set<int> media;
  std::set<std::string_view> names;
  for (const MediaFunction& function : MediaFunctions()) {
    media.insert(function.code);
    names.insert(function.name);
  }
  EXPECT_EQ(media.size(), 18u);
  EXPECT_EQ(*media.begin(), kFirstMediaCode);
  EXPECT_EQ(*media.rbegin(), kLastMediaCode);
  EXPECT_EQ(names.size(), 18u);
  // Both Enter caps and both minus caps are separate functions.
  EXPECT_STREQ(KeyCapLabel(40), L"Enter");
  EXPECT_STREQ(KeyCapLabel(88), L"Enter");
  EXPECT_STREQ(KeyCapLabel(45), L"-");
  EXPECT_STREQ(KeyCapLabel(86), L"-");
  // The Fn key has no cap label: nullptr, not an empty string.
  EXPECT_EQ(KeyCapLabel(kFnKeyCode), nullptr);
}

TEST(KeyFunctionsTest, ActionsOfEveryKind) {
  const struct {
    int kind;
    int value;
    AssignmentAction action;
  } cases[] = {
      {kKindKey, 231, {Type::KeyboardUsage, 231, {}}},
      {kKindKey, 4, {Type::KeyboardUsage, 4, {}}},
      {kKindKey, 232, {Type::ConsumerUsage, 0x183, {}}},
      {kKindKey, 233, {Type::ConsumerUsage, 0xEA, {}}},
      {kKindKey, 240, {Type::ConsumerUsage, 0x18A, {}}},
      {kKindKey, 249, {Type::ConsumerUsage, 0x194, {}}},
      // Codes that are no key or function do nothing.
      {kKindKey, 3, {}},
      {kKindKey, 250, {}},
      {kKindKey, -1, {}},
      {kKindWideKey, 600, {}},
      {kKindDisabled, 1, {}},
      {kKindMouseButton, 1, {Type::MouseButton, 1, {}}},
      {kKindMouseButton, 8, {Type::MouseButton, 8, {}}},
      {kKindMouseButton, 4, {}},
      {kKindMouseButton, 1000000, {}},
      {kKindShortcut, 1, {Type::Shortcut, 1, {224, 4}}},
      {kKindShortcut, 13, {Type::Shortcut, 13, {226, 44, 27}}},
      {kKindShortcut, 15, {Type::Shortcut, 15, {226, 61}}},
      {kKindShortcut, 0, {}},
      {kKindShortcut, 16, {}},
      {kKindShortcut, -5, {}},
      {kKindMacro, 7, {Type::Macro, 7, {}}},
      {kKindMacro, 0, {}},
      {kKindImported6, 3, {}},
      {kKindImported10, 3, {}},
  };
  // The comparison relies on AssignmentAction's operator==, which covers the type, the value and
  // the usage list.
  for (const auto& c : cases) {
    EXPECT_EQ(ActionOf(Row(c.kind, c.value)), c.action)
        << "kind " << c.kind << " value " << c.value;
  }
}

class KeyTipsTest : public KeysFixture {};

// The caption names the kind and the text names the function.
TEST_F(KeyTipsTest, TipsNameTheKindAndTheFunction) {
  const LanguageTexts texts(kLanguageEnglish);
  const std::map<int, std::wstring> macros{{5, L"Combo"}, {6, L"宏 2"}};
  const TipSources sources{texts, macros};
  const struct {
    KeyAssignment row;
    bool has_tip;
    const wchar_t* caption;
    const wchar_t* text;
  } cases[] = {
      {Row(kKindDisabled, 1, L"Disable"), true, L"Disable", L""},
      {Row(kKindKey, 41, L"Esc"), true, L"Key function", L"Esc"},
      {Row(kKindWideKey, 600, L"Wide"), true, L"Key function", L"Wide"},
      {Row(kKindMacro, 5, L"old name"), true, L"Macro", L"Combo"},
      // A default macro name of the other language takes this language's word.
      {Row(kKindMacro, 6, L""), true, L"Macro", L"Macro 2"},
      {Row(kKindMacro, 99, L"gone"), true, L"Macro", L"gone"},
      {Row(kKindMouseButton, 1), true, L"Mouse button", L"Left button"},
      {Row(kKindMouseButton, 2), true, L"Mouse button", L"Middle button"},
      {Row(kKindMouseButton, 3), true, L"Mouse button", L"Right button"},
      {Row(kKindMouseButton, 7), true, L"Mouse button", L"Forward button"},
      {Row(kKindMouseButton, 8), true, L"Mouse button", L"Back button"},
      // Numbers outside the tables, as imported files may hold, give an empty text.
      {Row(kKindMouseButton, 9, L"x"), true, L"Mouse button", L""},
      {Row(kKindMouseButton, -2147483647 - 1, L"x"), true, L"Mouse button", L""},
      {Row(kKindShortcut, 1), true, L"Shortcut", L"Select all (Ctrl+A)"},
      {Row(kKindShortcut, 15), true, L"Shortcut", L"Close window (Alt+F4)"},
      {Row(kKindShortcut, 16, L"x"), true, L"Shortcut", L""},
      {Row(kKindShortcut, 2147483647, L"x"), true, L"Shortcut", L""},
      {Row(kKindImported6, 1, L"six"), true, L"Imported function (kind 6)", L"six"},
      {Row(kKindImported10, 1, L"ten"), true, L"Imported function (kind 10)", L"ten"},
      {Row(kKindImported11, 1, L"eleven"), false, L"", L""},
      {Row(kKindFactory, 0), false, L"", L""},
  };
  for (const auto& c : cases) {
    const KeyMark mark = MarkOf(c.row, sources);
    SCOPED_TRACE(testing::Message()
                 << "kind " << c.row.macro_type << " value " << c.row.macro_value);
    EXPECT_EQ(mark.key_code, 4);
    EXPECT_EQ(mark.has_tip, c.has_tip);
    EXPECT_EQ(mark.caption, c.caption);
    EXPECT_EQ(mark.text, c.text);
  }
}

TEST_F(KeyTipsTest, FunctionsCarryThePickersValuesAndNames) {
  // With Chinese texts, disabled, media, shortcut and mouse functions store that language's text,
  // while the Esc cap stays Esc.
  const LanguageTexts texts(kLanguageChinese);
  const struct {
    KeyAssignment function;
    int kind;
    int value;
    const wchar_t* desc;
  } cases[] = {
      {DisabledFunction(texts), kKindDisabled, 1, L"禁用"},
      {PickerFunction(41, texts), kKindKey, 41, L"Esc"},
      {PickerFunction(232, texts), kKindKey, 232, L"媒体播放器"},
      {PickerFunction(kFnKeyCode, texts), kKindFactory, 0, L""},
      {KeyFunction(500, 1, 2, L"Wide"), kKindWideKey, 500, L"Wide"},
      {ShortcutFunction(1, texts), kKindShortcut, 1, L"全选 (Ctrl+A)"},
      {MouseButtonFunction(3, texts), kKindMouseButton, 3, L"鼠标右键"},
      {MacroFunction(9, L"Combo"), kKindMacro, 9, L"Combo"},
      {DefaultFunction(), kKindFactory, 0, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.function.macro_type, c.kind) << c.value;
    EXPECT_EQ(c.function.macro_value, c.value);
    EXPECT_EQ(c.function.macro_desc, c.desc) << c.value;
  }
  // KeyFunction also carries its second and third values, 1 and 2, in macro_value2 and
  // macro_value3.
  const KeyAssignment wide = KeyFunction(500, 1, 2, L"Wide");
  EXPECT_EQ(wide.macro_value2, 1);
  EXPECT_EQ(wide.macro_value3, 2);
}

}  // namespace

/*
 * Builds the unsaved KeyAssignment records for each kind of function a key can take, through
 * Function, which sets only the kind, the value and the tip text. Labels come from the language
 * texts. A number the tables do not know still gives a record of the requested kind, with an empty
 * tip text.
 */
#include "app/keys/AssignmentFunctions.h"

#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"

namespace {

constexpr int kTextDisabled = 202;

KeyAssignment Function(int kind, int value, std::wstring desc) {
  KeyAssignment record;
  record.macro_type = kind;
  record.macro_value = value;
  record.macro_desc = std::move(desc);
  return record;
}

}  // namespace

KeyAssignment DefaultFunction() {
  return {};
}

KeyAssignment DisabledFunction(const LanguageTexts& texts) {
  return Function(kKindDisabled, 1, texts.Get(kTextDisabled));
}

KeyAssignment KeyFunction(int code, int value2, int value3, const std::wstring& label) {
  // The code alone picks the kind: 499 is stored as kind 2 and 500 as kind 12.
  KeyAssignment record = Function(code < kFirstWideCode ? kKindKey : kKindWideKey, code, label);
  record.macro_value2 = value2;
  record.macro_value3 = value3;
  return record;
}

KeyAssignment PickerFunction(int code, const LanguageTexts& texts) {
  // The key cap label is tried first, then the multimedia name. A code in neither gives the record
  // DefaultFunction returns, and KeyAssignments::Save treats that record as a removal.
  if (const wchar_t* label = KeyCapLabel(code)) return KeyFunction(code, 0, 0, label);
  if (const MediaFunction* media = FindMediaFunction(code))
    return KeyFunction(code, 0, 0, texts.Get(media->text));
  return DefaultFunction();
}

KeyAssignment MacroFunction(int macro_id, const std::wstring& macro_name) {
  return Function(kKindMacro, macro_id, macro_name);
}

KeyAssignment ShortcutFunction(int number, const LanguageTexts& texts) {
  return Function(kKindShortcut, number,
                  IsShortcut(number) ? texts.Get(kFirstShortcutText + number) : std::wstring());
}

KeyAssignment MouseButtonFunction(int number, const LanguageTexts& texts) {
  const auto* button = FindMouseButton(number);
  return Function(kKindMouseButton, number, button ? texts.Get(button->text) : std::wstring());
}

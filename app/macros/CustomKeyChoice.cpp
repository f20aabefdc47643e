/*
 * Supplies what the custom key dialog offers and saves, without any window. KeyLabel turns a key
 * code into its caption. Items lists either the store's macros or the numbered shortcuts with
 * their language texts. Apply checks the chosen item and writes one KeyAssignment through the
 * store. Each Item's data carries the macro id or the shortcut number, and Apply stores it as the
 * assignment's value, with the item's text as its description.
 */
#include "app/macros/CustomKeyChoice.h"

#include "app/shell/DefaultNames.h"
#include "app/shell/LanguageText.h"

namespace {

// A key code and its fixed caption; KeyLabel scans these in order and takes the first match.
struct Label {
  int code;
  const wchar_t* text;
};

// Keys whose captions are not a letter, digit or function key number.
constexpr Label kLabels[] = {
    {40, L"ENTER"},   {41, L"ESC"},    {42, L"backspace"}, {43, L"TAB"},   {44, L"SPACE"},
    {45, L"-_"},      {46, L"+="},     {47, L"[{"},        {48, L"]}"},    {49, L"\\"},
    {51, L";:"},      {52, L"'"},      {53, L"~`"},        {54, L"<,"},    {55, L">."},
    {56, L"/?"},      {57, L"CAPS"},   {70, L"PRTSC"},     {71, L"SCRLK"}, {72, L"PASE"},
    {73, L"INS"},     {74, L"HOME"},   {75, L"PG UP"},     {76, L"DEL"},   {77, L"END"},
    {78, L"PG DN"},   {79, L"RIGHT"},  {80, L"LEFT"},      {81, L"DOWN"},  {82, L"UP"},
    {83, L"NumLock"}, {84, L"/"},      {85, L"*"},         {86, L"-"},     {87, L"+"},
    {88, L"Enter"},   {98, L"0"},      {99, L"."},         {101, L"MENU"}, {175, L"FN"},
    {224, L"CTRL"},   {225, L"SHIFT"}, {226, L"ALT"},      {227, L"WIN"},  {228, L"RCTRL"},
    {229, L"RSHIFT"}, {230, L"RALT"},
};

}  // namespace

CustomKeyChoice::CustomKeyChoice(DataStore& store, int language)
    : store_(store), language_(language) {}

std::wstring CustomKeyChoice::KeyLabel(int key_code) {
  // Letters are a contiguous range: code 4 gives "A" and code 29 gives "Z".
  if (key_code >= 4 && key_code <= 29)
    return std::wstring(1, static_cast<wchar_t>(L'A' + key_code - 4));
  // Codes 30 to 38 are the digits 1 to 9, so 33 gives "4". The digit 0 follows them at 39 and is
  // handled on its own below.
  if (key_code >= 30 && key_code <= 38) return std::to_wstring(key_code - 29);
  // Keypad digits 1 to 9 sit at 89 to 97; the keypad 0 is code 98 and comes from the table.
  if (key_code >= 89 && key_code <= 97) return std::to_wstring(key_code - 88);
  if (key_code == 39) return L"0";
  // 58 gives "F1", 62 gives "F5" and 69 gives "F12".
  if (key_code >= 58 && key_code <= 69) return L"F" + std::to_wstring(key_code - 57);
  for (const Label& label : kLabels)
    if (label.code == key_code) return label.text;
  // Codes in no range and not in the table get an empty caption.
  return {};
}

// An unknown kind gives an empty list, so the dialog has nothing selected and Apply answers
// NoSteps.
std::vector<CustomKeyChoice::Item> CustomKeyChoice::Items(int kind) const {
  std::vector<Item> items;
  if (kind == kKindMacro) {
    std::vector<MacroInfo> macros;
    store_.GetAllMacros(macros);
    for (const MacroInfo& macro : macros)
      items.push_back({LocalizedMacroName(macro.name, language_), macro.macro_id});
  } else if (kind == kKindShortcut) {
    // Shortcut 1 takes text 701 and shortcut 15 takes text 715; the item's data is the shortcut
    // number itself.
    for (int shortcut = 1; shortcut <= kShortcuts; ++shortcut)
      items.push_back({TextIn(language_, kFirstShortcutText + shortcut - 1), shortcut});
  }
  return items;
}

CustomKeyChoice::Result CustomKeyChoice::Apply(int profile, int key_code, int kind,
                                               const Item* chosen) {
  // An empty list has nothing chosen; a macro without a key action would play nothing.
  if (!chosen || (kind == kKindMacro && store_.CountMacroActions(chosen->data) <= 0))
    return Result::NoSteps;
  KeyAssignment assignment;
  assignment.profile = profile;
  // The Fn layer is never offered here: every assignment made through this class lands on layer 0.
  assignment.fn_layer = 0;
  assignment.key_code = key_code;
  assignment.macro_type = kind;
  assignment.macro_value = chosen->data;
  assignment.macro_desc = chosen->text;
  // One transaction: a failed save keeps the key's old row.
  return store_.SaveKeyAssignment(assignment) != 0 ? Result::Saved : Result::SaveFailed;
}

#pragma once

#include <string>

#include "app/keys/LanguageTexts.h"
#include "app/store/StoreRecords.h"

// The records of the functions a key can be given, before the profile, layer and key are filled
// in by KeyAssignments::Save. macro_desc holds the text the tip shows, in the language given.

// The key's own function again: saving it removes the key's row.
KeyAssignment DefaultFunction();
// No function at all.
KeyAssignment DisabledFunction(const LanguageTexts& texts);
// A key or a multimedia function of the picker, with the picker's values and label. Codes of 500
// and above are stored as the wide kind.
KeyAssignment KeyFunction(int code, int value2, int value3, const std::wstring& label);
// A picker key by code, labelled as the picker labels it (its cap, or a multimedia function's
// name). A code the picker does not offer gives a record of kind 0.
KeyAssignment PickerFunction(int code, const LanguageTexts& texts);
KeyAssignment MacroFunction(int macro_id, const std::wstring& macro_name);
// Shortcut 1 to 15.
KeyAssignment ShortcutFunction(int number, const LanguageTexts& texts);
// Button 1, 2, 3, 7 or 8.
KeyAssignment MouseButtonFunction(int number, const LanguageTexts& texts);

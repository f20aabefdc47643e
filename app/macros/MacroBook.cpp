/*
 * Keeps an in-memory copy of the store's macros in rows_ and passes every macro change through the
 * store. Each change calls Load afterwards so that Rows and RowOf match the database. Add and Copy
 * also load first, so the names they generate avoid every name currently shown. Copy and SaveItems
 * run their writes inside RunInOneTransaction, whose callback returns false to abandon the whole
 * change.
 */
#include "app/macros/MacroBook.h"

#include <algorithm>

#include "app/keys/BlockedWords.h"
#include "app/macros/MacroRules.h"
#include "app/shell/DefaultNames.h"
#include "app/shell/LanguageText.h"

namespace {

constexpr int kNameTries = 1000;

}  // namespace

// With base "Macro" and "Macro 1" and "Macro 2" taken, the result is "Macro 3"; with nothing taken
// it is "Macro 1". If all 1000 are taken, "Macro 1000" is returned anyway.
std::wstring FirstFreeMacroName(const std::wstring& base, const std::vector<std::wstring>& taken) {
  std::wstring candidate;
  for (int number = 1; number <= kNameTries; ++number) {
    candidate = base + L" " + std::to_wstring(number);
    if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) break;
  }
  return candidate;
}

MacroBook::MacroBook(DataStore& store, int language) : store_(store), language_(language) {}

void MacroBook::Load() {
  std::vector<MacroInfo> macros;
  store_.GetAllMacros(macros);
  rows_.clear();
  for (const MacroInfo& info : macros)
    rows_.push_back({info.macro_id, info.name, LocalizedMacroName(info.name, language_)});
}

// A linear search over the loaded rows; it is only as current as the last Load.
int MacroBook::RowOf(int macro_id) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].macro_id == macro_id) return static_cast<int>(i);
  return -1;
}

std::vector<std::wstring> MacroBook::ShownNames() const {
  std::vector<std::wstring> names;
  for (const MacroRow& row : rows_)
    names.push_back(row.shown);
  return names;
}

int MacroBook::Add() {
  Load();
  MacroInfo info;
  info.play_times = 1;
  info.delay_type = MacroRules::kDelayRecorded;
  // The new name is compared with the shown, localized names rather than the stored ones.
  info.name = FirstFreeMacroName(TextIn(language_, kTextMacroWord), ShownNames());
  const int id = store_.AddMacroFull(info);
  Load();
  return id;
}

int MacroBook::Copy(int source_id) {
  Load();
  int id = 0;
  // id is written inside the callback; it is returned only when the whole transaction succeeds.
  const bool copied = store_.RunInOneTransaction([&](StoreTransaction& transaction) {
    MacroInfo source;
    // A source that cannot be read is not copied: its fields would be whatever was there.
    if (!transaction.GetMacro(source_id, source)) return false;
    std::vector<MacroItem> items;
    if (transaction.GetMacroItems(source_id, items) < 0) return false;
    MacroInfo copy = source;
    // For a source named "Jump" with "Jump - 1" already shown, the copy becomes "Jump - 2".
    copy.name = FirstFreeMacroName(source.name + L" -", ShownNames());
    id = transaction.AddMacroFull(copy);
    if (id == 0) return false;
    for (MacroItem item : items) {
      item.macro_id = id;
      // Copied delays are clamped to 0 to 31000 as they are re-stored, whatever the source held.
      item.delay_time = MacroRules::ClampDelay(item.delay_time);
      if (transaction.AddMacroItem(item) == 0) return false;
    }
    return true;
  });
  Load();
  return copied ? id : 0;
}

int MacroBook::CheckName(const std::wstring& name) {
  if (name.empty()) return kMacroNameEmpty;
  if (ContainsBlockedWord(name)) return kMacroNameBlocked;
  return 0;
}

// A refused name returns before the store is touched, and the rows are not reloaded.
int MacroBook::Rename(int macro_id, const std::wstring& name) {
  const int refused = CheckName(name);
  if (refused != 0) return refused;
  const bool renamed = store_.RenameMacro(macro_id, name);
  Load();
  return renamed ? 0 : -1;
}

bool MacroBook::Delete(int macro_id) {
  const bool deleted = store_.DeleteMacro(macro_id);
  Load();
  return deleted;
}

bool MacroBook::SaveSettings(MacroInfo settings) {
  // Play times are clamped, so 0 becomes 1 and 150 becomes 99.
  settings.play_times =
      std::clamp(settings.play_times, MacroRules::kMinPlayTimes, MacroRules::kMaxPlayTimes);
  if (settings.delay_type < MacroRules::kDelayRecorded ||
      settings.delay_type > MacroRules::kDelayFixed)
    settings.delay_type = MacroRules::kDelayRecorded;
  // Only a fixed delay mode keeps its delay; every other mode resets it to 10.
  settings.delay_time = settings.delay_type == MacroRules::kDelayFixed
                            ? MacroRules::ClampDelay(settings.delay_time)
                            : MacroRules::kDefaultFixedDelay;
  // Any play mode that is neither held nor pressed-again becomes play-by-count.
  if (settings.loop_type != MacroRules::kLoopWhileHeld &&
      settings.loop_type != MacroRules::kLoopUntilPressedAgain)
    settings.loop_type = MacroRules::kLoopTimes;
  return store_.UpdateMacroSettings(settings);
}

// Positions become record_index 0 to n-1 and every item is tied to macro_id. An empty vector
// deletes all the items. rows_ is not reloaded here.
bool MacroBook::SaveItems(int macro_id, std::vector<MacroItem> items) {
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].macro_id = macro_id;
    items[i].record_index = static_cast<int>(i);
    items[i].delay_time = MacroRules::ClampDelay(items[i].delay_time);
  }
  return store_.RunInOneTransaction([&](StoreTransaction& transaction) {
    if (!transaction.DeleteMacroItems(macro_id)) return false;
    for (const MacroItem& item : items)
      if (transaction.AddMacroItem(item) == 0) return false;
    return true;
  });
}

/*
 * Gathers one profile layer's key assignments together with every macro they play, and turns one
 * macro's recorded items into timed key events. ReadProfileKeys reads the rows first, then looks
 * up each distinct macro id among the kind-macro rows. MacroKeyEvents works on the items of one
 * such macro.
 */
#include "app/keys/ProfileKeys.h"

#include <algorithm>

#include "app/keys/KeyCodes.h"
#include "app/store/DataStore.h"

namespace {

// Upper bound each event's delay is clamped to.
constexpr int kLongestDelayMs = 31000;

}  // namespace

ProfileKeys ReadProfileKeys(DataStore& store, int profile, int fn_layer) {
  ProfileKeys keys;
  store.GetKeyAssignments(profile, fn_layer, keys.rows);
  for (const KeyAssignment& row : keys.rows) {
    // A macro played by several rows is read only once: a second row with the same macro_value
    // finds it already in the map.
    if (row.macro_type != kKindMacro || keys.macros.contains(row.macro_value)) continue;
    RecordedMacro macro;
    // When the macro is gone, nothing is added, so the map simply lacks that id.
    if (!store.GetMacro(row.macro_value, macro.info)) continue;
    store.GetMacroItems(row.macro_value, macro.items);
    keys.macros.emplace(row.macro_value, std::move(macro));
  }
  return keys;
}

std::vector<KeyEvent> MacroKeyEvents(const std::vector<MacroItem>& items) {
  std::vector<const MacroItem*> ordered;
  for (const MacroItem& item : items)
    ordered.push_back(&item);
  // Sorting pointers leaves the items untouched; stable_sort keeps items with equal record_index
  // in their stored order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const MacroItem* a, const MacroItem* b) {
    return a->record_index < b->record_index;
  });
  std::vector<KeyEvent> events;
  for (const MacroItem* item : ordered) {
    if (item->type != kKeyDownItem && item->type != kKeyUpItem) continue;
    // A delay of -5 becomes 0 and one of 40000 becomes 31000.
    events.push_back({static_cast<uint8_t>(HidUsageOfVirtualKey(item->value)),
                      item->type == kKeyUpItem, std::clamp(item->delay_time, 0, kLongestDelayMs)});
  }
  return events;
}

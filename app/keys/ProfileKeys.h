#pragma once

#include <map>
#include <vector>

#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyEvent.h"
#include "app/store/StoreRecords.h"

class DataStore;

// Macro item types that are key events.
constexpr int kKeyDownItem = 2;
constexpr int kKeyUpItem = 3;

struct RecordedMacro {
  MacroInfo info;
  std::vector<MacroItem> items;  // in record_index order
};

// What a profile's key memory is made from: the assignments of one profile and layer in row
// order, and every recorded macro they play, read in one go so that one write sees one state.
struct ProfileKeys {
  std::vector<KeyAssignment> rows;
  std::map<int, RecordedMacro> macros;  // by macro_id; a macro that no longer exists is missing
};

// Reads the rows of `profile` and `fn_layer` and the macros of its kind 3 rows.
ProfileKeys ReadProfileKeys(DataStore& store, int profile, int fn_layer);

// The key events of a macro's items: key-down and key-up items in record_index order, each with
// its HID usage (0 for a key the table does not know) and its delay held to 0..31000 ms. Other
// item types give no event.
std::vector<KeyEvent> MacroKeyEvents(const std::vector<MacroItem>& items);

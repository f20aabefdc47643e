/*
 * Reads a profile's layer-0 assignments from the DataStore and changes them one key at a time.
 * Save is the write path, and Clear goes through it too. Save checks the key and, for counted
 * kinds, the limit; it then stores the row and confirms the store took it. Finally it hands the
 * assignments to the observer if the profile is the active one.
 */
#include "app/keys/KeyAssignments.h"

#include <algorithm>
#include <map>

#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"

namespace {

using Status = ChangeResult::Status;

bool IsDefault(const KeyAssignment& function) {
  return function.macro_type == kKindFactory && function.macro_value == 0;
}

// Counted assignments of the profile other than the key's own, which a save replaces.
int CountedBesides(const std::vector<KeyAssignment>& rows, int key_code) {
  // The key's own row is left out of the count because a save replaces it. Example: with 64
  // counted rows, one of them on key 30, saving key 30 counts 63 and is allowed, while saving any
  // other key counts 64 and is refused.
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const KeyAssignment& row) {
    return row.key_code != key_code && CountsTowardLimit(row.macro_type);
  }));
}

}  // namespace

KeyAssignments::KeyAssignments(DataStore& store, AssignmentObserver& observer)
    : store_(store), observer_(observer) {}

std::vector<KeyAssignment> KeyAssignments::Load(int profile) {
  std::vector<KeyAssignment> rows;
  store_.GetKeyAssignments(profile, kKeyLayer, rows);
  return rows;
}

std::vector<KeyMark> KeyAssignments::Marks(int profile, const LanguageTexts& texts) {
  std::vector<MacroInfo> macros;
  store_.GetAllMacros(macros);
  std::map<int, std::wstring> macro_names;
  for (const MacroInfo& macro : macros)
    macro_names[macro.macro_id] = macro.name;
  return MarksOf(Load(profile), {texts, macro_names});
}

ChangeResult KeyAssignments::CheckKey(int key_code) const {
  if (key_code < 1) return {Status::NoKey};
  if (key_code == kFnKeyCode) return {Status::FnKey};
  return {};
}

ChangeResult KeyAssignments::CheckAssignable(int profile, int key_code) {
  const ChangeResult key = CheckKey(key_code);
  if (!key.Done()) return key;
  if (CountedBesides(Load(profile), key_code) >= kMaxCountedAssignments)
    return {Status::TooManyAssignments};
  return {};
}

ChangeResult KeyAssignments::Save(int profile, int key_code, KeyAssignment function) {
  const bool removal = IsDefault(function);
  // Removals, and kinds that do not count toward the limit such as mouse buttons, skip the limit
  // check and need only a valid key.
  if (!removal && CountsTowardLimit(function.macro_type)) {
    const ChangeResult assignable = CheckAssignable(profile, key_code);
    if (!assignable.Done()) return assignable;
  } else {
    const ChangeResult key = CheckKey(key_code);
    if (!key.Done()) return key;
  }

  // The fields that place the row come from the arguments, whatever values the passed record held.
  function.key_id = 0;
  function.profile = profile;
  function.fn_layer = kKeyLayer;
  function.key_code = key_code;
  const int key_id = store_.SaveKeyAssignment(function);
  if (removal) {
    // A removal returns 0 either way: whether the row is gone tells.
    KeyAssignment left;
    if (store_.GetKeyAssignment(profile, kKeyLayer, key_code, left)) return {Status::StoreFailed};
  } else if (key_id == 0) {
    return {Status::StoreFailed};
  }
  ApplyIfActive(profile);
  return {Status::Done, key_id};
}

ChangeResult KeyAssignments::Clear(int profile, int key_code) {
  return Save(profile, key_code, KeyAssignment{});
}

ChangeResult KeyAssignments::ResetProfile(int profile) {
  if (!store_.DeleteProfileKeys(profile)) return {Status::StoreFailed};
  ApplyIfActive(profile);
  return {};
}

void KeyAssignments::Apply(int profile) {
  observer_.SyncFilterTable(profile, Load(profile));
}

void KeyAssignments::ApplyIfActive(int profile) {
  if (store_.GetActiveProfile() == profile) Apply(profile);
}

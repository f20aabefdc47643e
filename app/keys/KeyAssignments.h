#pragma once

#include <vector>

#include "app/keys/AssignmentObserver.h"
#include "app/keys/ChangeResult.h"
#include "app/keys/KeyTips.h"
#include "app/store/DataStore.h"

// The key assignments of the profiles, on layer 0: reading them, and changing one key at a time
// under the rules every caller shares (the key page, the key menu, keyvanectl). The Fn key keeps
// its function, and a profile holds at most 64 assignments of the kinds that count; giving a key
// its default function back is always allowed.
class KeyAssignments {
 public:
  KeyAssignments(DataStore& store, AssignmentObserver& observer);

  std::vector<KeyAssignment> Load(int profile);
  // The marks and tips of the profile's assigned keys, for the keyboard view: one read of the
  // assignments and one of the macro names.
  std::vector<KeyMark> Marks(int profile, const LanguageTexts& texts);

  // Whether `key_code` may be given a function that counts toward the limit: what the key menu
  // asks before it opens the macro or shortcut dialog.
  ChangeResult CheckAssignable(int profile, int key_code);

  // Gives the key the function (see AssignmentFunctions.h); DefaultFunction() removes its row.
  // The old assignment is replaced in one transaction, so a failed save keeps it. On success the
  // result's id is the new key_id, or 0 when the row was removed. When the profile is the active
  // one the observer gets its assignments.
  ChangeResult Save(int profile, int key_code, KeyAssignment function);
  ChangeResult Clear(int profile, int key_code);

  // Removes every assignment of the profile.
  ChangeResult ResetProfile(int profile);

  // Hands the profile's assignments to the observer's filter table.
  void Apply(int profile);

 private:
  ChangeResult CheckKey(int key_code) const;
  void ApplyIfActive(int profile);

  DataStore& store_;
  AssignmentObserver& observer_;
};

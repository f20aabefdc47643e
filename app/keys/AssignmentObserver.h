#pragma once

#include <vector>

#include "app/store/StoreRecords.h"

// Told when the assignments that are in effect change. The virtual device and the key-map job
// hook in here; until they do, nothing happens.
class AssignmentObserver {
 public:
  virtual ~AssignmentObserver() = default;

  // The active profile's assignments of layer 0 changed (a key saved or reset, another profile
  // made active): the virtual device intercepts exactly these keys from now on.
  virtual void SyncFilterTable(int /*profile*/, const std::vector<KeyAssignment>& /*assignments*/) {
  }
  // The keyboard's own key map must be written with this profile's assignments (and the macros
  // and shortcuts they use); asked for after a profile is deleted.
  virtual void WriteKeyMap(int /*profile*/) {}
};

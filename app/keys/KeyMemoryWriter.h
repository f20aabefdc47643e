#pragma once

#include <string>
#include <vector>

#include "app/keys/KeyMemoryPlan.h"

class DataStore;
class KeyLayout;
class KeyboardCommands;

// How a write of the key memory ended.
enum class KeyMemoryOutcome {
  Written,        // every transfer was taken
  PartlyWritten,  // some transfers were not taken (message says which)
  Refused,        // the profile cannot be held by the keyboard; nothing was sent
  NoKeyboard,     // no keyboard to write to; nothing was sent
  NotSupported,   // the keyboard keeps no key assignments (device type 300 or more)
};

struct KeyMemoryResult {
  KeyMemoryOutcome outcome = KeyMemoryOutcome::Written;
  std::string message;  // why, for every outcome but Written
  // Assignments the keyboard does not hold: no position, no free slot, nothing to play.
  std::vector<LeftOutAssignment> left_out;
  // Family B: whether the keyboard's slot table could be read (if not, every slot was cleared).
  bool slot_table_read = true;
};

// Sends a plan to the keyboard of `commands`, with the pauses the keyboard needs between
// transfers. Family A uploads the macros and shortcuts (stopping at the first that is not taken,
// whose keys then keep their factory function), then the key map. Family B reads its slot table,
// frees every slot that holds a key (every slot, when the table cannot be read), then writes the
// plan's slots in order, sending every transfer whatever happened to the one before.
KeyMemoryResult WriteKeyMemory(KeyboardCommands& commands, const KeyMemoryPlan& plan);

// The key-map job: writes the assignments of `profile` and `fn_layer` (with the macros and
// shortcuts they play) into the memory of the keyboard `commands` is set to, in that keyboard's
// family. `layout` is the model's key layout. Blocks for as long as the keyboard needs (seconds
// for a full profile); call it from a worker thread.
KeyMemoryResult WriteProfileToKeyboard(KeyboardCommands& commands, DataStore& store,
                                       const KeyLayout& layout, int profile, int fn_layer = 0);

// One line for a person: the outcome, its message and the assignments left out.
std::string DescribeKeyMemoryResult(const KeyMemoryResult& result);

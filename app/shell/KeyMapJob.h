#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/keys/KeyMemoryWriter.h"
#include "app/model/KeyLayout.h"

class DataStore;
class KeyboardCommands;

// Job 6: the current profile's key assignments, with the macros and shortcuts they play, written
// into the keyboard's own memory so they work on a computer without the program.
//
// Threads: the UI thread hands over the model's layout (after its device file loads) and the
// profile to write (before it queues the job); the worker runs the write on a snapshot of both,
// so a device file reloaded meanwhile never changes the layout a write is reading.
class KeyMapJob {
 public:
  void SetLayout(const KeyLayout& layout);
  void SetProfile(int profile);

  // Worker: writes the profile into the keyboard `commands` is set to. Blocks for as long as
  // the keyboard needs.
  KeyMemoryResult Run(KeyboardCommands& commands, DataStore& store);

  // Whether a write's result is something to tell the user: the keyboard could not hold the
  // profile, or did not take every transfer.
  static bool NeedsTelling(const KeyMemoryResult& result);

 private:
  std::mutex mutex_;
  std::shared_ptr<const KeyLayout> layout_;
  int profile_ = 1;
};

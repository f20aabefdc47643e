#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "app/device/KeyboardCommands.h"
#include "app/model/KeyLayout.h"
#include "app/store/DataStore.h"

class MainWindowWorker;

// Jobs 7 and 8: the light setting of the active profile's active mode, and the per-key set.
//
// Threads: the UI thread hands over the model's layout (after its device file loads) and the
// per-key slot; the worker runs the jobs, reading the rows only when it sends, so a value stored
// while a job waits goes out with it.
class LightJobs {
 public:
  LightJobs(KeyboardCommands& commands, DataStore& store) : commands_(commands), store_(store) {}

  void SetLayout(const KeyLayout& layout);
  // The per-key slot box's selection (0 to 2), sent with the light setting.
  void SetOptionIndex(int index) { option_index_ = index; }

  // Worker, job 7: the active mode's row in the keyboard's family. A mode no longer listed for the
  // connection (or gone) falls back to the first listed one. False when nothing was taken.
  bool RunWriteLight();
  // Worker, job 8: the stored per-key set, by the loaded layout's light positions. Without a
  // layout no key has a position and nothing is sent.
  bool RunWriteKeyColours();
  // Worker: the per-key slot box chose a slot; a keyboard with the custom light mode is sent the
  // current mode with that slot. False when nothing was taken.
  bool RunSelectKeySlot();

 private:
  KeyboardCommands& commands_;
  DataStore& store_;
  std::mutex mutex_;
  std::shared_ptr<const KeyLayout> layout_;
  std::atomic<int> option_index_{0};
};

// UI thread: queues job 7 unless one is already waiting to start (a value stored now goes out
// with that one). True when it was queued.
bool QueueLightWrite(MainWindowWorker& worker);

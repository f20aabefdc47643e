#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "app/store/StoreRecords.h"
#include "app/vhid/MacroPlayer.h"
#include "platform/VirtualInput.h"

class DataStore;
class VHidev;

// Carries out the key assignments of the active profile on the computer: the filter holds the
// assigned keys of the keyboard back and reports them; a monitor thread answers each through the
// virtual device, by the assignment's kind:
//
//   key           a keyboard usage (0 to 231) follows the key; codes 232 to 249 hold their
//                 consumer usage while the key is held
//   mouse button  1 left, 3 right, 2 middle, 8 back, 7 forward follow the key; other values nothing
//   shortcut      on press, shortcut 1 to 15 is typed in 10 ms steps, then everything released
//   macro         on press the macro is queued for the player (see MacroPlayer)
//   anything else the key is held back and does nothing
//
// Every key not assigned is passed on unchanged by the filter. Threads: Start, SyncFilterTable,
// Stop and ReleaseEverything may come from any thread (they are serialised); Answer runs on the
// monitor thread.
class AssignedKeys {
 public:
  static constexpr std::chrono::milliseconds kShortcutStep{10};

  AssignedKeys(VHidev& device, DataStore& store);
  ~AssignedKeys();
  AssignedKeys(const AssignedKeys&) = delete;
  AssignedKeys& operator=(const AssignedKeys&) = delete;

  // The process's one, over VHidev::Instance() and DataStore::Instance().
  static AssignedKeys& Instance();

  // Holds back the keys of `profile` on `keyboard` and starts answering them. False when the
  // virtual device or the filter cannot be used (nothing is held back then).
  bool Start(const platform::FilterKeyboard& keyboard, int profile);
  // Hands the filter the keys of `profile` (its first 256 assignments) after releasing every key.
  // Starts the filter again when it had ended (after the panic chord). Does nothing before Start.
  bool SyncFilterTable(int profile);
  // Ends the filter (every key types as before), the monitor and the player, and releases every
  // key of the virtual device.
  void Stop();
  // The exit and panic path: the same as Stop, at once.
  void ReleaseEverything() { Stop(); }

  // Answers one held-back key event.
  void Answer(const platform::FilterKeyEvent& event);

  bool Started() const;
  bool FilterRunning() const;
  // The assignment a key code is answered with; nothing when the key is not held back.
  std::optional<KeyAssignment> AssignmentOf(int key_code) const;
  size_t HeldBackKeys() const;
  MacroPlayer& Macros() { return macros_; }

 private:
  bool SyncLocked(int profile);
  void Monitor();
  void StopMonitorLocked();
  bool StartFilterLocked();
  void PlayShortcut(int number);
  void OnPanic();

  VHidev& device_;
  DataStore& store_;
  MacroPlayer macros_;

  mutable std::mutex control_mutex_;  // Start, SyncFilterTable, Stop
  bool started_ = false;
  platform::FilterKeyboard keyboard_;
  std::thread monitor_;
  std::atomic<bool> quitting_{false};
  std::atomic<bool> filter_running_{false};

  mutable std::mutex map_mutex_;
  std::map<int, KeyAssignment> key_map_;  // held-back key code -> its assignment
};

// The one call for the pages: the assignments of `active_profile` changed, or it became the
// active profile. Re-syncs the keys held back when the program carries out assignments.
void SyncAssignedKeys(int active_profile);

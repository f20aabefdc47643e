#pragma once

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/store/StoreRecords.h"

class DataStore;
class VHidev;

// How a macro repeats (its loop_type): while its key is held, until its key is pressed again, or
// otherwise a number of times (its play_times).
enum MacroRunMode : int {
  kRunCounted = 0,
  kRunWhileHeld = 16,
  kRunUntilPressedAgain = 32,
};

// Plays the macros assigned keys start, one at a time, on a thread of its own, through the virtual
// device. A pass presses and releases the recorded keys in order, each followed by its delay (at
// least kMinimumDelay), and releases everything at its end. One more macro may wait while one
// plays; further presses meanwhile are dropped.
//
// Threads: KeyChanged, Queue and StopRun come from the key filter's thread; the passes run on the
// player's own. The held keys, the waiting macro, the run mode and the stop flag share one lock,
// whose condition also cuts a pause short when the run is stopped.
class MacroPlayer {
 public:
  static constexpr std::chrono::milliseconds kMinimumDelay{5};
  // A counted macro plays at most this many passes, whatever its stored count says.
  static constexpr int kMaxPlayTimes = 9999;

  MacroPlayer(VHidev& device, DataStore& store);
  // Stops the thread; releases every key.
  ~MacroPlayer();
  MacroPlayer(const MacroPlayer&) = delete;
  MacroPlayer& operator=(const MacroPlayer&) = delete;

  void Start();
  // Ends the current run and drops the waiting one, ends the thread and releases every key.
  void Stop();

  // A held-back key went down or up. Releasing the key that started a while-held run stops it;
  // any key going down stops an until-pressed-again run. True when this press stopped such a run.
  bool KeyChanged(int key_code, bool down);
  // Queues `macro_id`, started by `key_code`, unless a macro is waiting already; true when queued.
  bool Queue(int macro_id, int key_code);
  // Ends the current run at once and drops the waiting macro.
  void StopRun();

  // Whether a run is going on or a macro waits.
  bool Busy() const;
  // The mode of the current run; -1 when none runs.
  int RunMode() const;

 private:
  struct Job {
    int macro_id = 0;
    int key_code = 0;
  };

  void Run();
  void Play(const Job& job);
  // Plays the items once; false when there was nothing to play.
  bool PlayPass(std::vector<MacroItem> items);
  // Waits `delay`; false when the run was stopped meanwhile.
  bool Pause(std::chrono::milliseconds delay);
  bool StoppedLocked() const { return stop_ || quitting_; }

  VHidev& device_;
  DataStore& store_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::bitset<65536> held_;  // the held-back keys that are down
  std::optional<Job> waiting_;
  int run_mode_ = -1;
  int run_key_ = -1;
  bool running_ = false;
  bool stop_ = false;
  bool quitting_ = false;
  std::thread thread_;
};

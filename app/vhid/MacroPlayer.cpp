/*
 * Plays stored macros on a worker thread. Queue fills a single job slot; Run takes the job under
 * the lock, marks a run and calls Play. Play reads the macro's loop type and count, then repeats
 * PlayPass, which sends each item's press or release through the device and pauses for its delay.
 * KeyChanged, StopRun and Stop set flags under the same mutex and notify the condition, which
 * wakes both Run's wait and any Pause at once.
 */
#include "app/vhid/MacroPlayer.h"

#include <algorithm>

#include "app/keys/KeyCodes.h"
#include "app/store/DataStore.h"
#include "app/vhid/ConsumerKeys.h"
#include "app/vhid/VHidev.h"

namespace {

// A recorded item with type 2 presses its key; any other type releases it.
constexpr int kItemKeyDown = 2;

}  // namespace

MacroPlayer::MacroPlayer(VHidev& device, DataStore& store) : device_(device), store_(store) {}

MacroPlayer::~MacroPlayer() {
  Stop();
}

void MacroPlayer::Start() {
  std::lock_guard lock(mutex_);
  // A second Start while the thread exists does nothing.
  if (thread_.joinable()) return;
  quitting_ = false;
  thread_ = std::thread([this] { Run(); });
}

void MacroPlayer::Stop() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
    // The dropped job is never started, since Run checks quitting_ first.
    waiting_.reset();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool MacroPlayer::KeyChanged(int key_code, bool down) {
  // Codes outside the bitset's 65536 entries are ignored and stop nothing.
  if (key_code < 0 || key_code >= static_cast<int>(held_.size())) return false;
  bool stopped = false;
  {
    std::lock_guard lock(mutex_);
    held_[static_cast<size_t>(key_code)] = down;
    // The !stop_ check makes only the first press that stops the run return true; later presses
    // before the run ends return false.
    if (down && running_ && run_mode_ == kRunUntilPressedAgain && !stop_) {
      stop_ = true;
      stopped = true;
    }
    // Only the release of the key that started a while-held run stops it; other releases only
    // update held_.
    if (!down && running_ && run_mode_ == kRunWhileHeld && run_key_ == key_code) stop_ = true;
  }
  changed_.notify_all();
  return stopped;
}

bool MacroPlayer::Queue(int macro_id, int key_code) {
  {
    std::lock_guard lock(mutex_);
    // One slot: while a job waits, or after Stop, further macros are refused.
    if (waiting_ || quitting_) return false;
    waiting_ = Job{macro_id, key_code};
  }
  changed_.notify_all();
  return true;
}

void MacroPlayer::StopRun() {
  {
    std::lock_guard lock(mutex_);
    waiting_.reset();
    if (running_) stop_ = true;
  }
  changed_.notify_all();
}

bool MacroPlayer::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ || waiting_.has_value();
}

int MacroPlayer::RunMode() const {
  std::lock_guard lock(mutex_);
  return running_ ? run_mode_ : -1;
}

void MacroPlayer::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return waiting_.has_value() || quitting_; });
      if (quitting_) break;
      job = *waiting_;
      waiting_.reset();
      running_ = true;
      stop_ = false;
      // Counted until Play reads the macro's own loop type.
      run_mode_ = kRunCounted;
      run_key_ = job.key_code;
    }
    Play(job);
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      stop_ = false;
      run_mode_ = -1;
      run_key_ = -1;
    }
  }
  // The player stopping leaves nothing pressed.
  device_.ReleaseAll();
}

void MacroPlayer::Play(const Job& job) {
  // A device that cannot be reopened ends the run with nothing sent.
  if (!device_.Reopen()) return;
  device_.ReleaseAll();
  MacroInfo info;
  if (!store_.GetMacro(job.macro_id, info)) return;  // deleted meanwhile
  {
    std::lock_guard lock(mutex_);
    run_mode_ = info.loop_type;
  }
  // A stored count of 20000 plays 9999 passes.
  const int play_times = std::min(info.play_times, kMaxPlayTimes);
  for (int pass = 0;; ++pass) {
    {
      std::lock_guard lock(mutex_);
      if (StoppedLocked()) break;
      // A while-held macro plays its first pass even for a tap, then only while its key is down.
      if (info.loop_type == kRunWhileHeld && pass > 0 &&
          !held_[static_cast<size_t>(job.key_code) % held_.size()])
        break;
    }
    // Counted macros stop after play_times passes; a play_times of 0 or less plays none, since
    // pass 0 already breaks.
    if (info.loop_type != kRunWhileHeld && info.loop_type != kRunUntilPressedAgain &&
        pass >= play_times)
      break;
    std::vector<MacroItem> items;
    // Items are read again on each pass, so changes made to the macro during a run show on the
    // next pass.
    store_.GetMacroItems(job.macro_id, items);
    const bool played = PlayPass(std::move(items));
    // Runs after a stopped pass too, so no key stays down between passes or after the run.
    device_.ReleaseAll();
    // A macro with nothing to play (emptied or deleted meanwhile) ends its run instead of
    // looping without a pause.
    if (!played) break;
  }
}

bool MacroPlayer::PlayPass(std::vector<MacroItem> items) {
  if (items.empty()) return false;
  // stable_sort keeps items with equal record_index in the order the store gave them.
  std::stable_sort(items.begin(), items.end(), [](const MacroItem& a, const MacroItem& b) {
    return a.record_index < b.record_index;
  });
  for (const MacroItem& item : items) {
    {
      std::lock_guard lock(mutex_);
      // A stopped pass returns true so it is not taken for an empty macro; Play's next check sees
      // the stop and ends.
      if (StoppedLocked()) return true;
    }
    const int usage = HidUsageOfVirtualKey(item.value);
    const bool down = item.type == kItemKeyDown;
    // Usages that are neither consumer codes nor positive send nothing, but their delay still
    // applies.
    if (IsConsumerCode(usage))
      device_.SetConsumerUsage(ConsumerUsageOfCode(usage), down);
    else if (usage > 0)
      device_.SetKeyboardUsage(usage, down);
    const auto delay = std::chrono::milliseconds(std::max(item.delay_time, 0));
    // Negative delays count as 0 and each step waits at least 5 ms: a delay of 2 waits 5.
    if (!Pause(std::max(delay, kMinimumDelay))) return true;
  }
  return true;
}

bool MacroPlayer::Pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // wait_for with a predicate returns true when stopped, so this is false on a stop and true when
  // the delay ran out.
  return !changed_.wait_for(lock, delay, [&] { return StoppedLocked(); });
}

/*
 * Lets the UI thread hand over a layout and a profile while the worker writes them as one matching
 * pair. Both setters and Run share one mutex, and Run works on copies taken under it.
 */
#include "app/shell/KeyMapJob.h"

void KeyMapJob::SetLayout(const KeyLayout& layout) {
  // The copy is made before the lock, so Run waits only for the pointer swap, not for a whole
  // layout copy.
  auto snapshot = std::make_shared<const KeyLayout>(layout);
  std::lock_guard lock(mutex_);
  layout_ = std::move(snapshot);
}

void KeyMapJob::SetProfile(int profile) {
  std::lock_guard lock(mutex_);
  profile_ = profile;
}

KeyMemoryResult KeyMapJob::Run(KeyboardCommands& commands, DataStore& store) {
  std::shared_ptr<const KeyLayout> layout;
  int profile = 0;
  {
    std::lock_guard lock(mutex_);
    // The copied shared pointer keeps this snapshot alive even if SetLayout replaces layout_
    // during the write.
    layout = layout_;
    profile = profile_;
  }
  // Without a layout no key has a position: the write would only remap nothing.
  if (!layout) return {KeyMemoryOutcome::NotSupported, "no key layout is loaded", {}, true};
  return WriteProfileToKeyboard(commands, store, *layout, profile);
}

bool KeyMapJob::NeedsTelling(const KeyMemoryResult& result) {
  return result.outcome == KeyMemoryOutcome::Refused ||
         result.outcome == KeyMemoryOutcome::PartlyWritten;
}

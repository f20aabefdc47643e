/*
 * Turns each recorded key into a RecordStep, timed against the previous key. Start sets the delay
 * mode and clears the clock. Each Add then gives the delay for the item before it and the new
 * key's item.
 */
#include "app/macros/MacroRecorder.h"

#include "app/macros/MacroRules.h"

void MacroRecorder::Start(int delay_type, int fixed_delay) {
  delay_type_ = delay_type;
  fixed_delay_ = MacroRules::ClampDelay(fixed_delay);
  last_time_.reset();
}

std::optional<RecordStep> MacroRecorder::Add(const RecordedKey& key, uint32_t time_ms) {
  // Repeats are dropped before the clock updates, so the next delay still counts from the first
  // press.
  if (key.repeat) return std::nullopt;
  // Unsigned difference: right across the tick count's wrap.
  const uint32_t elapsed = last_time_ ? time_ms - *last_time_ : 0;
  last_time_ = time_ms;
  RecordStep step;
  int delay = 0;
  if (delay_type_ == MacroRules::kDelayFixed) {
    delay = fixed_delay_;
  } else if (delay_type_ != MacroRules::kDelayNone) {
    // Keys at 1000 and 1250 ms give 250; a gap over 31000 ms is capped at 31000.
    delay = MacroRules::ClampDelay(elapsed);
  }
  // A zero delay, as for the first key or in none mode, leaves the previous item untouched.
  if (delay != 0) step.last_delay = delay;
  step.name = key.name;
  step.type = key.up ? MacroRules::kItemKeyUp : MacroRules::kItemKeyDown;
  step.virtual_key = static_cast<int>(key.virtual_key);
  return step;
}

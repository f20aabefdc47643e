#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/macros/RecordedKeys.h"

// What one recorded key does to the macro's list: the last item's delay may change, then an item
// is appended (delay 0).
struct RecordStep {
  std::optional<int> last_delay;
  std::wstring name;
  int type = 0;  // 2 key down, 3 key up
  int virtual_key = 0;
};

// The delays of one recording. Recorded: the time since the previous key (0 for the first), at
// most 31000 ms; none: delays stay as they are; fixed: every key sets the fixed delay on the item
// before it.
class MacroRecorder {
 public:
  void Start(int delay_type, int fixed_delay);
  void Stop() { last_time_.reset(); }

  // Nothing for a repeated key-down.
  std::optional<RecordStep> Add(const RecordedKey& key, uint32_t time_ms);

  int DelayType() const { return delay_type_; }
  int FixedDelay() const { return fixed_delay_; }

 private:
  int delay_type_ = 1;
  int fixed_delay_ = 10;
  std::optional<uint32_t> last_time_;
};

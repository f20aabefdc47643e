#pragma once

#include <string>

// The limits every path that stores a macro keeps to.
namespace MacroRules {

constexpr int kMaxDelay = 31000;  // milliseconds after one item
constexpr int kDefaultFixedDelay = 10;
constexpr int kMinPlayTimes = 1;
constexpr int kMaxPlayTimes = 99;

// Delay modes of a recording (delay_type).
constexpr int kDelayRecorded = 1;
constexpr int kDelayNone = 2;
constexpr int kDelayFixed = 3;
// Play modes (loop_type).
constexpr int kLoopTimes = 0;
constexpr int kLoopWhileHeld = 16;
constexpr int kLoopUntilPressedAgain = 32;
// Item types.
constexpr int kItemDelay = 1;
constexpr int kItemKeyDown = 2;
constexpr int kItemKeyUp = 3;

int ClampDelay(long long delay);
// The play-times field as stored: 1 to 99, empty or 0 giving 1.
int PlayTimesFromText(const std::wstring& text);
// A delay field's digits as milliseconds within 0 to kMaxDelay; `empty` for an empty field.
int DelayFromText(const std::wstring& text, int empty);

}  // namespace MacroRules

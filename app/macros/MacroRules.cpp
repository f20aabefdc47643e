/*
 * Clamps delays and parses the text of the macro fields into stored values within the limits of
 * MacroRules.
 */
#include "app/macros/MacroRules.h"

#include <algorithm>

namespace MacroRules {

namespace {

// The leading digits of `text`, stopping once the value passes `cap`; -1 without any digit.
long long LeadingNumber(const std::wstring& text, long long cap) {
  long long value = -1;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    // The value is held at cap + 1 so long digit strings cannot overflow. With cap 99, "150" goes
    // 1, 15, then 100, and PlayTimesFromText clamps that to 99.
    value = std::min(std::max(value, 0LL) * 10 + (c - L'0'), cap + 1);
  }
  return value;
}

}  // namespace

int ClampDelay(long long delay) {
  return static_cast<int>(std::clamp<long long>(delay, 0, kMaxDelay));
}

int PlayTimesFromText(const std::wstring& text) {
  const long long value = LeadingNumber(text, kMaxPlayTimes);
  return static_cast<int>(std::clamp<long long>(value, kMinPlayTimes, kMaxPlayTimes));
}

// "12ms" gives 12, while text starting with a non-digit counts as empty and gives the clamped
// `empty`.
int DelayFromText(const std::wstring& text, int empty) {
  const long long value = LeadingNumber(text, kMaxDelay);
  return value < 0 ? ClampDelay(empty) : ClampDelay(value);
}

}  // namespace MacroRules

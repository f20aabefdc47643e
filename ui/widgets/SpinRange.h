#pragma once

#include <algorithm>

#include "ui/core/Geometry.h"

namespace LumoUI {

// The number of a spin button: kept within min..max and stepped by a positive step. Arithmetic
// is done wide, so stepping past the ends of int clamps instead of overflowing.
class SpinRange {
 public:
  // A maximum below the minimum is taken as the minimum; the value is brought into the range.
  void SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    value_ = Clamp(value_);
  }
  void SetStep(int step) { step_ = step > 0 ? step : 1; }
  int Clamp(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, min_, max_));
  }
  // Takes the value, clamped; true when that changed it.
  bool Set(long long value) {
    const int clamped = Clamp(value);
    if (clamped == value_) return false;
    value_ = clamped;
    return true;
  }
  // The value `steps` steps away, clamped.
  int Stepped(int steps) const {
    return Clamp(static_cast<long long>(value_) + static_cast<long long>(steps) * step_);
  }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }

 private:
  int min_ = 0;
  int max_ = 100;
  int step_ = 1;
  int value_ = 0;
};

// The arrows at the right of a spin button of `rect`, `width` wide: up in the top half, down in
// the bottom half.
inline CRect SpinUpArrowRect(CRect rect, int width) {
  return {rect.right - width, rect.top, rect.right, rect.top + rect.Height() / 2};
}
inline CRect SpinDownArrowRect(CRect rect, int width) {
  return {rect.right - width, rect.top + rect.Height() / 2, rect.right, rect.bottom};
}

}  // namespace LumoUI

/*
 * Measures prefixes of the shown text with a painter on a one-pixel scratch image. The full width
 * is measured once in the constructor, and X, IndexAt and ScrollFor all work from prefix widths.
 */
#include "ui/core/TextLineLayout.h"

#include <algorithm>
#include <cstdlib>

namespace LumoUI {

TextLineLayout::TextLineLayout(const std::wstring& shown, const platform::Font& font, int room,
                               platform::TextAlign align, int scroll)
    : shown_(shown), font_(font), room_(room), align_(align), scroll_(scroll) {
  full_ = Width(static_cast<int>(shown_.size()));
}

int TextLineLayout::Width(int count) {
  if (count <= 0) return 0;
  return painter_.MeasureText(shown_.substr(0, count), font_).width;
}

int TextLineLayout::X(int index) {
  int origin = -scroll_;
  if (full_ <= room_) {
    // Alignment applies only while the text fits: with room 100 and text 60 wide, Center puts the
    // text at 20 and Far at 40.
    if (align_ == platform::TextAlign::Center) origin = (room_ - full_) / 2;
    if (align_ == platform::TextAlign::Far) origin = room_ - full_;
  }
  return origin + Width(index);
}

int TextLineLayout::IndexAt(int x) {
  const int count = static_cast<int>(shown_.size());
  int best = 0;
  int best_distance = std::abs(X(0) - x);
  for (int index = 1; index <= count; ++index) {
    const int distance = std::abs(X(index) - x);
    if (distance < best_distance) best = index, best_distance = distance;
  }
  return best;
}

int TextLineLayout::ScrollFor(int index) {
  if (room_ <= 0 || full_ <= room_) return 0;
  const int caret = Width(index);
  int scroll = scroll_;
  if (caret - scroll < 0) scroll = caret;
  // The caret is kept within the pixels from scroll to scroll+room-1. With room 100, text 300 wide
  // and the caret at 250 with scroll 0, the scroll becomes 151. That is within the clamp of 201,
  // which leaves one column past the last character for the caret.
  if (caret - scroll > room_ - 1) scroll = caret - room_ + 1;
  return std::clamp(scroll, 0, full_ - room_ + 1);
}

}  // namespace LumoUI

/*
 * A horizontal slider over min_..max_ with an optional separate thumb image. Presses and drags map
 * x to a value through ValueAt and notify on each change. The release and wheel notches send a
 * click notification. Programmatic setters only clamp and repaint. Painting fills the track up to
 * the value's x and centres the thumb there.
 */
#include "ui/widgets/MSlider.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {

MSlider::MSlider(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
  SetImageCount(2);
}

int MSlider::SetProgress(int value) {
  // Any negative value is refused and the current value returned, even when min_ is below zero.
  if (value < 0) return value_;
  // The upper bound is at least min_, so the clamp stays valid when max_ < min_.
  value = std::clamp(value, min_, std::max(min_, max_));
  if (value != value_) {
    value_ = value;
    UpdateControl(0, 0);
  }
  return value_;
}

void MSlider::SetMinProgress(int min) {
  min_ = min;
  // Changing a bound moves the value only when it falls outside the new bound.
  if (value_ < min_) SetProgress(min_);
}

void MSlider::SetMaxProgress(int max) {
  max_ = max;
  if (value_ > max_) SetProgress(std::max(min_, max_));
}

bool MSlider::SetThumbImage(const wchar_t* name) {
  // The thumb image is loaded as a single frame.
  if (!name || !GetManager()) return false;
  auto thumb = GetManager()->AddImgResInfo(name, 1);
  if (!thumb) return false;
  thumb_ = std::move(thumb);
  UpdateControl(0, 0);
  return true;
}

int MSlider::ValueAt(int x) const {
  const CRect rect = GetRect();
  if (rect.Width() <= 0 || max_ <= min_) return min_;
  // The +1 lets the last columns reach max. For example, left 0, width 200 and range 0..100 give x
  // 100 → 50 and x 199 → 100.
  const long long offset = static_cast<long long>(x - rect.left) * (max_ - min_ + 1) / rect.Width();
  return static_cast<int>(std::clamp<long long>(min_ + offset, min_, max_));
}

void MSlider::DragTo(int x) {
  const int value = ValueAt(x);
  // A drag within the same value sends nothing.
  if (value == value_) return;
  value_ = value;
  UpdateControl(0, 0);
  SendMessageW(NOTIFY_POSITION_CHANGING, static_cast<unsigned>(value_), 0);
}

int MSlider::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
  dragging_ = true;
  DragTo(point.x);
  return 1;
}

int MSlider::OnControlMouseMove(unsigned, CPoint point) {
  if (dragging_) DragTo(point.x);
  return GetRect().PtInRect(point);
}

int MSlider::OnControlLButtonUp(unsigned, CPoint) {
  if (!dragging_) return 0;
  dragging_ = false;
  // The release reports the final value.
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(value_), 0);
  return 1;
}

int MSlider::OnControlScroll(int, unsigned down, CPoint) {
  if (!IsEnabled()) return 0;
  // Wheel down lowers the value. The notification is sent even when the value is already at a
  // bound.
  const int value = std::clamp(value_ + (down ? -1 : 1), min_, std::max(min_, max_));
  if (value != value_) {
    value_ = value;
    UpdateControl(0, 0);
  }
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(value_), 0);
  return 1;
}

void MSlider::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  // span is at least 1, so an empty range does not divide by zero.
  const int span = std::max(1, max_ - min_);
  const int filled =
      rect.left + static_cast<int>(static_cast<long long>(value_ - min_) * rect.Width() / span);
  const auto& image = GetImageInfo();
  if (image) {
    DrawImageFrame(painter, 0, rect);
    if (image->count > 1) {
      painter.Save();
      painter.ClipTo({rect.left, rect.top, filled, rect.bottom});
      DrawImageFrame(painter, 1, rect);
      painter.Restore();
    }
  } else {
    const int mid = rect.top + rect.Height() / 2;
    painter.FillRect({rect.left, mid - 2, rect.right, mid + 2}, 0xFF3A4250);
    painter.FillRect({rect.left, mid - 2, filled, mid + 2}, IsEnabled() ? 0xFF10A8FD : 0xFF808080);
  }
  if (thumb_) {
    const int w = thumb_->frame_width, h = thumb_->height;
    // The thumb is centred on the fill edge but kept inside the control.
    const int left = std::clamp(filled - w / 2, rect.left, rect.right - w);
    const int top = rect.top + (rect.Height() - h) / 2;
    painter.DrawImage(*thumb_->image, {0, 0, w, h}, {left, top, left + w, top + h});
  }
}

namespace {
const ControlRegistration kRegistration{L"MSlider", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<MSlider>};
}  // namespace

}  // namespace LumoUI

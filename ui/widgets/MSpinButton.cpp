/*
 * A number with up and down arrows that keeps its value in a SpinRange. SetRange and SetValue only
 * repaint on a change. Arrow presses and wheel notches step through StepBy, which also notifies
 * with the new value. Painting draws a background, two chevron arrows in the right-hand column and
 * the value as text to their left.
 */
#include "ui/widgets/MSpinButton.h"

#include <algorithm>
#include <string>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"

namespace LumoUI {

MSpinButton::MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled) {}

void MSpinButton::SetRange(int min, int max) {
  const int before = range_.Value();
  range_.SetRange(min, max);
  // Repaints only when the new bounds moved the value.
  if (range_.Value() != before) UpdateControl(0, 0);
}

int MSpinButton::SetValue(int value) {
  // Repaints only when Set reports a change. No notification is sent.
  if (range_.Set(value)) UpdateControl(0, 0);
  return range_.Value();
}

CRect MSpinButton::UpArrowRect() const {
  return SpinUpArrowRect(GetRect(), kArrowWidth);
}

CRect MSpinButton::DownArrowRect() const {
  return SpinDownArrowRect(GetRect(), kArrowWidth);
}

void MSpinButton::StepBy(int steps) {
  // A step that leaves the value unchanged, such as one at a bound, is neither repainted nor
  // reported.
  if (!range_.Set(range_.Stepped(steps))) return;
  UpdateControl(0, 0);
  SendMessageW(NOTIFY_SPIN_CHANGED, static_cast<unsigned>(range_.Value()), 0);
}

int MSpinButton::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  // Presses outside both arrows, including on the number, are not consumed.
  if (UpArrowRect().PtInRect(point)) {
    StepBy(1);
    return 1;
  }
  if (DownArrowRect().PtInRect(point)) {
    StepBy(-1);
    return 1;
  }
  return 0;
}

int MSpinButton::OnControlScroll(int, unsigned down, CPoint) {
  if (!IsEnabled()) return 0;
  // Wheel down steps the value down.
  StepBy(down ? -1 : 1);
  return 1;
}

void MSpinButton::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  painter.FillRect(rect.ToPlatform(), 0xFF061835);
  const uint32_t arrow = IsEnabled() ? 0xFF10A8FD : 0xFF808080;
  for (const bool up : {true, false}) {
    const CRect box = up ? UpArrowRect() : DownArrowRect();
    const double cx = box.left + box.Width() / 2.0, cy = box.top + box.Height() / 2.0;
    const double tip = up ? cy - 2 : cy + 2, base = up ? cy + 2 : cy - 2;
    painter.DrawLine(cx - 4, base, cx, tip, arrow, 1.5);
    painter.DrawLine(cx, tip, cx + 4, base, arrow, 1.5);
  }
  // The text starts 6 pixels in and stops before the arrow column.
  const CRect text(rect.left + 6, rect.top, rect.right - kArrowWidth, rect.bottom);
  painter.DrawText(std::to_wstring(range_.Value()), GetDrawFont(), text.ToPlatform(),
                   platform::TextAlign::Near, platform::TextAlign::Center,
                   IsEnabled() ? GetTextColor().argb : 0xFF808080);
}

namespace {
const ControlRegistration kRegistration{L"MSpinButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<MSpinButton>};
}  // namespace

}  // namespace LumoUI

/*
 * Draws and drives one menu row. A separator draws only a thin line and never hovers. Other rows
 * draw the hover fill, then an icon frame or a check mark, then the title. Mouse handlers track
 * hover and press, and a release inside after a press sends the click notification.
 */
#include "ui/widgets/MenuItem.h"

#include "ui/core/ControlShapes.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"

namespace LumoUI {

MenuItem::MenuItem(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                   int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
  // Four frames, in the order DrawControl picks them: normal, hover, pressed, disabled.
  SetImageCount(4);
}

void MenuItem::SetCheck(int check) {
  // An unchanged check causes no redraw.
  if (check == check_) return;
  check_ = check;
  UpdateControl(0, 0);
}

int MenuItem::PreferredWidth() const {
  // Measuring needs a painter, so a 1x1 scratch image provides one outside a paint pass.
  platform::Image scratch(1, 1);
  platform::Painter painter(scratch);
  const std::wstring title = const_cast<MenuItem*>(this)->GetTitle();
  // A title 100 pixels wide gives 36 + 100 + 12 = 148.
  return kIconColumn + painter.MeasureText(title, GetDrawFont()).width + kTextPadding;
}

void MenuItem::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  if (separator_) {
    const int y = rect.top + rect.Height() / 2;
    // The separator is one pixel high across the middle, inset 8 pixels on each side.
    painter.FillRect({rect.left + 8, y, rect.right - 8, y + 1}, 0x60FFFFFF);
    return;
  }
  if (hover_ && IsEnabled()) painter.FillRect(rect.ToPlatform(), Manager::GetSelectColor().argb);
  const uint32_t colour = IsEnabled() ? GetTextColor().argb : 0xFF808080;
  if (const auto& icon = GetImageInfo()) {
    // An icon with fewer frames than the chosen index falls back to frame 0.
    const int frame = !IsEnabled() ? 3 : pressed_ ? 2 : hover_ ? 1 : 0;
    const int top = rect.top + (rect.Height() - icon->height) / 2;
    const int left = rect.left + (kIconColumn - icon->frame_width) / 2;
    DrawImageFrame(painter, frame < icon->count ? frame : 0,
                   {left, top, left + icon->frame_width, top + icon->height});
  } else if (check_) {
    // A check mark where an icon would be.
    const double x = rect.left + kIconColumn / 2.0, y = rect.top + rect.Height() / 2.0;
    painter.DrawLine(x - 6, y, x - 2, y + 4, colour, 2);
    painter.DrawLine(x - 2, y + 4, x + 6, y - 5, colour, 2);
  }
  DrawTitle(painter, {rect.left + kIconColumn, rect.top, rect.right - kTextPadding, rect.bottom},
            Color(colour));
}

int MenuItem::OnControlMouseMove(unsigned, CPoint point) {
  const bool inside = !separator_ && GetRect().PtInRect(point);
  if (inside != hover_) {
    hover_ = inside;
    UpdateControl(0, 0);
  }
  return 0;
}

int MenuItem::OnControlLButtonDown(unsigned, CPoint point) {
  if (separator_ || !IsEnabled() || !GetRect().PtInRect(point)) return 0;
  pressed_ = true;
  UpdateControl(0, 0);
  return 1;
}

int MenuItem::OnControlLButtonUp(unsigned, CPoint point) {
  // A release counts as a click only when the press started on this item.
  const bool clicked = pressed_ && IsEnabled() && GetRect().PtInRect(point);
  pressed_ = false;
  UpdateControl(0, 0);
  // lParam carries the item's id, which MenuWnd forwards to the owner.
  if (clicked) SendMessageW(NOTIFY_CLICKED, 0, static_cast<long>(GetControlID()));
  return clicked ? 1 : 0;
}

namespace {
const ControlRegistration kRegistration{L"MenuItem", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleAlwaysEnabled<MenuItem>};
}  // namespace

}  // namespace LumoUI

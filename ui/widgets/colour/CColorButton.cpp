/*
 * Implements a colour swatch button that acts as a radio button within a group. The group is the
 * visible, enabled sibling CColorButtons with the same group value. A press checks this button,
 * clears the others and remembers which ones were checked. A release outside restores that state,
 * and a release inside sends a click. Drawing shows a bordered swatch, or an image frame or colour
 * fill with a 2-pixel frame for hover, press or disable.
 */
#include "ui/widgets/colour/CColorButton.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/Siblings.h"

namespace LumoUI {

CColorButton::CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      state_(enabled ? StateNormal : StateDisabled) {}

void CColorButton::SetColor(COLORREF colour) {
  if (colour == colour_) return;
  colour_ = colour;
  UpdateControl(0, 0);
}

int CColorButton::SetControlCheck(int check) {
  // A disabled button keeps its check and returns it unchanged.
  if (!IsEnabled()) return check_;
  check = check ? 1 : 0;
  const bool changed = check != check_;
  check_ = check;
  // The state follows the check, so a checked button looks pressed.
  state_ = check ? StatePressed : StateNormal;
  UpdateControl(0, 0);
  return changed ? 1 : 0;
}

int CColorButton::SetCheck(int check) {
  // The group is cleared whenever the check changed, including when it was cleared.
  if (SetControlCheck(check)) ResetGroupCheck();
  return check_;
}

std::vector<CColorButton*> CColorButton::GroupMembers() {
  std::vector<CColorButton*> members;
  for (CColorButton* other : SiblingsOf<CColorButton>(*this))
    if (other->IsVisible() && other->IsEnabled() && other->group_ == group_)
      members.push_back(other);
  return members;
}

void CColorButton::ResetGroupCheck() {
  for (CColorButton* other : GroupMembers()) {
    other->check_ = 0;
    other->state_ = StateNormal;
    other->UpdateControl(0, 0);
  }
}

void CColorButton::SetBorderStyle(int on) {
  border_style_ = on ? 1 : 0;
  UpdateControl(0, 0);
}

void CColorButton::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  SetState(enabled ? StateNormal : StateDisabled);
}

void CColorButton::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  UpdateControl(0, 0);
}

int CColorButton::OnControlMouseMove(unsigned, CPoint point) {
  // While pressed, mouse moves keep the pressed look until the release.
  if (!IsEnabled() || state_ == StatePressed) return 0;
  const bool inside = GetRect().PtInRect(point);
  SetState(inside ? StateHover : StateNormal);
  return inside;
}

int CColorButton::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
  // Snapshot taken before any change, so a release outside can undo the press.
  check_before_press_ = check_;
  group_checked_before_press_.clear();
  for (CColorButton* other : GroupMembers())
    if (other->check_) group_checked_before_press_.push_back(other->GetControlID());
  SetState(StatePressed);
  // Checked before ResetGroupCheck, which clears only the other members.
  check_ = 1;
  ResetGroupCheck();
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int CColorButton::OnControlLButtonUp(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  const bool was_pressed = state_ == StatePressed;
  if (GetRect().PtInRect(point)) {
    SetState(StateHover);
    // Only a press that started on this button sends the click.
    if (was_pressed) SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
  }
  SetState(StateNormal);
  if (was_pressed) {
    // The press was taken back: the group shows what it showed before it.
    check_ = check_before_press_;
    for (CColorButton* other : GroupMembers()) {
      const auto& before = group_checked_before_press_;
      if (std::find(before.begin(), before.end(), other->GetControlID()) == before.end()) continue;
      other->check_ = 1;
      other->UpdateControl(0, 0);
    }
    UpdateControl(0, 0);
  }
  return 1;
}

void CColorButton::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  // A checked button draws as pressed whatever its hover state.
  const int look = check_ ? StatePressed : state_;
  if (border_style_) {
    // Three nested fills, each smaller: a 1-pixel outer edge, a 2-pixel ring, then the swatch
    // colour.
    painter.FillRect(rect.ToPlatform(), ArgbFromColorRef(0xEBEBEB));
    painter.FillRect(rect.Deflate(1).ToPlatform(), ArgbFromColorRef(0x050505));
    painter.FillRect(rect.Deflate(3).ToPlatform(), ArgbFromColorRef(colour_));
    return;
  }
  const auto& image = GetImageInfo();
  if (image) {
    // The state picks the image frame, falling back to frame 0 when the image has fewer frames.
    DrawImageFrame(painter, look < image->count ? look : 0, rect);
  } else {
    painter.FillRect(rect.Deflate(2).ToPlatform(), ArgbFromColorRef(colour_));
  }
  uint32_t frame = 0;
  if (look == StateHover || look == StatePressed) frame = kFrameArgb;
  // The disabled frame colour overrides the hover and pressed one.
  if (look == StateDisabled || !IsEnabled()) frame = kDisabledFrameArgb;
  if (!frame) return;
  // Two pixels wide, one pixel inside the edge.
  const CRect outer = rect.Deflate(1);
  const CRect inner = rect.Deflate(3);
  // The four fills form a ring between 1 and 3 pixels in from the edge.
  painter.FillRect({outer.left, outer.top, outer.right, inner.top}, frame);
  painter.FillRect({outer.left, inner.bottom, outer.right, outer.bottom}, frame);
  painter.FillRect({outer.left, inner.top, inner.left, inner.bottom}, frame);
  painter.FillRect({inner.right, inner.top, outer.right, inner.bottom}, frame);
}

namespace {
// Registers CColorButton with the control factory through the shape that takes visible and enabled
// flags.
const ControlRegistration kRegistration{L"CColorButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<CColorButton>};
}  // namespace

}  // namespace LumoUI

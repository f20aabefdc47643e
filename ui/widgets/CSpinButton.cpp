/*
 * Keeps a SpinRange as the value and the rich edit's title as its text. SetValue clamps the value
 * and rewrites the text, and ChangeTo does the same and notifies on a real change. Arrow presses,
 * wheel notches and closing the edit all end in ChangeTo. The text area is narrowed so the arrow
 * column on the right stays free.
 */
#include "ui/widgets/CSpinButton.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"

namespace LumoUI {
namespace {

// Nine digits reach at most 999,999,999, which is below the int maximum of 2,147,483,647.
constexpr int kMaxDigits = 9;  // any number of them fits an int

}  // namespace

CSpinButton::CSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MRichEdit(parent, id, rect, L"0", visible, enabled) {
  digits_only = 1;
  limit_text = kMaxDigits;
}

void CSpinButton::SetRange(int min, int max) {
  range_.SetRange(min, max);
  // Brings the current value and its text within the new bounds.
  SetValue(range_.Value());
}

int CSpinButton::SetValue(int value) {
  range_.Set(value);
  // The text follows even when the value stays: a typed number may have left it different.
  const std::wstring text = std::to_wstring(range_.Value());
  if (text != GetTitle()) {
    SetControlTitle(text.c_str());
    UpdateControl(0, 0);
  }
  return range_.Value();
}

void CSpinButton::ChangeTo(long long value) {
  const int before = range_.Value();
  SetValue(range_.Clamp(value));
  if (range_.Value() != before)
    SendMessageW(NOTIFY_SPIN_CHANGED, static_cast<unsigned>(range_.Value()), 0);
}

CRect CSpinButton::UpArrowRect() const {
  return SpinUpArrowRect(GetRect(), kArrowWidth);
}

CRect CSpinButton::DownArrowRect() const {
  return SpinDownArrowRect(GetRect(), kArrowWidth);
}

CRect CSpinButton::GetTextRect() const {
  CRect area = MRichEdit::GetTextRect();
  // Leaves room for the arrow column plus a 2-pixel gap.
  area.right = std::min(area.right, GetRect().right - kArrowWidth - 2);
  return area;
}

void CSpinButton::CloseEdit() {
  if (!IsEditOpen()) return;
  MRichEdit::CloseEdit();
  // The typed number counts now; an empty edit keeps the value it had.
  const std::wstring text = GetTitle();
  if (text.empty()) {
    SetValue(range_.Value());
    return;
  }
  // Parsed as long long so a long entry is clamped rather than wrapped: in 0..100, 250 becomes
  // 100.
  ChangeTo(std::wcstoll(text.c_str(), nullptr, 10));
}

int CSpinButton::OnControlLButtonDown(unsigned flags, CPoint point) {
  if (!IsEnabled()) return 0;
  const bool up = UpArrowRect().PtInRect(point);
  if (!up && !DownArrowRect().PtInRect(point)) return MRichEdit::OnControlLButtonDown(flags, point);
  // Closing first commits any typed number, so the step starts from it.
  CloseEdit();
  ChangeTo(range_.Stepped(up ? 1 : -1));
  return 1;
}

int CSpinButton::OnControlLButtonDblClk(unsigned flags, CPoint point) {
  // A double click elsewhere is not passed on to the edit.
  if (!UpArrowRect().PtInRect(point) && !DownArrowRect().PtInRect(point)) return 0;
  return OnControlLButtonDown(flags, point);
}

int CSpinButton::OnControlScroll(int, unsigned down, CPoint) {
  if (!IsEnabled()) return 0;
  CloseEdit();
  // Wheel down steps by -1 and wheel up by +1.
  ChangeTo(range_.Stepped(down ? -1 : 1));
  return 1;
}

void CSpinButton::DrawControl(platform::Painter& painter, CRect clip) {
  const CRect rect = GetRect();
  if (!GetImageInfo()) {
    painter.RoundedRect(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1, 4, 4,
                        0xFF10A8FD, 1, true, 0xFF061835);
  }
  MRichEdit::DrawControl(painter, clip);
  const uint32_t arrow = IsEnabled() ? 0xFF10A8FD : 0xFF808080;
  for (const bool up : {true, false}) {
    const CRect box = up ? UpArrowRect() : DownArrowRect();
    // Each arrow is a 1.5-pixel chevron 8 wide and 4 tall, centred 2 pixels left of the box
    // centre.
    const double cx = box.left + box.Width() / 2.0 - 2, cy = box.top + box.Height() / 2.0;
    const double tip = up ? cy - 2 : cy + 2, base = up ? cy + 2 : cy - 2;
    painter.DrawLine(cx - 4, base, cx, tip, arrow, 1.5);
    painter.DrawLine(cx, tip, cx + 4, base, arrow, 1.5);
  }
}

namespace {
const ControlRegistration kRegistration{L"CSpinButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<CSpinButton>};
}  // namespace

}  // namespace LumoUI

/*
 * An edit that does its own editing while open, without a child window. OpenEdit copies the title
 * into buffer_ and takes the window focus and caret. Keys, characters and clicks then change
 * buffer_ through the shared text-edit helpers. Each change goes through Edited, which scrolls,
 * places the caret, copies the text back into the title and repaints. CloseEdit hides the caret
 * and reports the close. While closed, input and drawing fall through to MEdit.
 */
#include "ui/widgets/MRichEdit.h"

#include "platform/Backend.h"
#include "platform/Windows.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/core/TextEditKeys.h"
#include "ui/core/TextLineLayout.h"

namespace LumoUI {
namespace {

constexpr uint32_t kSelectionArgb = 0xFF3B82D0;

platform::Windows& Desktop() {
  return platform::Get<platform::Windows>();
}

}  // namespace

MRichEdit::MRichEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                     int enabled)
    : MEdit(parent, id, rect, title, visible, enabled) {}

std::wstring MRichEdit::GetEditText() {
  // While open, the live text is in buffer_. When closed, the title holds the last text Edited
  // copied back.
  return open_ ? buffer_.Text() : GetTitle();
}

std::wstring MRichEdit::ShownText() const {
  if (!password) return buffer_.Text();
  // The mask has the same length as the text, so layout indices still match buffer positions.
  return std::wstring(buffer_.Text().size(), password_char);
}

platform::TextAlign MRichEdit::Alignment() const {
  return horizontal_alignment_ == AlignCenter  ? platform::TextAlign::Center
         : horizontal_alignment_ == AlignRight ? platform::TextAlign::Far
                                               : platform::TextAlign::Near;
}

bool MRichEdit::OpenEdit() {
  PaintManager* manager = GetManager();
  // A read-only or disabled edit, or one with no manager, stays closed and reports false.
  if (read_only || !IsEnabled() || !manager) return false;
  buffer_.SetLimit(limit_text);
  buffer_.SetDigitsOnly(digits_only != 0);
  // Each opening restarts from the current title, so any earlier buffer state is dropped.
  buffer_.Reset(GetTitle());
  scroll_ = 0;
  open_ = true;
  // The typing comes to the window itself, not to the text field of another edit.
  const platform::WindowId window = manager->GetPaintWnd();
  if (window && Desktop().GetFocus() != window) Desktop().SetFocus(window);
  manager->CreateCaret(1, GetTextRect().Height());
  // Places and shows the caret for the fresh buffer without reporting a change.
  Edited(false);
  return true;
}

void MRichEdit::CloseEdit() {
  // A second close does nothing and sends no second notification.
  if (!open_) return;
  open_ = false;
  scroll_ = 0;
  PaintManager* manager = GetManager();
  // Another edit may own the caret already: it opened before this one heard of the change.
  if (manager && manager->GetCurrentCaretObject() == this) manager->ShowCaret(0);
  UpdateControl(0, 0);
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
}

void MRichEdit::Edited(bool changed) {
  const std::wstring shown = ShownText();
  const platform::Font font = GetDrawFont();
  const CRect area = GetTextRect();
  scroll_ =
      TextLineLayout(shown, font, area.Width(), Alignment(), scroll_).ScrollFor(buffer_.Caret());
  if (PaintManager* manager = GetManager()) {
    TextLineLayout layout(shown, font, area.Width(), Alignment(), scroll_);
    manager->SetCaretPos(this, area.left + layout.X(buffer_.Caret()), area.top);
    manager->ShowCaret(1);  // visible at once after every key
  }
  if (changed) {
    // The title follows every change, so GetEditText and the closed drawing see the same text.
    SetControlTitle(buffer_.Text().c_str());
    SendMessageW(NOTIFY_TEXT_CHANGED, 0, 0);
  }
  UpdateControl(0, 0);
}

int MRichEdit::OnControlLButtonDown(unsigned flags, CPoint point) {
  const CRect area = GetTextRect();
  if (!open_ || !area.PtInRect(point)) return MEdit::OnControlLButtonDown(flags, point);
  // A press in the open edit moves the caret there (Shift: selects up to there).
  const std::wstring shown = ShownText();
  const platform::Font font = GetDrawFont();
  TextLineLayout layout(shown, font, area.Width(), Alignment(), scroll_);
  // Layout positions are relative to the text area, so the press x is shifted by area.left first.
  buffer_.MoveTo(layout.IndexAt(point.x - area.left), (flags & platform::MK_SHIFT) != 0);
  Edited(false);
  return 1;
}

int MRichEdit::OnControlKeyDown(unsigned virtual_key, unsigned repeat, unsigned modifiers) {
  if (!open_) return MEdit::OnControlKeyDown(virtual_key, repeat, modifiers);
  // The manager's modifier value: 16 Shift, 17 Ctrl (with Shift or not), 18 Alt.
  const bool control = (modifiers & 1) != 0;
  // Ctrl is bit 0, and Shift counts only for exactly 16. So Ctrl+Shift (17) gives control without
  // shift.
  const bool shift = modifiers == 16;
  const TextEditOutcome outcome =
      ApplyTextEditKey(buffer_, FieldOptions(), virtual_key, shift, control);
  switch (outcome) {
    case TextEditOutcome::Enter:
      // Enter ends the editing as leaving the edit does.
      if (GetManager() && GetManager()->GetFocusControl() == this) {
        // When this edit holds the focus, the focus is cleared instead of calling CloseEdit here.
        // Otherwise it closes directly.
        GetManager()->SetFocusControl(nullptr);
      } else {
        CloseEdit();
      }
      break;
    case TextEditOutcome::Moved:
    case TextEditOutcome::Changed:
      Edited(outcome == TextEditOutcome::Changed);
      break;
    case TextEditOutcome::Ignored:
      break;
  }
  // Every key belongs to the open edit (Space types a space instead of clicking it).
  return 1;
}

int MRichEdit::OnControlChar(wchar_t character) {
  // A closed edit does not consume characters and returns 0.
  if (!open_) return 0;
  // Characters that change nothing, such as ones rejected by the limit or the digits-only rule,
  // cause no repaint.
  if (ApplyTextEditChar(buffer_, FieldOptions(), character) == TextEditOutcome::Changed) {
    Edited(true);
  }
  return 1;
}

void MRichEdit::DrawEditText(platform::Painter& painter) {
  if (!open_) {
    MEdit::DrawEditText(painter);
    return;
  }
  const std::wstring shown = ShownText();
  const platform::Font font = GetDrawFont();
  const CRect area = GetTextRect();
  TextLineLayout layout(shown, font, area.Width(), Alignment(), scroll_);
  painter.Save();
  painter.ClipTo(area.ToPlatform());
  // The selection is filled before the text so the text stays on top of it.
  if (buffer_.HasSelection()) {
    painter.FillRect({area.left + layout.X(buffer_.SelectionStart()), area.top,
                      area.left + layout.X(buffer_.SelectionEnd()), area.bottom},
                     kSelectionArgb);
  }
  // The x of index 0 already includes the scroll and the alignment. The text is then drawn
  // left-aligned in a box kMaxSide wide, so only the area clip cuts it.
  const int origin = area.left + layout.X(0);
  painter.DrawText(shown, font, {origin, area.top, origin + platform::Image::kMaxSide, area.bottom},
                   platform::TextAlign::Near, platform::TextAlign::Center, GetTextColor().argb);
  painter.Restore();
}

namespace {
const ControlRegistration kRegistration{L"MRichEdit", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<MRichEdit>};
}  // namespace

}  // namespace LumoUI

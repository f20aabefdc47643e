/*
 * Runs the popup edit window: Open creates or moves it, loads the text and takes the focus, and
 * Close hides it and returns the focus to the owner. Keys, characters and mouse drags reach the
 * TextEditBuffer through ApplyTextEditKey, ApplyTextEditChar and MoveTo. Each edit then passes
 * through Edited, which rescrolls, restarts the blink and repaints. Every conversion between
 * pixels and character positions builds a fresh TextLineLayout over ShownText, so a password field
 * is measured by its mask characters.
 */
#include "ui/core/TextField.h"

#include <algorithm>

#include "platform/Backend.h"
#include "ui/core/TextEditKeys.h"

namespace LumoUI {
namespace {

constexpr uint64_t kBlinkTimer = 1;
constexpr uint32_t kSelectionArgb = 0xFF3B82D0;

platform::Windows& Desktop() {
  return platform::Get<platform::Windows>();
}

}  // namespace

TextField::TextField(platform::WindowId owner, TextFieldListener* listener)
    : owner_(owner), listener_(listener) {}

TextField::~TextField() {
  open_ = false;
  if (window_) {
    // window_ is cleared before Destroy, so any message delivered during destruction is dropped by
    // the check at the top of OnWindowMessage.
    const platform::WindowId window = window_;
    window_ = 0;
    Desktop().Destroy(window);
  }
}

void TextField::SetOptions(const TextFieldOptions& options) {
  // The new limit and digits-only rule apply to later edits; text already in the buffer is not cut
  // here.
  options_ = options;
  buffer_.SetLimit(options.limit);
  buffer_.SetDigitsOnly(options.digits_only);
  if (window_) Desktop().Invalidate(window_, nullptr);
}

std::wstring TextField::ShownText() const {
  if (!options_.password) return buffer_.Text();
  return std::wstring(buffer_.Text().size(), options_.password_char);
}

bool TextField::Open(const platform::Rect& screen_rect, const std::wstring& text) {
  platform::Windows& windows = Desktop();
  if (!window_) {
    platform::WindowParams params;
    params.owner = owner_;
    params.class_name = kClassName;
    params.class_style = platform::CS_DBLCLKS;
    params.style = platform::WS_POPUP;
    params.ex_style = platform::WS_EX_TOOLWINDOW;
    params.rect = screen_rect;
    params.handler = this;
    window_ = windows.Create(params);
    if (!window_) return false;
  } else {
    windows.Move(window_, screen_rect);
  }
  // The text is reset and the scroll zeroed before KeepCaretVisible, which then measures the new
  // text from its left end.
  buffer_.Reset(text);
  scroll_ = 0;
  open_ = true;
  KeepCaretVisible();
  windows.Show(window_, platform::SW_SHOWNOACTIVATE);
  windows.Invalidate(window_, nullptr);
  // The window is shown without activation and then given the focus. RestartBlink comes after,
  // because it only starts the timer once the field is open and focused.
  windows.SetFocus(window_);
  RestartBlink();
  return true;
}

void TextField::Close() {
  if (!open_) return;
  // Cleared first: handing the focus to the owner below raises WM_KILLFOCUS, which then finds the
  // field closed and sends no focus-lost notice.
  open_ = false;
  selecting_ = false;
  platform::Windows& windows = Desktop();
  windows.KillTimer(window_, kBlinkTimer);
  if (windows.GetCapture() == window_) windows.ReleaseCapture();
  windows.Show(window_, platform::SW_HIDE);
  if (windows.GetFocus() == window_) windows.SetFocus(owner_);
}

platform::LParam TextField::OnWindowMessage(platform::WindowId, uint32_t message,
                                            platform::WParam wparam, platform::LParam lparam) {
  if (!window_) return 0;
  const platform::Point point = platform::PointFromParam(lparam);
  switch (message) {
    case platform::WM_PAINT:
      Paint();
      return 0;
    case platform::WM_TIMER:
      if (wparam == kBlinkTimer) {
        caret_on_ = !caret_on_;
        Desktop().Invalidate(window_, nullptr);
      }
      return 0;
    case platform::WM_KEYDOWN:
      if (open_) OnKeyDown(static_cast<uint32_t>(wparam), lparam);
      return 0;
    case platform::WM_CHAR:
      if (open_) OnChar(static_cast<wchar_t>(wparam));
      return 0;
    case platform::WM_LBUTTONDOWN:
      if (!open_) return 0;
      // The capture keeps mouse moves coming while the drag leaves the window. Shift extends the
      // selection from the current anchor instead of starting a new one.
      if (Desktop().GetFocus() != window_) Desktop().SetFocus(window_);
      Desktop().SetCapture(window_);
      selecting_ = true;
      buffer_.MoveTo(IndexAt(point.x), (wparam & platform::MK_SHIFT) != 0);
      Edited(false);
      return 0;
    case platform::WM_MOUSEMOVE:
      if (selecting_) {
        buffer_.MoveTo(IndexAt(point.x), true);
        Edited(false);
      }
      return 0;
    case platform::WM_LBUTTONUP:
      selecting_ = false;
      if (Desktop().GetCapture() == window_) Desktop().ReleaseCapture();
      return 0;
    case platform::WM_LBUTTONDBLCLK:
      buffer_.SelectAll();
      Edited(false);
      return 0;
    case platform::WM_SETFOCUS:
      RestartBlink();
      return 0;
    case platform::WM_KILLFOCUS:
      Desktop().KillTimer(window_, kBlinkTimer);
      caret_on_ = false;
      Desktop().Invalidate(window_, nullptr);
      if (open_ && listener_) listener_->OnTextFieldFocusLost();
      return 0;
    default:
      return 0;
  }
}

void TextField::OnKeyDown(uint32_t key, platform::LParam flags) {
  const TextEditOutcome outcome =
      ApplyTextEditKey(buffer_, options_, key, (flags & platform::KEY_SHIFT_HELD) != 0,
                       (flags & platform::KEY_CONTROL_HELD) != 0);
  if (outcome == TextEditOutcome::Enter) {
    if (listener_) listener_->OnTextFieldEnter();
    return;
  }
  // Moves repaint without a change notice. Enter goes only to the listener and leaves the caret
  // and blink as they were.
  if (outcome != TextEditOutcome::Ignored) Edited(outcome == TextEditOutcome::Changed);
}

void TextField::OnChar(wchar_t character) {
  if (ApplyTextEditChar(buffer_, options_, character) == TextEditOutcome::Changed) Edited(true);
}

void TextField::Edited(bool changed) {
  if (!window_) return;
  KeepCaretVisible();
  RestartBlink();
  Desktop().Invalidate(window_, nullptr);
  // Last: the listener may close the field.
  if (changed && listener_) listener_->OnTextFieldChanged();
}

TextLineLayout TextField::Layout(const std::wstring& shown) {
  const int room = Desktop().GetClientRect(window_).Width() - 2 * kMargin;
  return TextLineLayout(shown, options_.font, room, options_.align, scroll_);
}

int TextField::TextX(int index) {
  // The shown string is a local that outlives the layout, which holds only a reference to it.
  // Returning the non-copyable layout from Layout relies on guaranteed copy elision.
  const std::wstring shown = ShownText();
  return kMargin + Layout(shown).X(index);
}

int TextField::IndexAt(int x) {
  const std::wstring shown = ShownText();
  return Layout(shown).IndexAt(x - kMargin);
}

void TextField::KeepCaretVisible() {
  const std::wstring shown = ShownText();
  scroll_ = Layout(shown).ScrollFor(buffer_.Caret());
}

void TextField::RestartBlink() {
  caret_on_ = true;
  if (open_ && Desktop().GetFocus() == window_)
    Desktop().SetTimer(window_, kBlinkTimer, Desktop().CaretBlinkMs());
}

void TextField::Paint() {
  platform::Windows& windows = Desktop();
  windows.BeginPaint(window_);
  const platform::Rect client = windows.GetClientRect(window_);
  if (client.Width() <= 0 || client.Height() <= 0) return;
  // The back buffer is reallocated only when the client size changes.
  if (back_buffer_.Width() != client.Width() || back_buffer_.Height() != client.Height())
    back_buffer_ = platform::Image(client.Width(), client.Height());
  {
    platform::Painter painter(back_buffer_);
    painter.ClearRect(client, options_.back_argb);
    if (buffer_.HasSelection()) {
      // The selection band is clamped to the client width, because a scrolled selection can start
      // left of the visible area or end past it.
      const int left = std::max(TextX(buffer_.SelectionStart()), 0);
      const int right = std::min(TextX(buffer_.SelectionEnd()), client.Width());
      painter.FillRect({left, 1, right, client.Height() - 1}, kSelectionArgb);
    }
    const int origin = TextX(0);
    // The text is clipped to the inside of the margins and drawn from TextX(0) in a very wide
    // rectangle, so it starts at the layout's origin and is cut only by this clip.
    painter.ClipTo({kMargin, 0, client.Width() - kMargin, client.Height()});
    painter.DrawText(ShownText(), options_.font,
                     {origin, 0, origin + platform::Image::kMaxSide, client.Height()},
                     platform::TextAlign::Near, platform::TextAlign::Center, options_.text_argb);
    // The caret is a one-pixel column, shown only in the on phase of the blink while the field is
    // open and focused.
    if (caret_on_ && open_ && windows.GetFocus() == window_) {
      const int x = TextX(buffer_.Caret());
      painter.FillRect({x, 2, x + 1, client.Height() - 2}, options_.text_argb);
    }
  }
  windows.Present(window_, back_buffer_, client, false);
}

}  // namespace LumoUI

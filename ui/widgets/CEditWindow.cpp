/*
 * Places a reusable text field over a list row and passes its events on as callbacks. Open builds
 * the field on first use, styles it from the list's look and positions it in screen coordinates.
 * GetText and Close act on that field, and Enter and focus loss both call the end-edit callback.
 */
#include "ui/widgets/CEditWindow.h"

#include "platform/Backend.h"
#include "platform/Windows.h"
#include "ui/core/MControlFont.h"
#include "ui/core/Manager.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {

CEditWindow::CEditWindow(PaintManager* manager, std::function<void()> end_edit,
                         std::function<void()> changed)
    : manager_(manager), end_edit_(std::move(end_edit)), changed_(std::move(changed)) {}

CEditWindow::~CEditWindow() = default;

void CEditWindow::Open(const CRect& rect, const std::wstring& text, const Look& look) {
  // Does nothing when there is no paint window to host the field or when the rect is empty.
  if (!manager_ || !manager_->GetPaintWnd() || rect.IsRectEmpty()) return;
  if (!field_)
    field_ =
        std::make_unique<TextField>(manager_->GetPaintWnd(), static_cast<TextFieldListener*>(this));
  TextFieldOptions options;
  options.font.family = Manager::GetFontName();
  options.font.pixel_size = look.font_size;
  options.font.bold = (look.font_style & FontStyleBold) != 0;
  options.font.italic = (look.font_style & FontStyleItalic) != 0;
  options.text_argb = look.text.argb;
  options.back_argb = ArgbFromColorRef(look.back);
  options.limit = look.limit;
  options.digits_only = look.digits_only;
  field_->SetOptions(options);
  platform::Windows& windows = platform::Get<platform::Windows>();
  // The field is positioned on screen, so the row's client rect is shifted: (10,20,110,50) with
  // the client origin at (300,200) opens at (310,220,410,250).
  const platform::Point origin =
      windows.ClientToScreen(manager_->GetPaintWnd(), {rect.left, rect.top});
  field_->Open({origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()}, text);
}

std::wstring CEditWindow::GetText() {
  return field_ ? field_->Text() : std::wstring();
}

void CEditWindow::Close() {
  if (field_) field_->Close();
}

void CEditWindow::OnTextFieldChanged() {
  if (changed_) changed_();
}

void CEditWindow::OnTextFieldEnter() {
  if (end_edit_) end_edit_();
}

void CEditWindow::OnTextFieldFocusLost() {
  if (end_edit_) end_edit_();
}

}  // namespace LumoUI

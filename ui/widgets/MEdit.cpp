/*
 * Implements an edit control that draws its value as static text and becomes editable by opening a
 * native TextField over its text area. A press sets the editing state, opens the field and takes
 * the focus. The field reports back through the TextFieldListener callbacks, and each change is
 * copied into the title, so the title holds the value while typing. The field closes on focus
 * loss, disabling, Enter in a one-line edit, a press on the icon and loss of the field's keyboard
 * focus. An optional icon at the right edge works as its own small button with normal, hover and
 * pressed states.
 */
#include "ui/widgets/MEdit.h"

#include "platform/Backend.h"
#include "platform/Windows.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/MRender.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kFrameBorder = 6;

}  // namespace

MEdit::MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
             int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      state_(enabled ? StateNormal : StateDisabled) {
  // The edit takes part in tab navigation.
  SetTabStop(1);
}

MEdit::~MEdit() = default;

bool MEdit::SetIconImage(const wchar_t* name, int count) {
  if (!name || !GetManager()) return false;
  auto icon = GetManager()->AddImgResInfo(name, count);
  if (!icon) return false;
  icon_ = std::move(icon);
  UpdateControl(1, 0);
  return true;
}

CRect MEdit::GetIconRect() const {
  if (!icon_) return {};
  const CRect rect = GetRect();
  const int top = rect.top + (rect.Height() - icon_->height) / 2;
  // The icon sits 9 pixels inside the right edge, centred vertically.
  return {rect.right - 9 - icon_->frame_width, top, rect.right - 9, top + icon_->height};
}

CRect MEdit::GetTextRect() const {
  // A non-empty text_rect_ replaces the computed layout.
  if (!text_rect_.IsRectEmpty()) return text_rect_;
  const CRect rect = GetRect();
  CRect area;
  if (multi_line) {
    area = {rect.left + 6, rect.top + 5, rect.right - 6, rect.bottom - 5};
  } else {
    // The one-line text band is 14 pixels for font 10, 18 for font 12, and the font size
    // otherwise. Example: a 30-pixel box at font 12 gives top = rect.top + 6 and a band of 18.
    const int band = font_size == 10 ? 14 : font_size == 12 ? 18 : font_size;
    const int top = rect.top + (rect.Height() - band) / 2;
    area = {rect.left + 8, top, rect.right - 8, top + band};
  }
  // Room for the icon plus 6 pixels is taken from the right.
  if (icon_) area.right -= icon_->frame_width + 6;
  return area;
}

std::wstring MEdit::GetEditText() {
  return IsEditOpen() ? field_->Text() : GetTitle();
}

TextFieldOptions MEdit::FieldOptions() const {
  TextFieldOptions options;
  options.font = GetDrawFont();
  options.text_argb = GetTextColor().argb;
  // kSystemColours gives a white field with black text; any other value is a COLORREF background
  // converted to ARGB.
  options.back_argb =
      edit_back == kSystemColours ? kWhite : ArgbFromColorRef(static_cast<COLORREF>(edit_back));
  if (edit_back == kSystemColours) options.text_argb = 0xFF000000;
  options.align = horizontal_alignment_ == AlignCenter  ? platform::TextAlign::Center
                  : horizontal_alignment_ == AlignRight ? platform::TextAlign::Far
                                                        : platform::TextAlign::Near;
  options.limit = limit_text;
  options.digits_only = digits_only != 0;
  options.password = password != 0;
  options.password_char = password_char;
  options.read_only = read_only != 0;
  options.accept_chars = char_message != 0;
  return options;
}

bool MEdit::OpenEdit() {
  PaintManager* manager = GetManager();
  // No field opens for read-only or disabled edits, or without a paint window.
  if (read_only || !IsEnabled() || !manager || !manager->GetPaintWnd()) return false;
  // The field is created once and reused; options are applied again on every open, so property
  // changes take effect.
  if (!field_)
    field_ =
        std::make_unique<TextField>(manager->GetPaintWnd(), static_cast<TextFieldListener*>(this));
  field_->SetOptions(FieldOptions());
  const CRect area = GetTextRect();
  platform::Windows& windows = platform::Get<platform::Windows>();
  // The field is placed in screen coordinates, converted from the text area's position in the
  // paint window's client area.
  const platform::Point origin =
      windows.ClientToScreen(manager->GetPaintWnd(), {area.left, area.top});
  const platform::Rect screen{origin.x, origin.y, origin.x + area.Width(),
                              origin.y + area.Height()};
  return field_->Open(screen, GetTitle());
}

void MEdit::CloseEdit() {
  if (!IsEditOpen()) return;
  const std::wstring text = field_->Text();
  // The title is updated and repainted only when the text differs, but NOTIFY_EDIT_CLOSED is sent
  // either way.
  if (text != GetTitle()) {
    SetControlTitle(text.c_str());
    UpdateControl(0, 0);
  }
  field_->Close();
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
}

void MEdit::DiscardEdit() {
  // Closes the field without sending NOTIFY_EDIT_CLOSED.
  if (IsEditOpen()) field_->Close();
}

void MEdit::OnTextFieldChanged() {
  // Each change is copied into the title at once and announced with NOTIFY_TEXT_CHANGED.
  SetControlTitle(field_->Text().c_str());
  SendMessageW(NOTIFY_TEXT_CHANGED, 0, 0);
  UpdateControl(0, 0);
}

void MEdit::OnTextFieldEnter() {
  // Enter ends a one-line edit the way leaving the field does: the value is taken at once.
  if (multi_line) return;
  CloseEdit();
  // Only the editing look returns to normal; any other state is left as it is.
  if (state_ == StateEditing) SetState(StateNormal);
}

void MEdit::OnTextFieldFocusLost() {
  // The typing went elsewhere: the text is already copied, so the field only goes away.
  field_->Close();
  if (state_ == StateEditing) SetState(StateNormal);
  SendMessageW(NOTIFY_EDIT_CLOSED, 0, 0);
}

void MEdit::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  UpdateControl(0, 0);
}

int MEdit::SetControlFocus(int focus) {
  // Losing the focus commits the field's text and drops the editing look before the base class
  // sees the change.
  SetFocusedFlag(focus);
  if (!focus) {
    CloseEdit();
    if (IsEnabled()) SetState(StateNormal);
  }
  return MControlFont::SetControlFocus(focus);
}

void MEdit::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  // Disabling commits an open edit first; state_ is then set without a repaint.
  if (!enabled) CloseEdit();
  state_ = enabled ? StateNormal : StateDisabled;
}

int MEdit::OnControlMouseMove(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  const bool inside = GetRect().PtInRect(point);
  // While the icon is pressed (state 2), hovering does not change its state.
  if (icon_ && icon_state_ != 2) {
    const int icon_state = GetIconRect().PtInRect(point) ? 1 : 0;
    if (icon_state != icon_state_) {
      icon_state_ = icon_state;
      UpdateControl(0, 0);
    }
  }
  // The editing look is kept through mouse moves.
  if (state_ != StateEditing) SetState(inside ? StateHover : StateNormal);
  return 0;
}

int MEdit::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
  // A press on the icon commits any open edit and sends NOTIFY_INNER_PRESSED instead of opening
  // the field.
  if (icon_ && GetIconRect().PtInRect(point)) {
    icon_state_ = 2;
    CloseEdit();
    UpdateControl(0, 0);
    SendMessageW(NOTIFY_INNER_PRESSED, 0, 0);
    return 1;
  }
  // The editing look is set, the field opens, and this control becomes the focus control, so a
  // later focus loss closes the field through SetControlFocus.
  SetState(StateEditing);
  OpenEdit();
  if (GetManager()) GetManager()->SetFocusControl(this);
  SendMessageW(NOTIFY_EDIT_OPENED, 0, 0);
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  return 1;
}

int MEdit::OnControlLButtonUp(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  if (!GetRect().PtInRect(point)) {
    // A release outside keeps the editing look while the field is open.
    if (!IsEditOpen()) SetState(StateNormal);
    return 0;
  }
  if (icon_ && icon_state_ == 2) {
    // Only a release still on the icon counts. Example: press the icon, drag off, release:
    // icon_state_ becomes 0 and nothing is sent.
    icon_state_ = GetIconRect().PtInRect(point) ? 1 : 0;
    UpdateControl(0, 0);
    if (icon_state_ == 1) {
      CloseEdit();
      SendMessageW(NOTIFY_EDIT_ICON_RELEASED, 0, 0);
    }
    return 1;
  }
  // A click is reported when the press had put the edit into its editing state.
  const bool was_pressed = state_ == StateEditing;
  // While the field is open the edit keeps its editing look.
  if (!IsEditOpen()) SetState(StateHover);
  if (was_pressed) SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

int MEdit::OnControlKeyDown(unsigned virtual_key, unsigned, unsigned modifiers) {
  // Space with no modifiers acts as a press and a click, but only when the edit has the focus.
  if (virtual_key != platform::VK_SPACE || modifiers || !IsEnabled()) return 0;
  if (!IsFocused() && !IsFocusControl()) return 0;
  SendMessageW(NOTIFY_PRESSED, 0, 0);
  SendMessageW(NOTIFY_CLICKED, 0, 0);
  return 1;
}

void MEdit::DrawControl(platform::Painter& painter, CRect) {
  const auto& image = GetImageInfo();
  if (image) {
    // The frame follows the state; a strip with fewer frames than the state index shows frame 0.
    const int frame = state_ < image->count ? state_ : 0;
    MRender::DrawImageFrame(painter, *image->image, GetRect(), frame * image->frame_width, 0,
                            image->frame_width, image->height, kFrameBorder);
  }
  if (icon_) {
    const int frame = icon_state_ < icon_->count ? icon_state_ : 0;
    const CRect dest = GetIconRect();
    painter.DrawImage(
        *icon_->image,
        {frame * icon_->frame_width, 0, (frame + 1) * icon_->frame_width, icon_->height},
        dest.ToPlatform());
  }
  DrawEditText(painter);
}

void MEdit::DrawEditText(platform::Painter& painter) {
  const std::wstring text = GetTitle();
  if (text.empty()) return;
  const CRect area = GetTextRect();
  // Password edits draw one password_char for each character.
  const std::wstring shown = password ? std::wstring(text.size(), password_char) : text;
  const platform::TextAlign align =
      horizontal_alignment_ == AlignCenter  ? platform::TextAlign::Center
      : horizontal_alignment_ == AlignRight ? platform::TextAlign::Far
                                            : platform::TextAlign::Near;
  const uint32_t colour = state_ == StateDisabled ? 0xFF808080 : GetTextColor().argb;
  painter.Save();
  // The clip keeps long text off the icon and the frame border.
  painter.ClipTo(area.ToPlatform());
  painter.DrawText(shown, GetDrawFont(), area.ToPlatform(), align, platform::TextAlign::Center,
                   colour);
  painter.Restore();
}

namespace {
const ControlRegistration kRegistration{L"MEdit", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<MEdit>};
}  // namespace

}  // namespace LumoUI

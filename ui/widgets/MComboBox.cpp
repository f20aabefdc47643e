/*
 * Implements the combo box. Items live in an ItemList with its own lock, and selected_ is passed
 * as a mark, so inserts and deletes keep it on the same item or reset it to -1. A press followed
 * by a release inside opens a ComboWnd placed from the box's screen rectangle. The window reports
 * the chosen row through OnPopupChoice, which selects it and notifies the parent. state_ 0 to 3
 * (normal, hover, pressed, disabled) picks the skin frame or the built-in drawing's text colour.
 */
#include "ui/widgets/MComboBox.h"

#include "platform/Backend.h"
#include "platform/Windows.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/MRender.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/ComboWnd.h"

namespace LumoUI {
namespace {

constexpr int kFrameBorder = 6;
constexpr int kArrowRoom = 30;

}  // namespace

MComboBox::MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1), state_(enabled ? 0 : 3) {}

MComboBox::~MComboBox() = default;

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* icon, Color colour) {
  // Appending cannot move the selection, so no mark is passed.
  return items_.Insert(-1, {text ? text : L"", data, icon ? icon : L"", colour});
}

int MComboBox::InsertItem(int at, const wchar_t* text, long data) {
  // Inserted items get no icon and white colour. Inserting at or before the selection moves it:
  // selection 2, insert at 1, selection becomes 3.
  return items_.Insert(at, {text ? text : L"", data, L"", Color(0xFFFFFFFF)}, {&selected_});
}

bool MComboBox::SetItemText(int index, const std::wstring& text) {
  if (!items_.Write(index, &Item::text, text)) return false;
  // Only the shown item needs a repaint.
  if (index == selected_) UpdateControl(0, 0);
  return true;
}

std::wstring MComboBox::GetItemText(int index) const {
  // Any index outside the list, -1 included, reads as an empty string.
  return items_.Read(index, &Item::text);
}

bool MComboBox::SetItemData(int index, long data) {
  return items_.Write(index, &Item::data, data);
}

long MComboBox::GetItemData(int index) const {
  // Outside the list the data reads as 0, the same as an item whose data is 0.
  return items_.Read(index, &Item::data);
}

bool MComboBox::DeleteItem(int index) {
  // Deleting the selected item sets selected_ to -1; deleting an earlier item shifts selected_
  // down by one.
  if (!items_.Erase(index, {&selected_})) return false;
  UpdateControl(0, 0);
  return true;
}

void MComboBox::DelAllItems() {
  items_.Clear({&selected_});
  UpdateControl(0, 0);
}

int MComboBox::GetItemCount() const {
  return items_.Count();
}

bool MComboBox::SetCurSel(int index) {
  {
    // The list's recursive lock covers the check and the write of selected_, so Valid can lock
    // again inside; the repaint runs after the lock is released.
    std::lock_guard lock(items_.Lock());
    if (index != -1 && !items_.Valid(index)) return false;
    // Choosing the current index again succeeds without a repaint.
    if (index == selected_) return true;
    selected_ = index;
  }
  UpdateControl(0, 0);
  return true;
}

long MComboBox::GetCurData() const {
  // Held so selected_ cannot move between reading it and reading its row.
  std::lock_guard lock(items_.Lock());
  return items_.Read(selected_, &Item::data);
}

int MComboBox::FindData(long data) const {
  // Returns the first match only.
  return items_.Find(&Item::data, data);
}

int MComboBox::SelectData(long data) {
  const int index = FindData(data);
  // SetCurSel sends no notification; NOTIFY_CLICKED comes from OnPopupChoice.
  if (index >= 0) SetCurSel(index);
  return index;
}

bool MComboBox::IsDroppedDown() const {
  // A popup object whose window has already closed counts as not dropped down.
  return popup_ && popup_->GetSafeHwnd();
}

bool MComboBox::ShowDropDown() {
  PaintManager* manager = GetManager();
  if (!manager || !manager->GetPaintWnd()) return false;
  // Any earlier popup is destroyed before the new one is built.
  popup_.reset();
  platform::Windows& windows = platform::Get<platform::Windows>();
  const CRect rect = GetRect();
  // The box is converted to screen coordinates because PopupRect places the popup against the
  // screen rectangle.
  const platform::Point origin =
      windows.ClientToScreen(manager->GetPaintWnd(), {rect.left, rect.top});
  const CRect box(origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height());
  const platform::Rect work = windows.ScreenRect();
  const CRect at =
      ComboWnd::PopupRect(box, GetItemCount(), {work.left, work.top, work.right, work.bottom});
  popup_ = std::make_unique<ComboWnd>(this);
  // On failure the unopened window object is released, so IsDroppedDown stays false.
  if (popup_->Open(manager->GetPaintWnd(), at)) return true;
  popup_.reset();
  return false;
}

void MComboBox::OnPopupChoice(int index) {
  // An invalid index neither selects nor notifies. Choosing the current item again still notifies,
  // because SetCurSel returns true.
  if (!SetCurSel(index)) return;
  SendMessageW(NOTIFY_CLICKED, 0, index);
}

void MComboBox::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  UpdateControl(0, 0);
}

void MComboBox::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  state_ = enabled ? 0 : 3;
}

int MComboBox::OnControlMouseMove(unsigned, CPoint point) {
  // While pressed, moves are ignored so the pressed look stays until release; the event is never
  // claimed.
  if (!IsEnabled() || state_ == 2) return 0;
  SetState(GetRect().PtInRect(point) ? 1 : 0);
  return 0;
}

int MComboBox::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
  SetState(2);
  // NOTIFY_PRESSED carries the current selection index.
  SendMessageW(NOTIFY_PRESSED, 0, selected_);
  return 1;
}

int MComboBox::OnControlLButtonUp(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  // The window opens only when the press began here and the release is inside; the state drops to
  // hover or normal before it opens.
  const bool clicked = state_ == 2 && GetRect().PtInRect(point);
  SetState(GetRect().PtInRect(point) ? 1 : 0);
  if (clicked) ShowDropDown();
  return 1;
}

void MComboBox::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  // The disabled state draws its text in grey.
  const uint32_t colour = state_ == 3 ? 0xFF808080 : GetTextColor().argb;
  if (const auto& image = GetImageInfo()) {
    // A skin's box picture carries its own drop-down arrow.
    const int frame = state_ < image->count ? state_ : 0;
    MRender::DrawImageFrame(painter, *image->image, rect, frame * image->frame_width, 0,
                            image->frame_width, image->height, kFrameBorder);
  } else {
    // Without a skin the box is drawn as a rounded rectangle offset by half a pixel so its
    // one-pixel outline falls on whole pixels, with a chevron in the right 30 pixels.
    painter.RoundedRect(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1, 4, 4,
                        0xFF10A8FD, 1, true, 0xFF061835);
    // The chevron is centred 15 pixels from the right edge, and its two strokes meet 3 pixels
    // below the vertical centre.
    const double cx = rect.right - kArrowRoom / 2.0, cy = rect.top + rect.Height() / 2.0;
    painter.DrawLine(cx - 5, cy - 2, cx, cy + 3, colour, 2);
    painter.DrawLine(cx, cy + 3, cx + 5, cy - 2, colour, 2);
  }
  // With no selection, GetItemText(-1) is empty, so no text is drawn.
  const std::wstring text = GetItemText(selected_);
  if (text.empty()) return;
  // The default text box starts 10 pixels in and ends where the arrow room begins.
  const CRect box = text_rect_.IsRectEmpty()
                        ? CRect(rect.left + 10, rect.top, rect.right - kArrowRoom, rect.bottom)
                        : text_rect_;
  painter.Save();
  // The clip keeps long text out of the arrow area and the frame.
  painter.ClipTo(box.ToPlatform());
  painter.DrawText(text, GetDrawFont(), box.ToPlatform(), platform::TextAlign::Near,
                   platform::TextAlign::Center, colour);
  painter.Restore();
}

namespace {
const ControlRegistration kRegistration{L"MComboBox", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<MComboBox>};
}  // namespace

}  // namespace LumoUI

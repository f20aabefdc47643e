/*
 * Keeps text rows, each with a data and a kind value, in an ItemList and draws them as
 * fixed-height rows inside MPanel's scrolled view. Every insert, erase and clear hands rows_
 * pointers to the selected and hover marks. Whenever the number or height of rows changes,
 * RowsChanged lays out the scroll bars again and repaints. Mouse handlers receive points in
 * content coordinates, map them to a row with ItemAt, update the marks and send the owner the row
 * index. SetCurSel, GetCurData and DrawContent hold the rows' lock while they read.
 */
#include "ui/widgets/MListBox.h"

#include <utility>

#include "platform/WindowMessages.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"

namespace LumoUI {

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {}

int MListBox::AddItem(const wchar_t* text, long data) {
  // Rows added this way are of kind 1.
  return AddString(text, data, 1);
}

int MListBox::AddString(const wchar_t* text, long data, int kind) {
  // Position -1 appends.
  return InsertString(-1, text, kind, data);
}

int MListBox::InsertString(int at, const wchar_t* text, int kind, long data) {
  // A null text is stored as an empty string.
  const int index = rows_.Insert(at, Row{text ? text : L"", data, kind}, {&selected_, &hover_});
  if (index >= 0) RowsChanged();
  return index;
}

bool MListBox::DeleteItem(int index) {
  if (!rows_.Erase(index, {&selected_, &hover_})) return false;
  RowsChanged();
  return true;
}

void MListBox::DeleteAllItems() {
  rows_.Clear({&selected_, &hover_});
  // Scrolls back to the top before the bars are resized for the empty list.
  SetScrollPos({0, 0});
  RowsChanged();
}

int MListBox::GetItemCount() const {
  return rows_.Count();
}

std::wstring MListBox::GetItemText(int index) const {
  return rows_.Read(index, &Row::text);
}

long MListBox::GetItemData(int index) const {
  return rows_.Read(index, &Row::data);
}

bool MListBox::SetItemData(int index, long data) {
  return rows_.Write(index, &Row::data, data);
}

int MListBox::GetItemKind(int index) const {
  return rows_.Read(index, &Row::kind);
}

bool MListBox::ModifyItemString(int index, const wchar_t* text) {
  // The row count stays the same, so there is no RowsChanged and no repaint.
  return rows_.Write(index, &Row::text, std::wstring(text ? text : L""));
}

int MListBox::FindString(const wchar_t* text) const {
  if (!text) return -1;
  return rows_.Find(&Row::text, std::wstring(text));
}

int MListBox::FindItemData(long data) const {
  return rows_.Find(&Row::data, data);
}

bool MListBox::SetCurSel(int index) {
  {
    // The range check and the write are made under one lock; the repaint runs after the lock is
    // released.
    std::lock_guard lock(rows_.Lock());
    if (index < -1 || index >= rows_.Count()) return false;
    // Choosing the row already selected succeeds without a repaint.
    if (index == selected_) return true;
    selected_ = index;
  }
  UpdateControl(0, 0);
  return true;
}

long MListBox::GetCurData() const {
  std::lock_guard lock(rows_.Lock());
  return rows_.Read(selected_, &Row::data);
}

int MListBox::SetCurData(long data) {
  const int index = FindItemData(data);
  // When no row has the data, the selection stays as it was and -1 is returned.
  if (index >= 0) SetCurSel(index);
  return index;
}

void MListBox::SetItemHeight(int height) {
  // Non-positive heights are ignored, since ItemAt and DrawContent divide by the height.
  if (height <= 0) return;
  row_height_ = height;
  RowsChanged();
}

bool MListBox::SwapItem(int first, int second) {
  if (!rows_.Swap(first, second)) return false;
  UpdateControl(0, 0);
  return true;
}

CRect MListBox::GetItemRect(int index) const {
  if (!Valid(index)) return {};
  const CRect rect = GetRect();
  // Example: height 32 and index 2 give top = rect.top + 64; the row ends at the view's right
  // edge, not under the vertical bar.
  const int top = rect.top + index * row_height_;
  return {rect.left, top, GetViewRect().right, top + row_height_};
}

int MListBox::ItemAt(CPoint point) const {
  const CRect rect = GetRect();
  // Points left of the list, past the view's right edge or above the first row give -1. Example: y
  // = rect.top + 70 with height 32 gives row 2.
  if (point.x < rect.left || point.x >= GetViewRect().right || point.y < rect.top) return -1;
  const int index = (point.y - rect.top) / row_height_;
  return index < GetItemCount() ? index : -1;
}

void MListBox::RowsChanged() {
  UpdateScrollBars();
  UpdateControl(1, 0);
}

CSize MListBox::GetContentSize() {
  // Rows take the width of the view, so they never need a horizontal bar.
  return {0, GetItemCount() * row_height_};
}

int MListBox::OnControlMouseMove(unsigned, CPoint point) {
  // The mouse is outside when the manager reports (-1, -1) or the point left the view.
  const CPoint scroll = GetScrollPos();
  // The point arrives in content coordinates, so the scroll is subtracted to test it against the
  // view, which is in window coordinates.
  const CPoint window{point.x - scroll.x, point.y - scroll.y};
  const int hover = GetViewRect().PtInRect(window) ? ItemAt(point) : -1;
  if (hover != hover_) {
    hover_ = hover;
    UpdateControl(0, 0);
  }
  // Reports whether the point is over the panel at all, even outside any row.
  return GetRect().PtInRect(window);
}

int MListBox::OnControlLButtonDown(unsigned, CPoint point) {
  const int index = ItemAt(point);
  if (!IsEnabled() || index < 0) return 0;
  SetCurSel(index);
  // The press already selects the row, so the owner sees the new selection when it handles the
  // notification.
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(index), 0);
  return 1;
}

int MListBox::OnControlLButtonUp(unsigned, CPoint point) {
  const int index = ItemAt(point);
  if (!IsEnabled() || index < 0) return 0;
  SetCurSel(index);
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(index), 0);
  return 1;
}

int MListBox::OnControlLButtonDblClk(unsigned, CPoint) {
  if (!IsEnabled()) return 0;
  // Sends the current selection, not the row under the point, which a double click does not look
  // at.
  SendMessageW(NOTIFY_DOUBLE_CLICKED, static_cast<unsigned>(selected_), 0);
  return 1;
}

int MListBox::OnControlRButtonUp(unsigned, CPoint point) {
  // Uses the hover row from the last mouse move, not a row computed from the release point.
  if (!IsEnabled() || hover_ < 0) return 0;
  SetCurSel(hover_);
  // The point lets the owner open a menu where the button was released.
  SendMessageW(NOTIFY_RIGHT_RELEASED, static_cast<unsigned>(hover_),
               static_cast<long>(platform::MakePointParam(point.x, point.y)));
  return 1;
}

void MListBox::DrawContent(platform::Painter& painter, CRect content_clip) {
  std::lock_guard lock(rows_.Lock());
  const CRect rect = GetRect();
  const int count = rows_.Count();
  // An empty list draws nothing; the height check guards the divisions below.
  if (count == 0 || row_height_ <= 0) return;
  // Example: clip top rect.top + 70, bottom rect.top + 150 and height 32 draw only rows 2 to 4.
  const int first = std::max(0, (content_clip.top - rect.top) / row_height_);
  const int last = std::min(count - 1, (content_clip.bottom - rect.top) / row_height_);
  for (int i = first; i <= last; ++i) {
    const int top = rect.top + i * row_height_;
    DrawRow(painter, i, rows_[i], {rect.left, top, GetViewRect().right, top + row_height_});
  }
}

void MListBox::DrawRow(platform::Painter& painter, int index, const Row& row, const CRect& rect) {
  const uint32_t select = Manager::GetSelectColor().argb;
  // The selected row and the hover row get the same shape in the manager's select colour.
  if (index == selected_ || index == hover_) {
    painter.RoundedRect(rect.left + 1.5, rect.top + 0.5, rect.Width() - 3, rect.Height() - 1, 0, 0,
                        select, 1, false, 0);
  }
  // The text is inset by text_left_ and centred vertically in the row.
  painter.DrawText(row.text, GetDrawFont(),
                   {rect.left + text_left_, rect.top, rect.right, rect.bottom},
                   platform::TextAlign::Near, platform::TextAlign::Center, GetTextColor().argb);
}

namespace {
// The shape gives the constructor only visibility, with no title or enabled flag.
const ControlRegistration kRegistration{L"MListBox", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<MListBox>};
}  // namespace

}  // namespace LumoUI

/*
 * Shows recorded key actions as a scrolling list of rows with name, action and delay columns, and
 * lets the user edit a row's delay in place. DrawContent and GetRecordItems read the rows under
 * rows_.Lock(). A row's place is its index times row_height_ in content coordinates; mouse points
 * arrive in those coordinates, and the scroll offset is subtracted only to test against the view.
 * A press in the delay column opens the editor on the selected row. CommitEdit parses the text
 * back into a clamped delay and notifies when the delay changed; losing focus, Enter, a press on
 * another row or a scroll each commit.
 */
#include "ui/widgets/keyboard/CRecordList.h"

#include <algorithm>
#include <cwchar>

#include "platform/WindowMessages.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/CEditWindow.h"

namespace LumoUI {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Other codes give empty text, leaving the action column blank.
const wchar_t* ActionText(int action) {
  if (action == 2) return L"Key Down";
  if (action == 3) return L"Key Up";
  return L"";
}

int ClampDelay(long value) {
  return static_cast<int>(std::clamp<long>(value, 0, CRecordList::kMaxDelay));
}

// The editor's text as a delay: empty is 10 ms, digits beyond the limit stop at the largest.
int DelayFromText(const std::wstring& text) {
  if (text.empty()) return CRecordList::kEmptyDelay;
  long value = 0;
  for (wchar_t c : text) {
    // Reading stops at the first non-digit: "12a5" gives 12 and "a5" gives 0.
    if (c < L'0' || c > L'9') break;
    // Capping at kMaxDelay + 1 on every digit keeps the long from overflowing however many digits
    // come; ClampDelay then brings the cap back to kMaxDelay.
    value = std::min<long>(value * 10 + (c - L'0'), CRecordList::kMaxDelay + 1L);
  }
  return ClampDelay(value);
}

}  // namespace

CRecordList::CRecordList(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {
  SetTextColor(Color(kWhite));
}

CRecordList::~CRecordList() {
  // An editor still open on a row is closed without storing its text.
  if (editor_ && edit_row_ >= 0) editor_->Close();
}

int CRecordList::AddString(const std::wstring& text, int action, int code, int delay) {
  const int index = rows_.Insert(-1, RecordItem{text, action, code, ClampDelay(delay)});
  RowsChanged();
  return index;
}

bool CRecordList::UpdateDelayTime(int delay) {
  // The last row is count - 1, which is -1 for an empty list; when Write reports no write, false
  // is returned without a repaint.
  const int last = rows_.Count() - 1;
  if (!rows_.Write(last, &RecordItem::delay, ClampDelay(delay))) return false;
  UpdateControl(0, 0);
  return true;
}

bool CRecordList::DeleteItem(int index) {
  if (!rows_.Valid(index)) return false;
  // An open editor would commit into whatever row takes this one's place.
  CloseEditor();
  rows_.Erase(index);
  // Rows after the erased one shift down, so selection and hover are dropped rather than left on a
  // different row.
  selected_ = -1;
  hover_ = -1;
  RowsChanged();
  return true;
}

void CRecordList::DeleteAllItems() {
  CloseEditor();
  rows_.Clear({&selected_, &hover_});
  SetScrollPos({0, 0});
  RowsChanged();
}

bool CRecordList::SwapItem(int first, int second) {
  // Swapping a row with itself is refused before rows_ is asked.
  if (first == second) return false;
  return rows_.Swap(first, second);
}

bool CRecordList::SetCurSel(int index) {
  {
    std::lock_guard lock(rows_.Lock());
    // -1 is accepted and clears the selection; an unchanged index returns true without a repaint,
    // which runs only after the rows lock is released.
    if (index < -1 || index >= rows_.Count()) return false;
    if (index == selected_) return true;
    selected_ = index;
  }
  UpdateControl(0, 0);
  return true;
}

void CRecordList::SetItemHeight(int height) {
  if (height <= 0) return;
  row_height_ = height;
  RowsChanged();
}

std::vector<RecordItem> CRecordList::GetRecordItems() const {
  std::lock_guard lock(rows_.Lock());
  std::vector<RecordItem> items;
  items.reserve(static_cast<size_t>(rows_.Count()));
  for (int i = 0; i < rows_.Count(); ++i)
    items.push_back(rows_[i]);
  return items;
}

RecordItem CRecordList::GetRecordItem(int index) const {
  std::lock_guard lock(rows_.Lock());
  return rows_.Valid(index) ? rows_[index] : RecordItem{};
}

void CRecordList::SetInPlaceEditor(std::unique_ptr<InPlaceEditor> editor) {
  CloseEditor();
  editor_ = std::move(editor);
}

CRect CRecordList::GetItemRect(int index) const {
  if (!rows_.Valid(index)) return {};
  const CRect rect = GetRect();
  // In content coordinates: with 30-pixel rows, row 2 starts 60 below the control's top.
  const int top = rect.top + index * row_height_;
  return {rect.left, top, GetViewRect().right, top + row_height_};
}

int CRecordList::ItemAt(CPoint point) const {
  const CRect rect = GetRect();
  if (point.x < rect.left || point.x >= GetViewRect().right || point.y < rect.top) return -1;
  // Worked: 65 pixels below the top with 30-pixel rows gives row 2; a point past the last row
  // gives -1.
  const int index = (point.y - rect.top) / row_height_;
  return index < GetItemCount() ? index : -1;
}

CRect CRecordList::EditRectFor(int index) const {
  const CRect row = GetItemRect(index);
  if (row.IsRectEmpty()) return {};
  // Worked: 30-pixel rows and font_size 14 put the editor 5 pixels below the row's top (8 to
  // centre it, then 3 up), 17 pixels high.
  const int top = row.top + (row_height_ - font_size) / 2 - 3;
  return ToWindow(
      {row.left + kDelayLeft, top, row.left + kDelayLeft + kDelayWidth, top + font_size + 3});
}

bool CRecordList::ShowEdit() {
  if (!editor_ && GetManager())
    editor_ = std::make_unique<CEditWindow>(
        GetManager(), [this] { CommitEdit(); }, [this] { OnEditorTextChanged(); });
  // The editor works on the selected row throughout: what it shows is what it writes back to.
  const int row = selected_;
  if (!edit_allowed_ || !IsEnabled() || !rows_.Valid(row) || !editor_) return false;
  // An editor still on another row stores its text first, so switching rows keeps the earlier
  // edit.
  if (edit_row_ >= 0 && edit_row_ != row) CommitEdit();
  edit_row_ = row;
  InPlaceEditor::Look look;
  look.back = kEditBack;
  look.text = Color(kWhite);
  look.font_size = font_size + 6;
  look.font_style = font_style;
  look.limit = kDelayDigits;
  look.digits_only = true;
  // The editor opens on the row's delay as text, digits only, at most kDelayDigits long, in a font
  // 6 larger than the list's.
  editor_->Open(EditRectFor(row), std::to_wstring(rows_.Read(row, &RecordItem::delay)), look);
  SetControlFocus(1);
  UpdateControl(0, 0);
  return true;
}

void CRecordList::CommitEdit() {
  if (edit_row_ < 0) return;
  const int row = edit_row_;
  // Cleared before the text is read and the editor closed, so any call reaching CommitEdit again
  // meanwhile returns at once.
  edit_row_ = -1;
  const int delay = DelayFromText(editor_ ? editor_->GetText() : std::wstring());
  // The row may have gone while the editor was open; then there is nothing to store.
  if (rows_.Valid(row) && rows_.Read(row, &RecordItem::delay) != delay) {
    rows_.Write(row, &RecordItem::delay, delay);
    SendMessageW(NOTIFY_EDIT_CLOSED, 0, row);
  }
  if (editor_) editor_->Close();
  UpdateControl(0, 0);
}

void CRecordList::CloseEditor() {
  if (edit_row_ < 0) return;
  edit_row_ = -1;
  // Closes without parsing or storing the text.
  if (editor_) editor_->Close();
}

void CRecordList::OnEditorTextChanged() {
  if (!editor_ || edit_row_ < 0) return;
  // The editor's text is mirrored into the control's title before listeners hear of the change.
  SetControlTitle(editor_->GetText().c_str());
  SendMessageW(NOTIFY_TEXT_CHANGED, 0, edit_row_);
}

void CRecordList::RowsChanged() {
  UpdateScrollBars();
  UpdateControl(1, 0);
}

CSize CRecordList::GetContentSize() {
  return {0, GetItemCount() * row_height_};
}

void CRecordList::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  UpdateScrollBars();
}

int CRecordList::SetControlFocus(int focus) {
  // Losing focus stores the edit before the base class handles the focus change; gaining it does
  // not.
  if (!focus) CommitEdit();
  return MPanel::SetControlFocus(focus);
}

int CRecordList::OnControlMouseMove(unsigned, CPoint point) {
  const CPoint scroll = GetScrollPos();
  // Worked: scrolled 60 down, content y 100 is window y 40, which is what the view rect is tested
  // against.
  const CPoint window{point.x - scroll.x, point.y - scroll.y};
  const int hover = IsEnabled() && GetViewRect().PtInRect(window) ? ItemAt(point) : -1;
  if (hover != hover_) {
    hover_ = hover;
    UpdateControl(0, 0);
  }
  return GetRect().PtInRect(window);
}

int CRecordList::OnControlLButtonDown(unsigned, CPoint point) {
  const CPoint scroll = GetScrollPos();
  if (!IsEnabled() || !GetViewRect().PtInRect({point.x - scroll.x, point.y - scroll.y})) return 0;
  const int row = ItemAt(point);
  const int before = selected_;
  // Set before ShowEdit, which opens on selected_; a press below the last row sets it to -1.
  selected_ = row;
  const int x = point.x - GetRect().left;
  if (row >= 0 && x >= kDelayLeft && x < kDelayLeft + kDelayWidth) {
    ShowEdit();
  } else if (edit_row_ >= 0 && edit_row_ != row) {
    CommitEdit();
  }
  // Sent for every press inside the view, with -1 cast to unsigned when no row is under it.
  SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(row), 0);
  if (selected_ != before) UpdateControl(0, 0);
  return 1;
}

int CRecordList::OnControlRButtonUp(unsigned, CPoint point) {
  const CPoint scroll = GetScrollPos();
  if (!IsEnabled() || !GetViewRect().PtInRect({point.x - scroll.x, point.y - scroll.y})) return 0;
  const int row = ItemAt(point);
  const int before = selected_;
  selected_ = row;
  if (row >= 0) SendMessageW(NOTIFY_RIGHT_RELEASED, static_cast<unsigned>(row), 0);
  if (selected_ != before) UpdateControl(0, 0);
  return 1;
}

int CRecordList::OnControlScroll(int bar, unsigned down, CPoint point) {
  const CPoint before = GetScrollPos();
  // An open editor would stay where its row was.
  if (GetContentSize().cy > GetViewRect().Height()) CommitEdit();
  const int handled = MPanel::OnControlScroll(bar, down, point);
  if (GetScrollPos().y != before.y) UpdateControl(0, 0);
  return handled;
}

int CRecordList::OnControlKeyDown(unsigned virtual_key, unsigned, unsigned) {
  if (virtual_key != platform::VK_RETURN || edit_row_ < 0) return 0;
  CommitEdit();
  return 1;
}

void CRecordList::DrawContent(platform::Painter& painter, CRect content_clip) {
  std::lock_guard lock(rows_.Lock());
  const int count = rows_.Count();
  // An empty list draws nothing: there is no row to read.
  if (count == 0 || row_height_ <= 0) return;
  const CRect rect = GetRect();
  // Worked: with 30-pixel rows and the control's top at 0, a clip from 95 to 160 draws only rows 3
  // to 5.
  const int first = std::max(0, (content_clip.top - rect.top) / row_height_);
  const int last = std::min(count - 1, (content_clip.bottom - rect.top) / row_height_);
  const uint32_t select = Manager::GetSelectColor().argb;
  const platform::Font font = GetDrawFont();
  const int width = GetViewRect().Width();
  for (int i = first; i <= last; ++i) {
    const RecordItem& item = rows_[i];
    const int top = rect.top + i * row_height_;
    const bool marked = i == selected_ || i == hover_;
    if (marked)
      painter.RoundedRect(rect.left + 0.5, top + 0.5, width - 2, row_height_ - 1, 0, 0, select, 1,
                          false, 0);
    const uint32_t colour = marked ? select : GetTextColor().argb;
    const auto column = [&](const std::wstring& text, int left, int column_width) {
      painter.DrawText(text, font,
                       {rect.left + left, top, rect.left + left + column_width, top + row_height_},
                       platform::TextAlign::Center, platform::TextAlign::Center, colour);
    };
    column(item.text, kNameLeft, kNameWidth);
    column(ActionText(item.action), kActionLeft, kActionWidth);
    // The editor shows the delay of the row it is open on.
    if (i != edit_row_) column(std::to_wstring(item.delay), kDelayLeft, kDelayWidth);
  }
}

namespace {
const ControlRegistration kRegistration{L"CRecordList", ControlFactory::kContainer,
                                        &ControlShape::Visible<CRecordList>};
}  // namespace

}  // namespace LumoUI

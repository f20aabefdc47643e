#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/core/Api.h"
#include "ui/widgets/InPlaceEditor.h"
#include "ui/widgets/ItemList.h"
#include "ui/widgets/MPanel.h"

namespace LumoUI {

class MImageList;

// One step of a macro as the record list shows it.
struct RecordItem {
  std::wstring text;  // the key's name
  int action = 0;     // 2 key down, 3 key up; other values show no action text
  int code = 0;       // the key's code, kept for the caller
  int delay = 0;      // milliseconds after the action
};

// The steps of a macro in the macro editor: one row per action with the key's name, "Key Down" or
// "Key Up" and the delay after it. A press on a row selects it (code 1 with the row, -1 outside
// the rows); a press on the delay column opens the delay editor over that row. The editor takes
// digits only; Enter, the loss of the focus, the wheel or a press elsewhere commit it: an empty
// text commits as 10, values are kept within 0 to kMaxDelay, and a changed delay sends code 29
// with the row in lParam. Every change of the editor's text sends code 26. A right release over a
// row sends code 5 with the row. Rows are guarded by the list's own lock.
class LUMOUI_API CRecordList : public MPanel {
 public:
  static constexpr int kDefaultRowHeight = 41;
  static constexpr int kMaxDelay = 31000;
  static constexpr int kEmptyDelay = 10;
  static constexpr int kDelayDigits = 5;
  // Columns, from the list's left edge.
  static constexpr int kNameLeft = 0, kNameWidth = 160;
  static constexpr int kActionLeft = 180, kActionWidth = 100;
  static constexpr int kDelayLeft = 300, kDelayWidth = 120;
  static constexpr COLORREF kEditBack = RGB(16, 168, 253);

  CRecordList(MObject* parent, unsigned id, CRect rect, int visible);
  ~CRecordList() override;

  // Appends a row and returns its index.
  int AddString(const std::wstring& text, int action, int code, int delay);
  // Sets the delay of the last row, whatever row is selected; false when the list is empty.
  bool UpdateDelayTime(int delay);
  // Deletes a row (false outside the list); an open delay editor is closed without committing,
  // and hover and selection are cleared.
  bool DeleteItem(int index);
  void DeleteAllItems();
  // Exchanges two rows; false (and nothing changes) when they are the same or either is outside.
  bool SwapItem(int first, int second);
  int GetCurSel() const { return selected_; }
  // Accepts -1 (no selection) to the last index.
  bool SetCurSel(int index);
  int GetHoverItem() const { return hover_; }
  int GetItemCount() const { return rows_.Count(); }
  void SetItemHeight(int height);
  int GetItemHeight() const { return row_height_; }
  // A copy of the rows, in order.
  std::vector<RecordItem> GetRecordItems() const;
  RecordItem GetRecordItem(int index) const;
  void SetImageList(MImageList* images) { image_list_ = images; }
  void EnableEdit(bool on) { edit_allowed_ = on; }

  // Opens the delay editor over the selected row; false when editing is off, the list is
  // disabled, no row is selected or there is no editor.
  bool ShowEdit();
  // Ends the delay edit (see the class comment); nothing when no edit is open.
  void CommitEdit();
  bool IsEditing() const { return edit_row_ >= 0; }
  int GetEditRow() const { return edit_row_; }
  // Where the delay editor goes for a row, in window coordinates; empty outside the list.
  CRect EditRectFor(int index) const;
  void SetInPlaceEditor(std::unique_ptr<InPlaceEditor> editor);
  InPlaceEditor* GetInPlaceEditor() const { return editor_.get(); }
  // The row at a content point; -1 when none.
  int ItemAt(CPoint point) const;
  // The row's rectangle in content coordinates; empty outside the list.
  CRect GetItemRect(int index) const;

  CSize GetContentSize() override;
  int SetControlFocus(int focus) override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlRButtonUp(unsigned flags, CPoint point) override;
  int OnControlScroll(int bar, unsigned down, CPoint point) override;
  int OnControlKeyDown(unsigned virtual_key, unsigned repeat, unsigned modifiers) override;
  void SetControlRect(CRect rect) override;

 protected:
  void DrawContent(platform::Painter& painter, CRect content_clip) override;
  void DrawBackImage(platform::Painter&) override {}

 private:
  void RowsChanged();
  void CloseEditor();
  void OnEditorTextChanged();

  ItemList<RecordItem> rows_;
  int selected_ = -1;
  int hover_ = -1;
  int row_height_ = kDefaultRowHeight;
  MImageList* image_list_ = nullptr;
  bool edit_allowed_ = true;
  int edit_row_ = -1;
  std::unique_ptr<InPlaceEditor> editor_;
};

}  // namespace LumoUI

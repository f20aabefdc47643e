/*
 * Implements the list whose rows can be renamed in place. Rows are drawn as an icon column
 * followed by the row text. At most one row at a time is being renamed, and edit_row_ holds that
 * row, or -1 when no rename is open. ShowEdit records the row and opens the editor over the
 * rectangle from EditRectFor. CommitEdit ends the rename and is reached from focus loss, Enter, a
 * press on another row, a different ShowEdit row and the editor's own callback. While a row is
 * edited, DrawRow skips its text and draws only the edit frame.
 */
#include "ui/widgets/DListBox.h"

#include "platform/WindowMessages.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/MRender.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/CEditWindow.h"

namespace LumoUI {

DListBox::DListBox(MObject* parent, unsigned id, CRect rect, int visible)
    : MListBox(parent, id, rect, visible) {
  // Sets the inherited text offset to the 50-pixel icon column, the same width DrawRow centres the
  // icon in.
  text_left_ = kIconColumn;
  // Sets the control image's frame count to 2; DrawRow uses frame 1 for the selected row only when
  // the strip has more than one frame.
  SetImageCount(2);
}

DListBox::~DListBox() {
  // A rename still open at destruction is closed without committing, so no NOTIFY_EDIT_CLOSED is
  // sent.
  if (editor_ && edit_row_ >= 0) editor_->Close();
}

bool DListBox::SetEditImage(const wchar_t* name, int) {
  if (!name || !GetManager()) return false;
  // Whatever count is given, the edit frame is frame 1 of the image divided into 4.
  auto image = GetManager()->AddImgResInfo(name, 4);
  if (!image) return false;
  edit_image_ = std::move(image);
  return true;
}

void DListBox::SetInPlaceEditor(std::unique_ptr<InPlaceEditor> editor) {
  // Replacing the editor drops an open rename without committing it, and edit_row_ is reset so the
  // new editor is never asked for the old row's text.
  if (editor_ && edit_row_ >= 0) editor_->Close();
  edit_row_ = -1;
  editor_ = std::move(editor);
}

CRect DListBox::EditRectFor(int index) const {
  const CRect row = GetItemRect(index);
  if (row.IsRectEmpty()) return {};
  // The field height is font_size + 6, or + 4 for size 8 and + 8 for size 16. Sizes 14 and 16 are
  // raised one pixel. Example: a 30-pixel row at font 14 gives height 20 and top = row.top + 5 -
  // 1.
  int height = font_size + 6;
  int raise = 0;
  if (font_size == 8) height = font_size + 4;
  if (font_size == 14) raise = 1;
  if (font_size == 16) {
    height = font_size + 8;
    raise = 1;
  }
  const int top = row.top + (row.Height() - height) / 2 - raise;
  // The field lines up with the row text after the icon column and stops 10 pixels short of the
  // right edge. ToWindow converts the result because the editor takes window coordinates.
  return ToWindow({row.left + kIconColumn, top, row.right - 10, top + height});
}

bool DListBox::ShowEdit() {
  const int row = GetCurSel();
  // The text field (TextField) serves unless another editor was set.
  if (!editor_ && GetManager())
    editor_ = std::make_unique<CEditWindow>(GetManager(), [this] { CommitEdit(); });
  // The default editor is created before these checks, so it exists for later calls even when this
  // one returns false.
  if (!show_edit || !IsEnabled() || row < 0 || !editor_) return false;
  // Opening a different row first commits the previous rename so its text is not lost; reopening
  // the same row only reopens the field.
  if (edit_row_ >= 0 && edit_row_ != row) CommitEdit();
  edit_row_ = row;
  InPlaceEditor::Look look;
  look.back = kEditBack;
  look.text = GetTextColor();
  look.font_size = font_size;
  look.font_style = font_style;
  look.limit = kRenameLimit;
  editor_->Open(EditRectFor(row), GetItemText(row), look);
  // Repaint so DrawRow hides the row's text and draws the edit frame.
  UpdateControl(0, 0);
  return true;
}

void DListBox::CommitEdit() {
  if (edit_row_ < 0) return;
  const int row = edit_row_;
  // edit_row_ is cleared first, so a re-entrant CommitEdit (from the editor's callback or a
  // notification handler) returns at once.
  edit_row_ = -1;
  // Without an editor the row's own text is used, so the comparison below finds no change.
  const std::wstring text = editor_ ? editor_->GetText() : GetItemText(row);
  // The row may have gone while the field was open; then there is nothing to rename.
  if (row < GetItemCount() && text != GetItemText(row)) {
    ModifyItemString(row, text.c_str());
    // lParam carries the index of the renamed row.
    SendMessageW(NOTIFY_EDIT_CLOSED, 0, row);
  }
  if (editor_) editor_->Close();
  UpdateControl(0, 0);
}

int DListBox::SetControlFocus(int focus) {
  // Losing the focus commits the rename before the base class handles the focus change.
  if (!focus) CommitEdit();
  return MListBox::SetControlFocus(focus);
}

int DListBox::OnControlLButtonDown(unsigned flags, CPoint point) {
  const int index = ItemAt(point);
  // A press on the edited row itself, or on no row (index -1), leaves the rename open.
  if (edit_row_ >= 0 && index >= 0 && index != edit_row_) CommitEdit();
  return MListBox::OnControlLButtonDown(flags, point);
}

int DListBox::OnControlKeyDown(unsigned virtual_key, unsigned, unsigned) {
  // Only Enter during a rename is consumed; every other key returns 0 here and is not passed on to
  // MListBox.
  if (virtual_key != platform::VK_RETURN || edit_row_ < 0) return 0;
  CommitEdit();
  return 1;
}

void DListBox::DrawRow(platform::Painter& painter, int index, const Row& row, const CRect& rect) {
  const uint32_t select = Manager::GetSelectColor().argb;
  const CRect fill(rect.left + 1, rect.top, rect.right, rect.bottom);
  // Hover and selection share one fill, inset one pixel on the left.
  if (index == hover_ || index == selected_) painter.FillRect(fill.ToPlatform(), select);

  if (const auto& icon = GetImageInfo()) {
    const int frame = index == selected_ && icon->count > 1 ? 1 : 0;
    // The icon is centred in the 50-pixel column; for example, a 30-pixel-wide frame starts 10
    // pixels in.
    const int left = rect.left + (kIconColumn - icon->frame_width) / 2;
    const int top = rect.top + (rect.Height() - icon->height) / 2;
    painter.DrawImage(*icon->image,
                      {frame * icon->frame_width, 0, (frame + 1) * icon->frame_width, icon->height},
                      {left, top, left + icon->frame_width, top + icon->height});
  }
  if (index == edit_row_) {
    // The field shows the text; the list draws its frame around it.
    if (edit_image_) {
      // The frame starts 3 pixels left of the text column and ends 6 pixels before the right edge.
      // It is drawn from frame 1 of the strip (source x = frame_width) as a nine-part frame with
      // 6-pixel borders.
      const CRect frame(rect.left + 47, rect.top, rect.right - 6, rect.bottom);
      MRender::DrawImageFrame(painter, *edit_image_->image, frame, edit_image_->frame_width, 0,
                              edit_image_->frame_width, edit_image_->height, 6);
    }
    // The edited row's text is skipped even when no edit image is set.
    return;
  }
  painter.DrawText(row.text, GetDrawFont(),
                   {rect.left + kIconColumn, rect.top, rect.right, rect.bottom},
                   platform::TextAlign::Near, platform::TextAlign::Center, GetTextColor().argb);
}

namespace {
// Registers the class name with the control factory, which builds the control as a container child
// through the (parent, id, rect, visible) shape.
const ControlRegistration kRegistration{L"DListBox", ControlFactory::kContainer,
                                        &ControlShape::Visible<DListBox>};
}  // namespace

}  // namespace LumoUI

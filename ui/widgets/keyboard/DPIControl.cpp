/*
 * Builds one DPI stage from two owned children, a check box and a colour swatch button, placed
 * side by side at the panel's left with the DPI number drawn after them. The constructor adds and
 * places both children. InitControl gives them the manager, which they need before they can load
 * their pictures. Every resize re-runs PlaceChildren so the pair stays vertically centred. Child
 * notifications are re-sent as the stage's own before the base panel handles them, and
 * ResetGroupCheck unchecks the same-group siblings that SiblingsOf returns.
 */
#include "ui/widgets/keyboard/DPIControl.h"

#include "ui/widgets/CCheckButton.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/Siblings.h"

namespace LumoUI {

// The colour button of a stage: a button face with the stage's colour inside it.
class DPISwatchButton : public MButton {
 public:
  static constexpr int kInset = 4;

  DPISwatchButton(MObject* parent, unsigned id, CRect rect)
      : MButton(parent, id, rect, L"", 1, 1) {}

  void SetColour(COLORREF colour) {
    colour_ = colour;
    // Repaints at once so the swatch shows the new colour.
    UpdateControl(0, 0);
  }

 protected:
  void DrawLabel(platform::Painter& painter) override {
    // The colour fills the button's rectangle shrunk by kInset on every side; a 20x20 button gets
    // a 12x12 swatch.
    painter.FillRect(GetRect().Deflate(kInset).ToPlatform(), ArgbFromColorRef(colour_));
  }

 private:
  COLORREF colour_ = 255;
};

DPIControl::DPIControl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1),
      check_box_(new CCheckButton(this, kCheckBoxId, {}, L"", 1, 1)),
      colour_button_(new DPISwatchButton(this, kColorButtonId, {})) {
  AddChild(kControls, check_box_);
  AddChild(kControls, colour_button_);
  // A new stage starts checked.
  check_box_->SetCheck(1);
  PlaceChildren();
}

void DPIControl::InitControl(PaintManager* manager) {
  MPanel::InitControl(manager);
  // The children load their pictures through the window, so they are attached first.
  check_box_->SetManager(manager);
  colour_button_->SetManager(manager);
  check_box_->SetImage(L"btn_checkbox.png", 8);
  colour_button_->SetImage(L"btn_checkbox.png", 4);
}

void DPIControl::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  PlaceChildren();
}

void DPIControl::PlaceChildren() {
  const CRect rect = GetRect();
  // Centres the 20-pixel children vertically; in a 30-pixel-high panel the top is rect.top + (30 -
  // 20) / 2 = rect.top + 5.
  const int top = rect.top + (rect.Height() - kChildSize) / 2;
  check_box_->SetControlRect({rect.left, top, rect.left + kChildSize, top + kChildSize});
  // The colour button starts one child width plus one gap from the left, at rect.left + 26.
  const int left = rect.left + kChildSize + kChildGap;
  colour_button_->SetControlRect({left, top, left + kChildSize, top + kChildSize});
}

void DPIControl::SetDPIValue(int value) {
  // An unchanged value skips the repaint.
  if (value == dpi_) return;
  dpi_ = value;
  UpdateControl(0, 0);
}

void DPIControl::SetColor(COLORREF colour) {
  colour_ = colour;
  colour_button_->SetColour(colour);
}

void DPIControl::SetCheck(int check) {
  // Any nonzero value is stored as 1.
  check_box_->SetCheck(check ? 1 : 0);
}

int DPIControl::GetCheck() const {
  return check_box_->GetCheck();
}

void DPIControl::ResetGroupCheck() {
  for (DPIControl* other : SiblingsOf<DPIControl>(*this))
    if (other->group_ == group_) other->SetCheck(0);
}

long DPIControl::OnBaseMessage(unsigned id, unsigned code, unsigned wparam, long lparam) {
  // Each child id is tested on its own; any other id reaches only the base handler.
  if (id == kCheckBoxId) SendMessageW(code, 0, kFromCheckBox);
  if (id == kColorButtonId) SendMessageW(code, 0, kFromColorButton);
  return MPanel::OnBaseMessage(id, code, wparam, lparam);
}

void DPIControl::DrawContent(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  // The number starts 2 * (20 + 6) = 52 pixels from the left, past both children and a second gap.
  const CRect text(rect.left + 2 * (kChildSize + kChildGap), rect.top, rect.right, rect.bottom);
  painter.DrawText(std::to_wstring(dpi_), GetDrawFont(), text.ToPlatform(),
                   platform::TextAlign::Near, platform::TextAlign::Center,
                   GetTextColor().GetValue());
}

}  // namespace LumoUI

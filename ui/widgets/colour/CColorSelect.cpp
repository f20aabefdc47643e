/*
 * Shows a row of preset swatches. The constructor creates them, and PlaceChildren lays them out
 * from the panel's rect. OnMessage turns a swatch press into a stored colour and a
 * NOTIFY_COLOR_CHANGED to the parent, while SetColorIndex and GetColorIndex set and read the
 * checks directly.
 */
#include "ui/widgets/colour/CColorSelect.h"

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/colour/CColorButton.h"

namespace LumoUI {

CColorSelect::CColorSelect(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {
  for (int i = 0; i < kSwatchCount; ++i) {
    // The shared group lets a press or SetCheck(1) clear the other swatches.
    auto* swatch = new CColorButton(this, kFirstSwatchId + i, {}, 1, 1);
    swatch->SetColor(kColours[i]);
    swatch->SetGroupName(L"clr_palette_group");
    swatches_[i] = swatch;
    AddChild(kControls, swatch);
  }
  PlaceChildren();
}

void CColorSelect::InitControl(PaintManager* manager) {
  MPanel::InitControl(manager);
  for (CColorButton* swatch : swatches_)
    swatch->SetManager(manager);
}

void CColorSelect::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  PlaceChildren();
}

void CColorSelect::PlaceChildren() {
  const CRect rect = GetRect();
  for (int i = 0; i < kSwatchCount; ++i) {
    // With the panel at (0, 0), swatch i spans x = 26i to 26i + 20 and y = 5 to 25; the seventh
    // ends at x = 176.
    const int left = rect.left + i * kSwatchStep;
    const int top = rect.top + kSwatchTop;
    swatches_[i]->SetControlRect({left, top, left + kSwatchSide, top + kSwatchSide});
  }
}

CColorButton* CColorSelect::GetSwatch(int index) const {
  return index >= 0 && index < kSwatchCount ? swatches_[index] : nullptr;
}

void CColorSelect::SetColorIndex(int index) {
  if (index == -1) {
    for (CColorButton* swatch : swatches_)
      swatch->SetControlCheck(0);
    return;
  }
  // SetCheck(1) also unchecks the other visible, enabled swatches.
  if (CColorButton* swatch = GetSwatch(index)) swatch->SetCheck(1);
}

int CColorSelect::GetColorIndex() const {
  for (int i = 0; i < kSwatchCount; ++i)
    if (swatches_[i]->GetCheck()) return i;
  return -1;
}

void CColorSelect::SetSelItemColor(COLORREF colour) {
  SendMessageW(NOTIFY_COLOR_CHANGED, 0, static_cast<long>(colour));
}

long CColorSelect::OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) {
  // Id 633 gives index 2. Ids below 631 go negative and, like those past 637, find no swatch, so
  // the base class handles them.
  const int index = static_cast<int>(id) - static_cast<int>(kFirstSwatchId);
  CColorButton* swatch = GetSwatch(index);
  if (!swatch) return MPanel::OnMessage(id, code, wparam, lparam);
  // The swatches' own codes stay inside: the parent hears code 27 only.
  if (code != NOTIFY_PRESSED) return 0;
  const COLORREF colour = swatch->GetColor();
  // A black swatch (0) is neither stored nor sent.
  if (colour == 0) return 0;
  colour_ = colour;
  SendMessageW(NOTIFY_COLOR_CHANGED, static_cast<unsigned>(index), static_cast<long>(colour));
  return 0;
}

namespace {
const ControlRegistration kRegistration{L"CColorSelect", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<CColorSelect>};
}  // namespace

}  // namespace LumoUI

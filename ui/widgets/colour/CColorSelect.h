#pragma once

#include <array>

#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/widgets/MPanel.h"

namespace LumoUI {

class CColorButton;

// A row of seven preset swatches (ids 631 to 637, group "clr_palette_group"): red, green, blue,
// yellow, magenta, cyan, white. Pressing one sends code 27 with its index in wParam and its
// colour in lParam.
class LUMOUI_API CColorSelect : public MPanel {
 public:
  static constexpr unsigned kFirstSwatchId = 631;
  static constexpr int kSwatchCount = 7;
  static constexpr int kSwatchSide = 20;
  static constexpr int kSwatchStep = 26;
  static constexpr int kSwatchTop = 5;
  static constexpr std::array<COLORREF, kSwatchCount> kColours{
      0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

  CColorSelect(MObject* parent, unsigned id, CRect rect, int visible);

  // Checks swatch 0 to 6; -1 unchecks them all; any other index is ignored.
  void SetColorIndex(int index);
  // The checked swatch, -1 when none is.
  int GetColorIndex() const;
  COLORREF GetSelectColor() const { return colour_; }
  void SetSelectColor(COLORREF colour) { colour_ = colour; }
  // Tells the parent: code 27 with the colour in lParam.
  void SetSelItemColor(COLORREF colour);
  CColorButton* GetSwatch(int index) const;

  void InitControl(PaintManager* manager) override;
  void SetControlRect(CRect rect) override;
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;

 private:
  void PlaceChildren();

  std::array<CColorButton*, kSwatchCount> swatches_{};
  COLORREF colour_ = 0;
};

}  // namespace LumoUI

#pragma once

#include <array>
#include <string>

#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/widgets/MPanel.h"

namespace LumoUI {

class CColorButton;
class MEdit;
class MPalette;
class MSpinButton;
class MText;

// A complete colour picker: a row of eight preset swatches (631 to 638), the hue/lightness
// palette (620) below them, a preview swatch (622) at its right, red, green and blue spin boxes
// (654 to 656, labelled by 650 to 652) and a hex field (657, labelled by 653). Whichever child
// the user changes, the others follow, and the parent gets code 27 with the colour in lParam.
// Everything fits in about 340 x 210 pixels.
class LUMOUI_API CColorPalette : public MPanel {
 public:
  static constexpr unsigned kFirstSwatchId = 631;
  static constexpr int kSwatchCount = 8;
  static constexpr unsigned kPaletteId = 620;
  static constexpr unsigned kPreviewId = 622;
  static constexpr unsigned kFirstLabelId = 650;
  static constexpr unsigned kRedSpinId = 654;
  static constexpr unsigned kGreenSpinId = 655;
  static constexpr unsigned kBlueSpinId = 656;
  static constexpr unsigned kHexEditId = 657;
  static constexpr int kSwatchSide = 20;
  static constexpr int kSwatchStep = 26;
  static constexpr int kPaletteWidth = 233;
  static constexpr int kPreviewSide = 50;
  static constexpr std::array<COLORREF, kSwatchCount> kColours{
      0x001B55, 0x23A2F9, 0x31FEFE, 0x29FF4C, 0xFEFF50, 0xFC1517, 0x7F007C, 0xFC00F7};
  static constexpr COLORREF kPreviewColour = 0x00E1FF;

  CColorPalette(MObject* parent, unsigned id, CRect rect, int visible);

  COLORREF GetSelectColor() const { return colour_; }
  // Shows the colour in every child (the preview too) without telling the parent.
  void SetSelectColor(COLORREF colour);
  // The preview takes the colour while it is checked; then the parent gets code 27.
  void SetSelItemColor(COLORREF colour);
  bool SetThumbImage(const wchar_t* path);
  void SetTextColor(Color colour) override;
  // Lays the children out again and repaints.
  void UpdateControlEx();

  MPalette* GetPalette() const { return palette_; }
  CColorButton* GetPreview() const { return preview_; }
  CColorButton* GetSwatch(int index) const;
  MSpinButton* GetSpin(int channel) const;
  MEdit* GetHexEdit() const { return hex_; }

  void InitControl(PaintManager* manager) override;
  void SetControlRect(CRect rect) override;
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;

 private:
  // Where a change came from: that child already shows it.
  enum class Source { None, Palette, Spins, Hex };
  void ShowColour(COLORREF colour, Source source);
  COLORREF SpinColour() const;
  void PlaceChildren();

  std::array<CColorButton*, kSwatchCount> swatches_{};
  MPalette* palette_;
  CColorButton* preview_;
  std::array<MText*, 4> labels_{};
  std::array<MSpinButton*, 3> spins_{};
  MEdit* hex_;
  COLORREF colour_ = kPreviewColour;
};

// The colour as six capital hex digits, red first ("FF8000").
LUMOUI_API std::wstring HexFromColorRef(COLORREF colour);
// Six hex digits, red first, as a colour; false for any other text.
bool ColorRefFromHex(const std::wstring& text, COLORREF& colour);

}  // namespace LumoUI

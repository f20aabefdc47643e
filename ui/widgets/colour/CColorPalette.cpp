/*
 * Builds and runs the full colour picker. The constructor creates every child at an empty rect,
 * PlaceChildren sizes them from the panel's rect, and InitControl hands each one the paint
 * manager. Every change arrives through OnMessage, which passes the new colour to ShowColour so
 * the other children follow, then to SetSelItemColor, which updates the checked preview and sends
 * NOTIFY_COLOR_CHANGED to the parent. HexFromColorRef and ColorRefFromHex convert between the hex
 * field's text and a COLORREF.
 */
#include "ui/widgets/colour/CColorPalette.h"

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MSpinButton.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/colour/CColorButton.h"
#include "ui/widgets/colour/MPalette.h"

namespace LumoUI {
namespace {

constexpr int kPaletteTopOffset = 22;
constexpr int kPaletteBottomMargin = 4;
constexpr int kColumnGap = 12;
constexpr int kRowsTopOffset = 60;
constexpr int kRowStep = 26;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 14;
constexpr int kFieldWidth = 72;
constexpr const wchar_t* kLabels[] = {L"R", L"G", L"B", L"#"};

// Returns the value of one hex digit in either case, or -1 so the caller can reject the whole
// text.
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

// Red is the COLORREF's low byte, so it is written first: RGB(255, 128, 0) is 0x0080FF and gives
// "FF8000".
std::wstring HexFromColorRef(COLORREF colour) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (colour >> shift) & 0xFF;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

bool ColorRefFromHex(const std::wstring& text, COLORREF& colour) {
  // Only exactly six digits pass. "FFF", "#FF8000" and a half-typed value fail, and colour is left
  // untouched.
  if (text.size() != 6) return false;
  COLORREF value = 0;
  for (size_t i = 0; i < 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    // Pairs in order red, green, blue: the pair's byte lands at 0, 8 and 16.
    value |= static_cast<COLORREF>(digit) << ((i / 2) * 8 + (i % 2 ? 0 : 4));
  }
  colour = value;
  return true;
}

CColorPalette::CColorPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1),
      palette_(new MPalette(this, kPaletteId, {}, 1)),
      preview_(new CColorButton(this, kPreviewId, {}, 1, 1)),
      hex_(new MEdit(this, kHexEditId, {}, L"", 1, 1)) {
  // The swatches share one group, so pressing one unchecks the others; the preview gets its own
  // group and is not unchecked by them.
  for (int i = 0; i < kSwatchCount; ++i) {
    auto* swatch = new CColorButton(this, kFirstSwatchId + i, {}, 1, 1);
    swatch->SetColor(kColours[i]);
    swatch->SetGroupName(L"clr_palette_group");
    swatches_[i] = swatch;
    AddChild(kControls, swatch);
  }
  AddChild(kControls, palette_);
  preview_->SetGroupName(L"clr_sel_group");
  preview_->SetColor(kPreviewColour);
  // The preview must be checked for SetSelItemColor to recolour it.
  preview_->SetCheck(1);
  AddChild(kControls, preview_);
  for (int i = 0; i < 4; ++i) {
    labels_[i] = new MText(this, kFirstLabelId + i, {}, kLabels[i], 1);
    AddChild(kControls, labels_[i]);
  }
  for (int i = 0; i < 3; ++i) {
    spins_[i] = new MSpinButton(this, kRedSpinId + i, {}, 1, 1);
    // The range keeps each value within a byte, which SpinColour relies on when it casts to
    // uint8_t.
    spins_[i]->SetRange(0, 255);
    AddChild(kControls, spins_[i]);
  }
  hex_->SetLimitText(6);
  AddChild(kControls, hex_);
  PlaceChildren();
  // Source::None writes the start colour into the spins, palette and hex field without notifying
  // the parent.
  ShowColour(colour_, Source::None);
}

void CColorPalette::InitControl(PaintManager* manager) {
  MPanel::InitControl(manager);
  for (MControl* child : GetControls())
    child->SetManager(manager);
  palette_->SetThumbImage(L"img_palette_thumb.png");
}

void CColorPalette::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  PlaceChildren();
}

void CColorPalette::UpdateControlEx() {
  PlaceChildren();
  UpdateControl(1, 0);
}

void CColorPalette::PlaceChildren() {
  const CRect rect = GetRect();
  // With the panel at (0, 0), swatch i spans x = 26i to 26i + 20, so the eighth ends at 202, with
  // 6-pixel gaps between swatches.
  for (int i = 0; i < kSwatchCount; ++i) {
    const int left = rect.left + i * kSwatchStep;
    swatches_[i]->SetControlRect({left, rect.top, left + kSwatchSide, rect.top + kSwatchSide});
  }
  const CRect palette{rect.left, rect.top + kPaletteTopOffset, rect.left + kPaletteWidth,
                      rect.bottom - kPaletteBottomMargin};
  palette_->SetControlRect(palette);
  palette_->SetPalletHeight(palette.Height() - 2);
  // The preview, labels and fields share one column 12 pixels right of the palette: with the panel
  // at (0, 0) it starts at x = 245.
  const int column = palette.right + kColumnGap;
  preview_->SetControlRect(
      {column, palette.top, column + kPreviewSide, palette.top + kPreviewSide});
  for (int row = 0; row < 4; ++row) {
    // Rows start 60 pixels below the palette's top, under the 50-pixel preview, and step 26, so
    // row 3 (the hex field) starts at palette.top + 138.
    const int top = palette.top + kRowsTopOffset + row * kRowStep;
    labels_[row]->SetControlRect({column, top, column + kLabelWidth, top + kRowHeight});
    const CRect field{column + kLabelWidth + 2, top, column + kLabelWidth + 2 + kFieldWidth,
                      top + kRowHeight};
    if (row < 3) {
      spins_[row]->SetControlRect(field);
    } else {
      hex_->SetControlRect(field);
    }
  }
}

CColorButton* CColorPalette::GetSwatch(int index) const {
  // Out-of-range indexes give null. OnMessage relies on this to tell a swatch id from any other
  // id, negative offsets included.
  return index >= 0 && index < kSwatchCount ? swatches_[index] : nullptr;
}

MSpinButton* CColorPalette::GetSpin(int channel) const {
  return channel >= 0 && channel < 3 ? spins_[channel] : nullptr;
}

void CColorPalette::SetTextColor(Color colour) {
  MPanel::SetTextColor(colour);
  for (MText* label : labels_)
    label->SetTextColor(colour);
  hex_->SetTextColor(colour);
  for (MSpinButton* spin : spins_)
    spin->SetTextColor(colour);
  UpdateControl(0, 0);
}

bool CColorPalette::SetThumbImage(const wchar_t* path) {
  return palette_->SetThumbImage(path);
}

COLORREF CColorPalette::SpinColour() const {
  return RGB(static_cast<uint8_t>(spins_[0]->GetValue()),
             static_cast<uint8_t>(spins_[1]->GetValue()),
             static_cast<uint8_t>(spins_[2]->GetValue()));
}

void CColorPalette::ShowColour(COLORREF colour, Source source) {
  // The top byte is dropped, so the colour stored, compared and sent is 24-bit.
  colour_ = colour & 0xFFFFFF;
  // The child named by source already shows the colour and is not set again; for the hex field
  // this leaves the user's text as typed, such as lowercase "ff8000".
  if (source != Source::Spins) {
    spins_[0]->SetValue(colour_ & 0xFF);
    spins_[1]->SetValue((colour_ >> 8) & 0xFF);
    spins_[2]->SetValue((colour_ >> 16) & 0xFF);
  }
  if (source != Source::Palette) palette_->SetSelectColor(colour_);
  if (source != Source::Hex) {
    hex_->SetControlTitle(HexFromColorRef(colour_).c_str());
    hex_->UpdateControl(0, 0);
  }
}

void CColorPalette::SetSelectColor(COLORREF colour) {
  ShowColour(colour, Source::None);
  // The preview takes colour_, the masked value, not the argument.
  preview_->SetColor(colour_);
}

void CColorPalette::SetSelItemColor(COLORREF colour) {
  // While the preview is unchecked it keeps its colour, but the parent is told either way.
  if (preview_->GetCheck() && preview_->GetColor() != colour) preview_->SetColor(colour);
  SendMessageW(NOTIFY_COLOR_CHANGED, 0, static_cast<long>(colour));
}

long CColorPalette::OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) {
  // Every handled branch falls through to SetSelItemColor below; a branch that returns early tells
  // the parent nothing.
  if (id == kPaletteId && code == NOTIFY_COLOR_CHANGED) {
    ShowColour(palette_->GetSelectColor(), Source::Palette);
  } else if (id >= kRedSpinId && id <= kBlueSpinId && code == NOTIFY_SPIN_CHANGED) {
    ShowColour(SpinColour(), Source::Spins);
  } else if (id == kPreviewId && code == NOTIFY_PRESSED) {
    // Pressing the preview shows its colour everywhere again and resends it.
    ShowColour(preview_->GetColor(), Source::None);
  } else if (GetSwatch(static_cast<int>(id) - static_cast<int>(kFirstSwatchId)) &&
             code == NOTIFY_PRESSED) {
    const CColorButton* swatch = swatches_[id - kFirstSwatchId];
    // Ignores an unchecked swatch and one holding black (0).
    if (!swatch->GetCheck() || swatch->GetColor() == 0) return 0;
    ShowColour(swatch->GetColor(), Source::None);
  } else if (id == kHexEditId && code == NOTIFY_TEXT_CHANGED) {
    COLORREF colour = 0;
    // Text that is not a full six-digit colour, such as a value still being typed, changes
    // nothing.
    if (!ColorRefFromHex(hex_->GetEditText(), colour)) return 0;
    ShowColour(colour, Source::Hex);
  } else if (id == MPanel::kVerticalBarId || id == MPanel::kHorizontalBarId) {
    // Only the panel's own scroll bars go to the base class.
    return MPanel::OnMessage(id, code, wparam, lparam);
  } else {
    // The children's other codes stay inside: the parent hears code 27 only.
    return 0;
  }
  SetSelItemColor(colour_);
  return 0;
}

namespace {
const ControlRegistration kRegistration{L"CColorPalette", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<CColorPalette>};
}  // namespace

}  // namespace LumoUI

/*
 * Keeps one colour both as HSL values and as a COLORREF, and lets the user pick it with the mouse
 * in a hue/lightness field and a saturation bar. Both are painted from one bitmap. Its columns
 * below kHueSteps hold the field, which the constructor fills through UpdatePaletteData. Its
 * columns from kBarColumn hold the bar, which UpdateBarData refills whenever hue or lightness
 * changes. A press in the field or the bar starts a drag that PickInField or PickInBar continues
 * on each move until release; each pick updates hsl_, then colour_, then the thumb or mark, and a
 * notification goes out only when the COLORREF changed.
 */
#include "ui/widgets/colour/MPalette.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {
namespace {

// 370 + 16 = 386 columns in all: the field's, then the bar's kBarWidth columns from kBarColumn.
constexpr int kBitmapWidth = MPalette::kBarColumn + MPalette::kBarWidth;
constexpr uint32_t kMarkArgb = 0xFFFFFFFF;

// The lightness a field row shows or a pick gives, `offset` of `height` rows down.
int LightnessAt(int offset, int height) {
  // Row 0 maps to kLowestLightness and row `height` maps to kLightnessSteps, linearly; for
  // example, offset = height / 2 gives kLowestLightness plus half the range. The clamp keeps
  // points above or below the field inside that range.
  return std::clamp(
      offset * (kLightnessSteps - MPalette::kLowestLightness) / height + MPalette::kLowestLightness,
      MPalette::kLowestLightness, kLightnessSteps);
}

}  // namespace

MPalette::MPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1),
      colour_(ColorRefFromHsl(hsl_)),
      bitmap_(kBitmapWidth, kSaturationSteps) {
  // Both parts of the bitmap must be filled before the first paint draws from them.
  UpdatePaletteData();
  UpdateBarData();
  const CRect field = GetFieldRect();
  // Puts the thumb at the default colour's hue and lightness, the inverse of what PickInField
  // computes.
  thumb_ = {field.left + field.Width() * hsl_.hue / kHueSteps,
            field.top + (hsl_.lightness - kLowestLightness) * field_height_ /
                            (kLightnessSteps - kLowestLightness)};
}

CRect MPalette::GetFieldRect() const {
  const CRect rect = GetRect();
  return {rect.left, rect.top, rect.right - kFieldRightMargin, rect.top + field_height_};
}

CRect MPalette::GetBarRect() const {
  const CRect rect = GetRect();
  return {rect.right - kBarWidth, rect.top, rect.right, rect.top + field_height_};
}

void MPalette::SetPalletHeight(int height) {
  if (height <= 0) return;
  field_height_ = height;
  UpdateControl(1, 0);
}

bool MPalette::SetThumbImage(const wchar_t* path) {
  if (!path || !GetManager()) return false;
  auto image = GetManager()->AddImgResInfo(path, 1);
  if (!image) return false;
  thumb_image_ = std::move(image);
  UpdateControl(1, 0);
  return true;
}

void MPalette::UpdatePaletteData() {
  for (int y = 0; y < kSaturationSteps; ++y) {
    // Every field pixel gets full saturation; saturation is left to the bar.
    const int lightness = LightnessAt(y, kSaturationSteps);
    for (int hue = 0; hue < kHueSteps; ++hue)
      bitmap_.SetPixel(hue, y,
                       ArgbFromColorRef(ColorRefFromHsl({hue, kSaturationSteps, lightness})));
  }
}

void MPalette::UpdateBarData() {
  for (int saturation = 0; saturation < kSaturationSteps; ++saturation) {
    // Each bitmap row of the bar is one saturation step at the current hue and lightness, so the
    // bar must be refilled after either of them changes.
    const uint32_t argb = ArgbFromColorRef(ColorRefFromHsl({hsl_.hue, saturation, hsl_.lightness}));
    for (int x = kBarColumn; x < kBitmapWidth; ++x)
      bitmap_.SetPixel(x, saturation, argb);
  }
}

void MPalette::TakeHsl() {
  colour_ = ColorRefFromHsl(hsl_);
}

bool MPalette::PickInField(CPoint point) {
  const CRect field = GetFieldRect();
  if (field.Width() <= 0 || field.Height() <= 0) return false;
  // Worked: a 238-wide control gives a 200-wide field, and x = 100 past its left edge gives hue
  // 100 * kHueSteps / 200, half of kHueSteps.
  hsl_.hue = std::clamp((point.x - field.left) * kHueSteps / field.Width(), 0, kHueSteps);
  hsl_.lightness = LightnessAt(point.y - field.top, field.Height());
  // The thumb stays on the field's last pixel row and column even when the point lies beyond them.
  thumb_ = {std::clamp(point.x, field.left, field.right - 1),
            std::clamp(point.y, field.top, field.bottom - 1)};
  TakeHsl();
  UpdateBarData();
  UpdateControl(1, 0);
  return true;
}

bool MPalette::PickInBar(CPoint point) {
  const CRect bar = GetBarRect();
  if (bar.Width() <= 0 || bar.Height() <= 0) return false;
  // Worked: with the default 150-pixel height, y = 75 below the bar's top gives kSaturationSteps /
  // 2. The bar is not refilled, because it depends only on hue and lightness.
  hsl_.saturation =
      std::clamp((point.y - bar.top) * kSaturationSteps / bar.Height(), 0, kSaturationSteps);
  TakeHsl();
  UpdateControl(1, 0);
  return true;
}

void MPalette::NotifyWhenChanged(COLORREF before) {
  // The comparison is on COLORREFs, so a pick that moves the HSL values but yields the same colour
  // sends nothing.
  if (colour_ != before) SendMessageW(NOTIFY_COLOR_CHANGED, colour_, 0);
}

void MPalette::SetSelectColor(COLORREF colour) {
  // Only the low 24 bits are kept. Nothing is sent from here; only mouse picks notify.
  colour_ = colour & 0xFFFFFF;
  hsl_ = HslFromColorRef(colour_);
  const CRect field = GetFieldRect();
  if (field.Width() > 0 && field.Height() > 0) {
    const int x = field.left + field.Width() * hsl_.hue / kHueSteps;
    const int y = field.top + (hsl_.lightness - kLowestLightness) * field.Height() /
                                  (kLightnessSteps - kLowestLightness);
    thumb_ = {std::clamp(x, field.left, field.right - 1),
              std::clamp(y, field.top, field.bottom - 1)};
  }
  UpdateBarData();
  UpdateControl(1, 0);
}

int MPalette::OnControlLButtonDown(unsigned, CPoint point) {
  const COLORREF before = colour_;
  // The field ends 38 pixels left of the right edge and the bar starts 16 pixels left of it, so a
  // press in the 22-pixel gap between them returns 0.
  if (GetFieldRect().PtInRect(point)) {
    field_drag_ = PickInField(point);
  } else if (GetBarRect().PtInRect(point)) {
    bar_drag_ = PickInBar(point);
  } else {
    return 0;
  }
  NotifyWhenChanged(before);
  return 1;
}

int MPalette::OnControlMouseMove(unsigned, CPoint point) {
  const COLORREF before = colour_;
  if (field_drag_) {
    // A field drag ignores moves outside the field and leaves the thumb at the last point inside;
    // a bar drag follows the pointer anywhere, clamped to the bar's ends.
    if (GetFieldRect().PtInRect(point)) PickInField(point);
  } else if (bar_drag_) {
    PickInBar(point);
  } else {
    return GetRect().PtInRect(point);
  }
  NotifyWhenChanged(before);
  return 1;
}

int MPalette::OnControlLButtonUp(unsigned, CPoint) {
  const bool dragged = field_drag_ || bar_drag_;
  field_drag_ = bar_drag_ = false;
  return dragged;
}

void MPalette::DrawControl(platform::Painter& painter, CRect) {
  const CRect field = GetFieldRect();
  const CRect bar = GetBarRect();
  if (field.Width() > 0 && field.Height() > 0)
    painter.DrawImage(bitmap_, {0, 0, kHueSteps, kSaturationSteps}, field.ToPlatform());
  if (bar.Width() > 0 && bar.Height() > 0) {
    painter.DrawImage(bitmap_, {kBarColumn, 0, kBitmapWidth, kSaturationSteps}, bar.ToPlatform());
    // Worked: half of kSaturationSteps on a 150-pixel bar puts the mark 75 pixels down. The min
    // keeps the two-pixel mark inside the bar at full saturation.
    const int mark = bar.top + hsl_.saturation * bar.Height() / kSaturationSteps;
    painter.FillRect(
        {bar.left, std::min(mark, bar.bottom - 2), bar.right, std::min(mark, bar.bottom - 2) + 2},
        kMarkArgb);
  }
  if (thumb_image_) {
    const int w = thumb_image_->frame_width, h = thumb_image_->height;
    painter.DrawImage(
        *thumb_image_->image, {0, 0, w, h},
        {thumb_.x - w / 2, thumb_.y - h / 2, thumb_.x - w / 2 + w, thumb_.y - h / 2 + h});
  } else {
    painter.RoundedRect(thumb_.x - 4.5, thumb_.y - 4.5, 9, 9, 4.5, 4.5, kMarkArgb, 2, false, 0);
  }
}

namespace {
const ControlRegistration kRegistration{L"MPalette", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<MPalette>};
}  // namespace

}  // namespace LumoUI

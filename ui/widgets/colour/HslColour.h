#pragma once

#include "ui/core/Color.h"

namespace LumoUI {

// A colour as the palette works with it: hue 0 to 360, saturation and lightness 0 to 200.
struct HslColour {
  int hue = 0;
  int saturation = 0;
  int lightness = 0;
  bool operator==(const HslColour&) const = default;
};

inline constexpr int kHueSteps = 360;
inline constexpr int kSaturationSteps = 200;
inline constexpr int kLightnessSteps = 200;

// The usual HSL formula on the palette's units (values outside them are clamped).
COLORREF ColorRefFromHsl(HslColour hsl);
// The HSL form of a colour, rounded to the palette's units.
HslColour HslFromColorRef(COLORREF colour);

}  // namespace LumoUI

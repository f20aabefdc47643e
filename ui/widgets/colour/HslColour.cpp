/*
 * Converts between COLORREF and the palette's integer HSL units with the usual HSL formulas.
 * ColorRefFromHsl scales the units to 0 to 1 and builds each channel with HueChannel, and
 * HslFromColorRef goes back and rounds to the units.
 */
#include "ui/widgets/colour/HslColour.h"

#include <algorithm>
#include <cmath>

namespace LumoUI {
namespace {

double HueChannel(double p, double q, double t) {
  // t is wrapped into 0 to 1 once, which covers h ± 1/3 for h in 0 to 1.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

uint8_t ToByte(double unit) {
  return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

}  // namespace

COLORREF ColorRefFromHsl(HslColour hsl) {
  const double h = std::clamp(hsl.hue, 0, kHueSteps) / double{kHueSteps};
  const double s = std::clamp(hsl.saturation, 0, kSaturationSteps) / double{kSaturationSteps};
  const double l = std::clamp(hsl.lightness, 0, kLightnessSteps) / double{kLightnessSteps};
  // With no saturation the colour is grey: every channel equals the lightness.
  if (s == 0) return RGB(ToByte(l), ToByte(l), ToByte(l));
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  // Example: hue 0, saturation 200 and lightness 100 give q = 1 and p = 0; red reads t = 1/3 and
  // gets 255, while green and blue get 0.
  return RGB(ToByte(HueChannel(p, q, h + 1.0 / 3)), ToByte(HueChannel(p, q, h)),
             ToByte(HueChannel(p, q, h - 1.0 / 3)));
}

HslColour HslFromColorRef(COLORREF colour) {
  const double r = (colour & 0xFF) / 255.0;
  const double g = ((colour >> 8) & 0xFF) / 255.0;
  const double b = ((colour >> 16) & 0xFF) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  const double l = (high + low) / 2;
  double h = 0;
  double s = 0;
  if (high > low) {
    const double d = high - low;
    s = l > 0.5 ? d / (2 - high - low) : d / (high + low);
    if (high == r) {
      h = (g - b) / d + (g < b ? 6 : 0);
    } else if (high == g) {
      h = (b - r) / d + 2;
    } else {
      h = (r - g) / d + 4;
    }
    h /= 6;
  }
  // Rounding can give 360 for hues just below red, so % folds it to 0.
  return {static_cast<int>(std::lround(h * kHueSteps)) % kHueSteps,
          static_cast<int>(std::lround(s * kSaturationSteps)),
          static_cast<int>(std::lround(l * kLightnessSteps))};
}

}  // namespace LumoUI

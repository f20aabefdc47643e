/*
 * Paints the 256 by 64 colour picture for each colour scheme. FillColourScheme picks a path by
 * scheme number. Schemes 17 and 18 colour each entry by its angle around a centre point. Step
 * schemes 9 to 14 pick rows from a short list of colours through StepIndex. The remaining schemes
 * build one row of column colours and copy it to every row. Brightness 0..100 becomes a channel
 * scale c of 0..255, which Scaled, HueColour and RainbowColour all apply.
 */
#include "app/light/ColourSchemes.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Red goes in the low byte and blue in the third, giving 0x00BBGGRR.
constexpr uint32_t Rgb(int red, int green, int blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue) << 16;
}

// Scales each channel by c / 256.
uint32_t Scaled(uint32_t colour, int c) {
  // Dividing by 256 means c = 255 turns a channel of 255 into 254.
  const int red = static_cast<int>(colour & 0xFF) * c / 256;
  const int green = static_cast<int>(colour >> 8 & 0xFF) * c / 256;
  const int blue = static_cast<int>(colour >> 16 & 0xFF) * c / 256;
  return Rgb(red, green, blue);
}

constexpr uint32_t kSolidColours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x0040FF, 0x00FFFF,
                                      0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0040};

constexpr uint32_t kGreenYellowRed[] = {0x00FF00, 0x00FFFF, 0x0000FF};
constexpr uint32_t kGreenWhiteRed[] = {0x00FF00, 0xFFFFFF, 0x0000FF};
constexpr uint32_t kBlueCyanWhite[] = {0xFF0000, 0xFFFF00, 0xFFFFFF};
constexpr uint32_t kRedWhiteBlue[] = {0x0000FF, 0xFFFFFF, 0xFF0000};
constexpr uint32_t kRedToMagenta[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
constexpr uint32_t kMagentaToRed[] = {0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF};

// A scheme without a step list gives an empty span, which FillColourScheme takes to mean that the
// scheme is not a step scheme.
std::span<const uint32_t> Steps(int scheme) {
  switch (scheme) {
    case 9:
      return kGreenYellowRed;
    case 10:
      return kGreenWhiteRed;
    case 11:
      return kBlueCyanWhite;
    case 12:
      return kRedWhiteBlue;
    case 13:
      return kRedToMagenta;
    case 14:
      return kMagentaToRed;
    default:
      return {};
  }
}

// Row 0 spreads the steps out from the middle; the other rows go up through them.
int StepIndex(int n, int x, int y) {
  int index = 0;
  if (y > 0) {
    // With n = 3, row 1 gives 3 - 3/63 = 2.95, so index 2. Row 63 gives index 0. In row 0, x = 64
    // gives 1.5, so index 1; x = 0 gives 3, clamped to 2; x = 255 gives 127 * 3 / 128 = 2.
    index = static_cast<int>(n - n / 63.0 * y);
  } else if (x >= 128) {
    index = (x - 128) * n / 128;
  } else {
    index = static_cast<int>(n - n / 128.0 * x);
  }
  return std::clamp(index, 0, n - 1);
}

uint32_t RainbowColour(int x, float hue, int c) {
  // The factor spreads the 256 columns over about 360 degrees; subtracting the hue shifts the
  // pattern as it moves. The double modulo brings negative values into 0..359.
  const int degrees = ((static_cast<int>(x * 1.4117647 - hue) % 360) + 360) % 360;
  const double t = degrees / 360.0 * 2 * 3.14;
  const auto channel = [&](double angle) {
    // Each channel is a sine mapped to 0..254 and scaled by c/256; the other two channels are
    // offset by about a third of a turn.
    return c * static_cast<int>((std::sin(angle) + 1) * 127) / 256;
  };
  return Rgb(channel(t), channel(t - 2.0933335), channel(t + 2.0933335));
}

// The angle of every entry around (128, centre_y), 0..359, worked out once.
std::array<int16_t, kPictureWidth * kPictureHeight> AnglesAround(int centre_y) {
  std::array<int16_t, kPictureWidth * kPictureHeight> angles{};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const double degrees = std::atan2(y - centre_y, x - 128) * 180.0 / 3.14159265358979;
      // atan2 gives -180..180 degrees; adding 180 and taking modulo 360 maps that to 0..359.
      angles[y * kPictureWidth + x] = static_cast<int16_t>(static_cast<int>(degrees + 180) % 360);
    }
  }
  return angles;
}

int AngleAround(int x, int y, int centre_y) {
  // The function-local statics compute each table once, on first use. Any centre other than 32
  // reads the bottom table.
  static const auto around_middle = AnglesAround(32);
  static const auto around_bottom = AnglesAround(64);
  return (centre_y == 32 ? around_middle : around_bottom)[y * kPictureWidth + x];
}

}  // namespace

uint32_t HueColour(int hue, int value) {
  // Worked example: hue 90 with value 255 is sector 1, with rising = 127 and falling = 128, which
  // gives Rgb(128, 255, 0).
  hue = ((hue % 360) + 360) % 360;
  const int sector = hue / 60;
  const int rising = value * (hue % 60) / 60;
  const int falling = value - rising;
  switch (sector) {
    case 0:
      return Rgb(value, rising, 0);
    case 1:
      return Rgb(falling, value, 0);
    case 2:
      return Rgb(0, value, rising);
    case 3:
      return Rgb(0, falling, value);
    case 4:
      return Rgb(rising, 0, value);
    default:
      return Rgb(value, 0, falling);
  }
}

void FillColourScheme(int scheme, int brightness, float hue, Picture& table) {
  // Brightness 50 gives 127.5, truncated to c = 127.
  const int c = static_cast<int>(std::clamp(brightness, 0, 100) * 2.55);
  const int whole_hue = static_cast<int>(hue);
  if (scheme >= 17 && scheme <= 18) {
    // The angle plus the moving hue can pass 360: HueColour wraps it.
    const int centre_y = scheme == 17 ? 32 : 64;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x)
        table[y * kPictureWidth + x] = HueColour(AngleAround(x, y, centre_y) + whole_hue, c);
    return;
  }
  // The other schemes change along the columns only, except in the step schemes' rows.
  std::array<uint32_t, kPictureWidth> columns{};
  for (int x = 0; x < kPictureWidth; ++x) {
    uint32_t colour = 0;
    // Any scheme that matches no branch leaves its columns 0, which is black.
    if (scheme >= 0 && scheme <= 8) {
      colour = Scaled(kSolidColours[scheme], c);
    } else if (scheme == 15) {
      colour = RainbowColour(x, hue, c);
    } else if (scheme == 20) {
      // Scheme 20 works out one rainbow colour at column 1 and copies column 0 into every later
      // column, so the whole picture is one colour. Scheme 19 does the same with a hue colour.
      colour = x == 0 ? RainbowColour(1, hue, c) : columns[0];
    } else if (scheme == 16) {
      // Subtracting x makes the hue fall from left to right, and the moving hue shifts it.
      colour = HueColour(256 - x + whole_hue, c);
    } else if (scheme == 19) {
      colour = x == 0 ? HueColour(whole_hue, c) : columns[0];
    }
    columns[x] = colour;
  }
  const auto steps = Steps(scheme);
  const int n = static_cast<int>(steps.size());
  for (int y = 0; y < kPictureHeight; ++y) {
    uint32_t* row = &table[y * kPictureWidth];
    if (n == 0) {
      std::copy(columns.begin(), columns.end(), row);
    } else if (y > 0) {
      // Rows below row 0 take one step across their whole width, so they form flat bands.
      std::fill(row, row + kPictureWidth, Scaled(steps[StepIndex(n, 0, y)], c));
    } else {
      for (int x = 0; x < kPictureWidth; ++x)
        row[x] = Scaled(steps[StepIndex(n, x, 0)], c);
    }
  }
}

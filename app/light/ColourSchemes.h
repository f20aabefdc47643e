#pragma once

#include <array>
#include <cstdint>

// The music pictures are 256 columns by 64 rows of colours 0x00BBGGRR, entry y * 256 + x.
constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 64;
using Picture = std::array<uint32_t, kPictureWidth * kPictureHeight>;

// Fills `table` with colour scheme `scheme` (0 black ... 20 one rainbow colour) at `brightness`
// percent, for the moving schemes at `hue` degrees. Unknown schemes are black.
void FillColourScheme(int scheme, int brightness, float hue, Picture& table);

// Hue 0..359 (taken modulo 360), saturation 255 and value 0..255 to 0x00BBGGRR.
uint32_t HueColour(int hue, int value);

#include "sim/FirmwareStateText.h"

#include <cstdio>

#include "sim/SimulatedFirmware.h"

namespace sim {

namespace {

// 0x00BBGGRR as RRGGBB.
std::string Rgb(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, colour >> 8 & 0xFF,
                colour >> 16 & 0xFF);
  return text;
}

template <size_t N>
std::string Bytes(const std::array<uint8_t, N>& bytes) {
  std::string text;
  for (const uint8_t byte : bytes)
    text += " " + std::to_string(byte);
  return text;
}

}  // namespace

std::string FirmwareStateText(const SimulatedFirmware& firmware) {
  const SimulatedFirmware::ParameterLight light = firmware.GetParameterLight();
  std::string text = "parameter_light " + std::to_string(light.mode) + " " +
                     std::to_string(light.flags) + " " + Rgb(light.colour) + " " +
                     std::to_string(light.brightness) + "\n";
  text += "feature_light" + Bytes(firmware.FeatureLight()) + "\n";
  text += "framed_light" + Bytes(firmware.FramedLight()) + "\n";
  for (int position = 0; position < SimulatedFirmware::kPositions; ++position) {
    const int64_t colour = firmware.KeyColour(position);
    if (colour >= 0)
      text += "key_colour " + std::to_string(position) + " " + Rgb(static_cast<uint32_t>(colour)) +
              "\n";
  }
  text += "live_started " + std::to_string(firmware.LiveStarted() ? 1 : 0) + "\n";
  text += "live_frames " + std::to_string(firmware.LiveFrames()) + "\n";
  for (int position = 0; position < SimulatedFirmware::kPositions; ++position) {
    const uint32_t colour = firmware.LiveColour(position);
    if (colour != 0) text += "live_colour " + std::to_string(position) + " " + Rgb(colour) + "\n";
  }
  text += "music_style " + std::to_string(firmware.MusicStyle()) + "\n";
  text += "music_level " + std::to_string(firmware.MusicLevel()) + "\n";
  return text;
}

}  // namespace sim

/*
 * Scales a loudness by the sensitivity slider into the one-byte level sent with the music style.
 */
#include "app/light/MusicLevel.h"

#include <algorithm>

#include "app/device/KeyboardCommands.h"

int MusicLevelOf(int loudness, int sensitivity_slider) {
  const double factor = std::clamp(sensitivity_slider, 0, 200) / 50.0;
  // Example: loudness 128 at slider 100 gives 256, held to 255; a negative loudness gives 0.
  return std::min(static_cast<int>(std::max(loudness, 0) * factor), 255);
}

bool SendMusicLevel(KeyboardCommands& commands, int style, int loudness, int sensitivity_slider) {
  return commands.SendMusicLevel(static_cast<uint8_t>(style),
                                 MusicLevelOf(loudness, sensitivity_slider));
}

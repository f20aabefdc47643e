#pragma once

// What the music controls set: the bar and background colour schemes, the gain and the
// background brightness in percent.
struct MusicSettings {
  int gain = 270;
  int bar_scheme = 15;
  int background_scheme = 0;
  int background_brightness = 100;

  bool operator==(const MusicSettings&) const = default;
};

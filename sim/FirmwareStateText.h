#pragma once

#include <string>

namespace sim {

class SimulatedFirmware;

// What the simulated keyboard holds of its lights, one "field value..." line each, for tests and
// `keyvanectl sim state` to read from a running program:
//   parameter_light MODE FLAGS COLOUR BRIGHTNESS   (family A's 0x88 / 0x89 reports)
//   feature_light B3 B4 B5 B6 B7                   (the 0xFF 0xFF feature report)
//   framed_light B5 ... B10                        (the framed light packet)
//   key_colour POSITION RRGGBB                     (every position the per-key set reached)
//   live_started 0|1, live_frames N, live_colour POSITION RRGGBB (lit positions only)
//   music_style N, music_level N
// Colours are written red first, as six hex digits.
std::string FirmwareStateText(const SimulatedFirmware& firmware);

}  // namespace sim

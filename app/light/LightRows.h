#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/device/KeyboardCommands.h"
#include "app/model/DeviceInfo.h"
#include "app/store/DataStore.h"

// The seven preset colours every row of colour buttons offers, in button order (0x00BBGGRR).
inline constexpr uint32_t kLightPresetColours[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                    0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Red: the colour of a new light row, and of one whose colourful box is cleared.
inline constexpr uint32_t kDefaultLightColour = 0x0000FF;

// Connection modes 1 and 2 are the wireless receivers.
bool IsWirelessLink(int connection_mode);

// Whether the mode list offers a row: the music mode alone (feature bits exactly the music bit)
// needs the cable, so it is left out on a wireless link.
bool ListsLightMode(const LightRecord& row, int connection_mode);
// The rows the mode list offers, in table order.
std::vector<LightRecord> ListedLightModes(const std::vector<LightRecord>& rows,
                                          int connection_mode);
// The listed row of `mode`; the first listed row when `mode` is not listed; none for an empty list.
std::optional<LightRecord> ListedOrFirst(const std::vector<LightRecord>& listed, int mode);

// Gives a profile without light rows one row per catalogue entry, in catalogue order, with the
// model's defaults (colourful, red, direction 2 in family B), and makes the default mode active.
// Does nothing to a profile that has rows. False when a row could not be written.
bool SeedLightRows(DataStore& store, int profile, const LightInfo& info, int device_type);

// The setting a row sends; `option_index` is the per-key slot (0 to 2).
LightSetting LightSettingOf(const LightRecord& row, int option_index = 0);

/*
 * Builds and reads a profile's light rows. It decides which stored modes the mode list offers on
 * the current connection and which row to fall back to when the active mode is not offered. It
 * also seeds a profile's first rows from the model's catalogue and turns a row into the setting
 * sent to the keyboard.
 */
#include "app/light/LightRows.h"

#include "app/device/CommandFamily.h"
#include "app/model/LightFeatures.h"

bool IsWirelessLink(int connection_mode) {
  return connection_mode == 1 || connection_mode == 2;
}

bool ListsLightMode(const LightRecord& row, int connection_mode) {
  // The test is equality, so a row whose feature bits carry the music bit together with other bits
  // stays listed on a wireless link.
  return !(row.config_func == kLightMusic && IsWirelessLink(connection_mode));
}

std::vector<LightRecord> ListedLightModes(const std::vector<LightRecord>& rows,
                                          int connection_mode) {
  std::vector<LightRecord> listed;
  for (const LightRecord& row : rows)
    if (ListsLightMode(row, connection_mode)) listed.push_back(row);
  return listed;
}

std::optional<LightRecord> ListedOrFirst(const std::vector<LightRecord>& listed, int mode) {
  if (listed.empty()) return std::nullopt;
  for (const LightRecord& row : listed)
    if (row.mode == mode) return row;
  return listed.front();
}

bool SeedLightRows(DataStore& store, int profile, const LightInfo& info, int device_type) {
  if (store.CountLights(profile) != 0) return true;
  const bool family_b = FamilyOf(device_type) == CommandFamily::B;
  bool written = true;
  for (const LightModeInfo& entry : info.modes) {
    LightRecord row;
    row.profile = profile;
    row.name = entry.name;
    row.mode = entry.mode;
    row.brightness = info.default_brightness;
    row.speed = info.default_speed;
    row.direction = family_b ? 2 : 0;
    row.colorful = 1;
    row.color_value = static_cast<int>(kDefaultLightColour);
    row.config_func = entry.attribute;
    // AddLight is called before the &&, so every catalogue entry is still written after an earlier
    // failure; any zero result makes the whole seed report false.
    written = store.AddLight(row) != 0 && written;
  }
  // The active mode is set even when a row could not be written.
  return store.SetActiveLight(profile, info.default_mode) && written;
}

LightSetting LightSettingOf(const LightRecord& row, int option_index) {
  LightSetting setting;
  setting.mode = row.mode;
  setting.brightness = row.brightness;
  setting.speed = row.speed;
  setting.direction = row.direction;
  setting.colorful = row.colorful;
  // The stored int is cast and then masked to its low 24 bits: a stored -1 becomes 0xFFFFFF.
  setting.color_value = static_cast<uint32_t>(row.color_value) & 0xFFFFFF;
  setting.colorindex = row.colorindex;
  setting.option_index = option_index;
  setting.config_func = row.config_func;
  return setting;
}

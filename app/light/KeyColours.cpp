/*
 * Stores, loads and encodes the per-key colour set. Saving and loading go through the data store
 * under light id 128 and mask colours to 24 bits in both directions. KeyColourTable turns the
 * loaded list into the byte table the keyboard command takes, placed by the layout's light
 * positions.
 */
#include "app/light/KeyColours.h"

#include "app/device/KeyboardCommands.h"

bool SaveKeyColours(DataStore& store, int profile, const std::vector<KeyColour>& keys) {
  std::vector<KeyLightRecord> rows;
  rows.reserve(keys.size());
  for (const KeyColour& key : keys) {
    KeyLightRecord row;
    row.profile = profile;
    row.light_id = kKeyColourLightId;
    row.key_code = key.key_code;
    // The mask drops any top byte, so the stored value always fits in 0x00BBGGRR.
    row.key_rgb = static_cast<int>(key.rgb & 0xFFFFFF);
    rows.push_back(row);
  }
  return store.ReplaceKeyLights(rows);
}

std::vector<KeyColour> LoadKeyColours(DataStore& store) {
  std::vector<KeyLightRecord> rows;
  store.GetKeyLights(kKeyColourLightId, rows);
  std::vector<KeyColour> keys;
  keys.reserve(rows.size());
  for (const KeyLightRecord& row : rows)
    keys.push_back({row.key_code, static_cast<uint32_t>(row.key_rgb) & 0xFFFFFF});
  return keys;
}

std::vector<uint8_t> KeyColourTable(const std::vector<KeyColour>& keys, const KeyLayout& layout) {
  std::vector<uint8_t> table(KeyboardCommands::kKeyColourBytes, 0);
  for (const KeyColour& key : keys) {
    const int position = layout.ColourPosition(key.key_code);
    const size_t at = 4 * static_cast<size_t>(position);
    // The position < 0 test guards the size_t product, which would otherwise wrap; for example,
    // position 20 writes bytes 80 to 83.
    if (position < 0 || at + 4 > table.size()) continue;
    table[at] = static_cast<uint8_t>(key.rgb & 0xFF);
    table[at + 1] = static_cast<uint8_t>((key.rgb >> 8) & 0xFF);
    table[at + 2] = static_cast<uint8_t>((key.rgb >> 16) & 0xFF);
    // Each placed key gets 0xFF as its fourth byte; slots with no key stay all zero.
    table[at + 3] = 0xFF;
  }
  return table;
}

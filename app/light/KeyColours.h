#pragma once

#include <cstdint>
#include <vector>

#include "app/model/KeyLayout.h"
#include "app/store/DataStore.h"

// The per-key set of the custom light mode: one colour per key, kept once for the whole database
// under light id 128 and sent as a table of colours indexed by the keys' light positions.
inline constexpr int kKeyColourLightId = 128;

struct KeyColour {
  int key_code = 0;
  uint32_t rgb = 0;  // 0x00BBGGRR; 0 = the key is off
};

// Replaces the stored set with `keys` (saved by `profile`) in one transaction. Keys missing from
// the layout are stored as well: another model's layout may have them.
bool SaveKeyColours(DataStore& store, int profile, const std::vector<KeyColour>& keys);
std::vector<KeyColour> LoadKeyColours(DataStore& store);

// The table the keyboard takes (KeyboardCommands::kKeyColourBytes): at 4 × light position the
// key's red, green, blue and 0xFF. Keys the layout has no position for are left out; of two keys
// with one position the later wins.
std::vector<uint8_t> KeyColourTable(const std::vector<KeyColour>& keys, const KeyLayout& layout);

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// What a keyboard keeps of its key assignments, byte for byte as it was sent: the family A key
// map and macro uploads, or the family B macro and remap slots. Filled from the simulated keyboard
// to check a write, and from a write plan to say what the keyboard should hold afterwards.
struct KeyMemoryImage {
  static constexpr size_t kKeyMapBytes = 220;
  static constexpr size_t kMacroSlots = 13;
  static constexpr size_t kRemapSlots = 10;
  static constexpr size_t kMacroSlotBytes = 166;  // key, loops and 164 event bytes

  // Family A: 2 bytes per key position; each upload by slot: loops, item count, 3-byte events.
  std::array<uint8_t, kKeyMapBytes> key_map{};
  std::map<int, std::vector<uint8_t>> uploads;
  // Family B: each macro slot from its key on (key 0: the slot is free); each remap slot's key and
  // value.
  std::array<std::array<uint8_t, kMacroSlotBytes>, kMacroSlots> macro_slots{};
  std::array<std::array<uint8_t, 2>, kRemapSlots> remap_slots{};
};

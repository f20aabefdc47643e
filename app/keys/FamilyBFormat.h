#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/keys/KeyEvent.h"

// How family B keyboards keep macros: each of 13 macro slots is written as a 168-byte block
// [1, slot, key, loops, events...], an event being 2 bytes: the HID usage and a delay byte (bit 7
// set for a key going up, bits 6 and 5 the unit, bits 4 to 0 the count of units).
namespace family_b {

constexpr size_t kBlockBytes = 168;
constexpr size_t kMaxEvents = 82;  // the 164 bytes after the block's four header bytes
constexpr int kShortcutDelayMs = 10;

using SlotBlock = std::array<uint8_t, kBlockBytes>;

// The delay byte of an event. d, held to 0..31000 ms: up to 10 ms one 10 ms unit; to 310 ms d/10
// units of 10 ms (selector 00); to 1550 ms d/50 units of 50 ms (selector 01); to 3100 ms d/100
// with selector 01 as well, which is what the keyboard has always been sent for that range; above
// that d/1000 units of a second (selector 11).
uint8_t DelayByte(int delay_ms, bool up);
// The delay a delay byte stands for, by its selector's unit (00: 10 ms, 01: 50 ms, 10: 100 ms,
// 11: 1000 ms).
int DelayMs(uint8_t delay_byte);

// play_times held to 1..255.
uint8_t Loops(int play_times);

// The block for a macro of at most kMaxEvents events in `slot`, played by `key`.
SlotBlock MacroBlock(int slot, uint8_t key, uint8_t loops, const std::vector<KeyEvent>& events);
// The block that frees `slot`.
SlotBlock FreeSlotBlock(int slot);
// Events of the event bytes, up to the first all-zero pair (every delay byte is at least 1).
std::vector<KeyEvent> DecodeEvents(std::span<const uint8_t> bytes);

}  // namespace family_b

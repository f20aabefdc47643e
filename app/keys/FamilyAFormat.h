#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "app/keys/KeyEvent.h"

// How family A keyboards keep macros and the key map.
//
// An event is 3 bytes: the HID usage, then the delay with bit 7 set in its high byte for a key
// going down, or in its low byte for a key going up. A recorded macro is uploaded as one body:
// loops, the macro's item count, then its key events. Each key position of the map holds 2 bytes:
// (code, 0x20) types a key (code 0: the key is disabled), (slot, 0x40) plays an uploaded macro.
namespace family_a {

// The item count is one byte; the keyboard's macro block holds 1200 bytes.
constexpr int kMaxMacroItems = 255;
constexpr size_t kMacroBlockBytes = 1200;
constexpr int kShortcutDelayMs = 100;
constexpr uint8_t kKeyEntry = 0x20;
constexpr uint8_t kMacroEntry = 0x40;

std::array<uint8_t, 3> EncodeEvent(const KeyEvent& event);
KeyEvent DecodeEvent(std::span<const uint8_t, 3> bytes);

// play_times held to 1..255.
uint8_t Loops(int play_times);

// Whether a macro of `item_count` items (all types) and `event_count` key events fits the block.
bool MacroFits(int item_count, size_t event_count);
// The upload body; the caller has checked MacroFits.
std::vector<uint8_t> MacroBody(int play_times, int item_count, const std::vector<KeyEvent>& events);
// The events of a shortcut, 3 bytes each.
std::vector<uint8_t> EventBytes(const std::vector<KeyEvent>& events);
// The events of a body or of shortcut event bytes, up to the first all-zero event.
std::vector<KeyEvent> DecodeEvents(std::span<const uint8_t> bytes);

}  // namespace family_a

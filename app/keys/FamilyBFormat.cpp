/*
 * Encodes family B macro slots. MacroBlock starts from FreeSlotBlock's header and fills in the
 * key, the loop count and two-byte events. DelayByte packs each event's delay into a unit selector
 * and a five-bit count. DecodeEvents reads such event pairs back.
 */
#include "app/keys/FamilyBFormat.h"

#include <algorithm>

namespace family_b {
namespace {

constexpr int kLongestDelayMs = 31000;
constexpr uint8_t kUpBit = 0x80;
constexpr uint8_t kCountBits = 0x1F;
constexpr int kSelectorShift = 5;
constexpr int kUnitMs[4] = {10, 50, 100, 1000};

uint8_t Delay(int selector, int count) {
  const int byte = (selector << kSelectorShift) | count;
  // Keeps every delay byte at least 1, so an all-zero pair can only mark the end of the events.
  return static_cast<uint8_t>(byte <= 1 ? 1 : byte);
}

}  // namespace

uint8_t DelayByte(int delay_ms, bool up) {
  const int d = std::clamp(delay_ms, 0, kLongestDelayMs);
  uint8_t byte = 0;
  if (d <= 10) {
    byte = Delay(0, 1);
  } else if (d <= 310) {
    // In each range, the upper bound divided by the unit gives 31, the largest five-bit count.
    // Example: 500 ms gives Delay(1, 10) = 42, or 170 for a key going up.
    byte = Delay(0, d / 10);
  } else if (d <= 1550) {
    byte = Delay(1, d / 50);
  } else if (d <= 3100) {
    // Selector 01 as for the 50 ms range, although the count is in 100 ms: this is what the
    // keyboard has always been sent for these delays, so it stays.
    byte = Delay(1, d / 100);
  } else {
    byte = Delay(3, d / 1000);
  }
  return up ? static_cast<uint8_t>(byte | kUpBit) : byte;
}

int DelayMs(uint8_t delay_byte) {
  // Example: the byte 42 has selector 1 and count 10, so it stands for 10 x 50 = 500 ms; the up
  // bit lies outside both masks.
  return (delay_byte & kCountBits) * kUnitMs[(delay_byte >> kSelectorShift) & 3];
}

uint8_t Loops(int play_times) {
  return static_cast<uint8_t>(std::clamp(play_times, 1, 255));
}

SlotBlock MacroBlock(int slot, uint8_t key, uint8_t loops, const std::vector<KeyEvent>& events) {
  SlotBlock block = FreeSlotBlock(slot);
  block[2] = key;
  block[3] = loops;
  const size_t count = std::min(events.size(), kMaxEvents);
  for (size_t i = 0; i < count; ++i) {
    block[4 + 2 * i] = events[i].usage;
    block[5 + 2 * i] = DelayByte(events[i].delay_ms, events[i].up);
  }
  return block;
}

SlotBlock FreeSlotBlock(int slot) {
  SlotBlock block{};
  block[0] = 1;
  block[1] = static_cast<uint8_t>(slot);
  return block;
}

std::vector<KeyEvent> DecodeEvents(std::span<const uint8_t> bytes) {
  std::vector<KeyEvent> events;
  for (size_t at = 0; at + 2 <= bytes.size(); at += 2) {
    const uint8_t usage = bytes[at];
    const uint8_t delay = bytes[at + 1];
    if (usage == 0 && delay == 0) break;
    events.push_back({usage, (delay & kUpBit) != 0, DelayMs(delay)});
  }
  return events;
}

}  // namespace family_b

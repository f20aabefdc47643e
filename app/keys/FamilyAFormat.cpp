/*
 * Encodes and decodes family A macro data. Each key event becomes three bytes, and a macro body is
 * the loop count and item count followed by those events. DecodeEvents reads a run of events back
 * until it meets an all-zero triple. MacroFits is the size check that MacroBody relies on its
 * caller to have made.
 */
#include "app/keys/FamilyAFormat.h"

#include <algorithm>

namespace family_a {
namespace {

constexpr uint8_t kMarker = 0x80;
constexpr int kLongestDelayMs = 31000;  // fits the 15 bits an event carries

}  // namespace

std::array<uint8_t, 3> EncodeEvent(const KeyEvent& event) {
  // Clamping the delay to 0..31000 ms keeps the high byte at most 121, so its bit 7 stays free for
  // the marker. Example: a 100 ms press gives {usage, 0x64, 0x80}, and its release gives {usage,
  // 0xE4, 0x00}.
  const int delay = std::clamp(event.delay_ms, 0, kLongestDelayMs);
  const auto low = static_cast<uint8_t>(delay & 0xFF);
  const auto high = static_cast<uint8_t>(delay >> 8);
  if (event.up) return {event.usage, static_cast<uint8_t>(low | kMarker), high};
  return {event.usage, low, static_cast<uint8_t>(high | kMarker)};
}

KeyEvent DecodeEvent(std::span<const uint8_t, 3> bytes) {
  // Bit 7 of the third byte alone tells a press from a release; the marker is then stripped from
  // whichever byte holds it.
  const bool down = (bytes[2] & kMarker) != 0;
  const int low = down ? bytes[1] : (bytes[1] & ~kMarker);
  const int high = down ? (bytes[2] & ~kMarker) : bytes[2];
  return {bytes[0], !down, low | (high << 8)};
}

uint8_t Loops(int play_times) {
  return static_cast<uint8_t>(std::clamp(play_times, 1, 255));
}

bool MacroFits(int item_count, size_t event_count) {
  return item_count >= 0 && item_count <= kMaxMacroItems &&
         2 + 3 * std::max(static_cast<size_t>(item_count), event_count) <= kMacroBlockBytes;
}

std::vector<uint8_t> MacroBody(int play_times, int item_count,
                               const std::vector<KeyEvent>& events) {
  std::vector<uint8_t> body = {Loops(play_times), static_cast<uint8_t>(item_count)};
  const auto bytes = EventBytes(events);
  body.insert(body.end(), bytes.begin(), bytes.end());
  return body;
}

std::vector<uint8_t> EventBytes(const std::vector<KeyEvent>& events) {
  std::vector<uint8_t> bytes;
  bytes.reserve(3 * events.size());
  for (const KeyEvent& event : events) {
    const auto encoded = EncodeEvent(event);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

std::vector<KeyEvent> DecodeEvents(std::span<const uint8_t> bytes) {
  std::vector<KeyEvent> events;
  for (size_t at = 0; at + 3 <= bytes.size(); at += 3) {
    const auto event = bytes.subspan(at).first<3>();
    // Every encoded event has a marker bit set, so three zeros end the list.
    if (event[0] == 0 && event[1] == 0 && event[2] == 0) break;
    events.push_back(DecodeEvent(event));
  }
  return events;
}

}  // namespace family_a

/*
 * Maps the predefined shortcut numbers to the HID usages of their keys, and expands a shortcut
 * into a press-and-release sequence of key events. ShortcutEvents takes its key order from
 * ShortcutKeys.
 */
#include "app/keys/Shortcuts.h"

namespace {

constexpr uint8_t kCtrl = 224;
constexpr uint8_t kAlt = 226;
constexpr uint8_t kWin = 227;
constexpr uint8_t kSpace = 44;
constexpr uint8_t kTab = 43;
constexpr uint8_t kF4 = 61;

// HID usage of a letter key.
constexpr uint8_t Letter(char letter) {
  // Letter usages are consecutive from 4, so 'A' gives 4 and 'C' gives 6; only uppercase letters
  // give those values.
  return static_cast<uint8_t>(4 + (letter - 'A'));
}

}  // namespace

std::vector<uint8_t> ShortcutKeys(int number) {
  switch (number) {
    case 1:
      return {kCtrl, Letter('A')};
    case 2:
      return {kCtrl, Letter('C')};
    case 3:
      return {kCtrl, Letter('X')};
    case 4:
      return {kCtrl, Letter('V')};
    case 5:
      return {kCtrl, Letter('Z')};
    case 6:
      return {kCtrl, Letter('S')};
    case 7:
      return {kWin, Letter('E')};
    case 8:
      return {kWin, Letter('L')};
    case 9:
      return {kWin, Letter('D')};
    case 10:
      return {kAlt, kTab};
    case 11:
      return {kWin, Letter('M')};
    case 12:
      return {kCtrl, Letter('W')};
    case 13:
      return {kAlt, kSpace, Letter('X')};
    case 14:
      return {kAlt, kSpace, Letter('N')};
    case 15:
      return {kAlt, kF4};
    default:
      return {};
  }
}

std::vector<KeyEvent> ShortcutEvents(int number, int delay_ms) {
  const std::vector<uint8_t> keys = ShortcutKeys(number);
  std::vector<KeyEvent> events;
  for (uint8_t key : keys)
    events.push_back({key, false, delay_ms});
  // Releasing in reverse keeps the modifiers held until the last key is up: number 1 gives Ctrl
  // down, A down, A up, Ctrl up, each with the same delay.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    events.push_back({*key, true, delay_ms});
  return events;
}

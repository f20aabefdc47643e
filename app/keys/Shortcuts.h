#pragma once

#include <cstdint>
#include <vector>

#include "app/keys/KeyEvent.h"

// The predefined shortcuts a key can be given (numbers 1 to 15): Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V,
// Ctrl+Z, Ctrl+S, Win+E, Win+L, Win+D, Alt+Tab, Win+M, Ctrl+W, Alt+Space+X, Alt+Space+N, Alt+F4.
constexpr int kFirstShortcut = 1;
constexpr int kLastShortcut = 15;

// The HID usages of a shortcut's keys in the order they go down; empty for an unknown number.
std::vector<uint8_t> ShortcutKeys(int number);

// The shortcut as key events: its keys go down in order, then up in reverse order, each event
// followed by `delay_ms`. Empty for an unknown number.
std::vector<KeyEvent> ShortcutEvents(int number, int delay_ms);

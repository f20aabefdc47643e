#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/keys/Shortcuts.h"

// What a key can be given besides another key: the multimedia and browser functions, the mouse
// buttons and the predefined shortcuts, with the names they are shown and scripted by. The
// function picker, the key tips, keyvanectl and the virtual device all read these tables.

// Key codes of this program: HID keyboard usages 4 to 231, the Fn key, and the multimedia and
// browser functions 232 to 249.
constexpr int kFirstKeyboardUsage = 4;
constexpr int kLastKeyboardUsage = 231;
constexpr int kFnKeyCode = 175;
constexpr int kFirstMediaCode = 232;
constexpr int kLastMediaCode = 249;

// A multimedia or browser function of the picker's icon row.
struct MediaFunction {
  int code;
  int text;               // its name in the language file
  std::string_view name;  // its name on the command line
  int consumer_usage;     // what the virtual consumer device sends for it
  const wchar_t* icon;    // relative to the skin folder
};

// The icon row of the picker, in its order.
std::span<const MediaFunction> MediaFunctions();
const MediaFunction* FindMediaFunction(int code);
const MediaFunction* FindMediaFunctionByName(std::string_view name);

// One keyboard cap of the picker: its label and HID keyboard usage.
struct KeyCap {
  int code;
  const wchar_t* label;
};

// The 104 keyboard caps of the picker, row by row.
std::span<const KeyCap> KeyCaps();
// The label of the first cap with that code; nullptr when the picker has no such cap.
const wchar_t* KeyCapLabel(int code);

// Mouse buttons by the number an assignment stores.
struct MouseButton {
  int number;
  int text;
  std::string_view name;
};

std::span<const MouseButton> MouseButtons();
const MouseButton* FindMouseButton(int number);
const MouseButton* FindMouseButtonByName(std::string_view name);

// The predefined shortcuts 1 to 15 (their keys: ShortcutKeys of Shortcuts.h). The keys are
// pressed in order and released in reverse order, so "Alt, Space, X" holds Alt and Space while
// X is pressed.
constexpr int kShortcutCount = kLastShortcut;
constexpr int kFirstShortcutText = 700;  // shortcut n is named by text 700 + n

// False for a number outside 1 to 15.
bool IsShortcut(int number);

/*
 * Two constant tables and linear searches over them translate between HID keyboard usages, Linux
 * key codes and the PC keyboard's virtual-key and set-1 scan codes. Every lookup walks its table
 * from the top and returns the first matching row, so where two rows share a value, the earlier
 * one answers the reverse lookup. A miss gives 0, or an all-zero PcKey, which the hook translator
 * takes as a key a PC keyboard lacks. The tables never change and the functions keep no state.
 */
#include "platform/linux/KeyCodeTables.h"

#include <linux/input-event-codes.h>

#include <array>

namespace platform {
namespace {

// One row of the usage table, searched in both directions; usages are unique in the table, key
// codes are not.
struct UsageKey {
  int usage;
  int key;
};

// HID keyboard page usages and the key codes the kernel gives them. Usage 0x32 (the non-US hash
// key) shares its key code with 0x31; the reverse lookup finds 0x31, the first.
constexpr UsageKey kUsageKeys[] = {
    {0x04, KEY_A},          {0x05, KEY_B},          {0x06, KEY_C},
    {0x07, KEY_D},          {0x08, KEY_E},          {0x09, KEY_F},
    {0x0A, KEY_G},          {0x0B, KEY_H},          {0x0C, KEY_I},
    {0x0D, KEY_J},          {0x0E, KEY_K},          {0x0F, KEY_L},
    {0x10, KEY_M},          {0x11, KEY_N},          {0x12, KEY_O},
    {0x13, KEY_P},          {0x14, KEY_Q},          {0x15, KEY_R},
    {0x16, KEY_S},          {0x17, KEY_T},          {0x18, KEY_U},
    {0x19, KEY_V},          {0x1A, KEY_W},          {0x1B, KEY_X},
    {0x1C, KEY_Y},          {0x1D, KEY_Z},          {0x1E, KEY_1},
    {0x1F, KEY_2},          {0x20, KEY_3},          {0x21, KEY_4},
    {0x22, KEY_5},          {0x23, KEY_6},          {0x24, KEY_7},
    {0x25, KEY_8},          {0x26, KEY_9},          {0x27, KEY_0},
    {0x28, KEY_ENTER},      {0x29, KEY_ESC},        {0x2A, KEY_BACKSPACE},
    {0x2B, KEY_TAB},        {0x2C, KEY_SPACE},      {0x2D, KEY_MINUS},
    {0x2E, KEY_EQUAL},      {0x2F, KEY_LEFTBRACE},  {0x30, KEY_RIGHTBRACE},
    {0x31, KEY_BACKSLASH},  {0x32, KEY_BACKSLASH},  {0x33, KEY_SEMICOLON},
    {0x34, KEY_APOSTROPHE}, {0x35, KEY_GRAVE},      {0x36, KEY_COMMA},
    {0x37, KEY_DOT},        {0x38, KEY_SLASH},      {0x39, KEY_CAPSLOCK},
    {0x3A, KEY_F1},         {0x3B, KEY_F2},         {0x3C, KEY_F3},
    {0x3D, KEY_F4},         {0x3E, KEY_F5},         {0x3F, KEY_F6},
    {0x40, KEY_F7},         {0x41, KEY_F8},         {0x42, KEY_F9},
    {0x43, KEY_F10},        {0x44, KEY_F11},        {0x45, KEY_F12},
    {0x46, KEY_SYSRQ},      {0x47, KEY_SCROLLLOCK}, {0x48, KEY_PAUSE},
    {0x49, KEY_INSERT},     {0x4A, KEY_HOME},       {0x4B, KEY_PAGEUP},
    {0x4C, KEY_DELETE},     {0x4D, KEY_END},        {0x4E, KEY_PAGEDOWN},
    {0x4F, KEY_RIGHT},      {0x50, KEY_LEFT},       {0x51, KEY_DOWN},
    {0x52, KEY_UP},         {0x53, KEY_NUMLOCK},    {0x54, KEY_KPSLASH},
    {0x55, KEY_KPASTERISK}, {0x56, KEY_KPMINUS},    {0x57, KEY_KPPLUS},
    {0x58, KEY_KPENTER},    {0x59, KEY_KP1},        {0x5A, KEY_KP2},
    {0x5B, KEY_KP3},        {0x5C, KEY_KP4},        {0x5D, KEY_KP5},
    {0x5E, KEY_KP6},        {0x5F, KEY_KP7},        {0x60, KEY_KP8},
    {0x61, KEY_KP9},        {0x62, KEY_KP0},        {0x63, KEY_KPDOT},
    {0x64, KEY_102ND},      {0x65, KEY_COMPOSE},    {0x66, KEY_POWER},
    {0x67, KEY_KPEQUAL},    {0x68, KEY_F13},        {0x69, KEY_F14},
    {0x6A, KEY_F15},        {0x6B, KEY_F16},        {0x6C, KEY_F17},
    {0x6D, KEY_F18},        {0x6E, KEY_F19},        {0x6F, KEY_F20},
    {0x70, KEY_F21},        {0x71, KEY_F22},        {0x72, KEY_F23},
    {0x73, KEY_F24},        {0x74, KEY_OPEN},       {0x75, KEY_HELP},
    {0x76, KEY_PROPS},      {0x77, KEY_FRONT},      {0x78, KEY_STOP},
    {0x79, KEY_AGAIN},      {0x7A, KEY_UNDO},       {0x7B, KEY_CUT},
    {0x7C, KEY_COPY},       {0x7D, KEY_PASTE},      {0x7E, KEY_FIND},
    {0x7F, KEY_MUTE},       {0x80, KEY_VOLUMEUP},   {0x81, KEY_VOLUMEDOWN},
    {0x85, KEY_KPCOMMA},    {0x87, KEY_RO},         {0x88, KEY_KATAKANAHIRAGANA},
    {0x89, KEY_YEN},        {0x8A, KEY_HENKAN},     {0x8B, KEY_MUHENKAN},
    {0x8C, KEY_KPJPCOMMA},  {0x90, KEY_HANGEUL},    {0x91, KEY_HANJA},
    {0xE0, KEY_LEFTCTRL},   {0xE1, KEY_LEFTSHIFT},  {0xE2, KEY_LEFTALT},
    {0xE3, KEY_LEFTMETA},   {0xE4, KEY_RIGHTCTRL},  {0xE5, KEY_RIGHTSHIFT},
    {0xE6, KEY_RIGHTALT},   {0xE7, KEY_RIGHTMETA},
};

// One row of the PC table, keyed by Linux key code; LinuxKeyOfScanCode matches scan_code together
// with extended, and LinuxKeyOfVirtualKey matches virtual_key alone.
struct KeyPc {
  int key;
  uint32_t virtual_key;
  // Set only for the eleven keypad digit and dot rows; the reverse lookup by virtual-key code
  // never reads it, so 36 finds KEY_HOME, not KEY_KP7.
  uint32_t virtual_key_num_lock_off;  // 0: the same as virtual_key
  // One value can serve a key and its extended twin: 0x47 is KEY_KP7 plain and KEY_HOME extended,
  // and only the flag below tells them apart.
  uint32_t scan_code;
  // Part of the key's identity in LinuxKeyOfScanCode: KEY_NUMLOCK is 0x45 extended and KEY_PAUSE
  // is 0x45 plain, so each finds its own row.
  bool extended;
};

// Key codes 1 to 88 are the set-1 scan codes themselves; the rest carry theirs.
constexpr KeyPc kPcKeys[] = {
    {KEY_ESC, 27, 0, 0x01, false},
    {KEY_1, '1', 0, 0x02, false},
    {KEY_2, '2', 0, 0x03, false},
    {KEY_3, '3', 0, 0x04, false},
    {KEY_4, '4', 0, 0x05, false},
    {KEY_5, '5', 0, 0x06, false},
    {KEY_6, '6', 0, 0x07, false},
    {KEY_7, '7', 0, 0x08, false},
    {KEY_8, '8', 0, 0x09, false},
    {KEY_9, '9', 0, 0x0A, false},
    {KEY_0, '0', 0, 0x0B, false},
    {KEY_MINUS, 189, 0, 0x0C, false},
    {KEY_EQUAL, 187, 0, 0x0D, false},
    {KEY_BACKSPACE, 8, 0, 0x0E, false},
    {KEY_TAB, 9, 0, 0x0F, false},
    {KEY_Q, 'Q', 0, 0x10, false},
    {KEY_W, 'W', 0, 0x11, false},
    {KEY_E, 'E', 0, 0x12, false},
    {KEY_R, 'R', 0, 0x13, false},
    {KEY_T, 'T', 0, 0x14, false},
    {KEY_Y, 'Y', 0, 0x15, false},
    {KEY_U, 'U', 0, 0x16, false},
    {KEY_I, 'I', 0, 0x17, false},
    {KEY_O, 'O', 0, 0x18, false},
    {KEY_P, 'P', 0, 0x19, false},
    {KEY_LEFTBRACE, 219, 0, 0x1A, false},
    {KEY_RIGHTBRACE, 221, 0, 0x1B, false},
    {KEY_ENTER, 13, 0, 0x1C, false},
    {KEY_LEFTCTRL, 162, 0, 0x1D, false},
    {KEY_A, 'A', 0, 0x1E, false},
    {KEY_S, 'S', 0, 0x1F, false},
    {KEY_D, 'D', 0, 0x20, false},
    {KEY_F, 'F', 0, 0x21, false},
    {KEY_G, 'G', 0, 0x22, false},
    {KEY_H, 'H', 0, 0x23, false},
    {KEY_J, 'J', 0, 0x24, false},
    {KEY_K, 'K', 0, 0x25, false},
    {KEY_L, 'L', 0, 0x26, false},
    {KEY_SEMICOLON, 186, 0, 0x27, false},
    {KEY_APOSTROPHE, 222, 0, 0x28, false},
    {KEY_GRAVE, 192, 0, 0x29, false},
    {KEY_LEFTSHIFT, 160, 0, 0x2A, false},
    {KEY_BACKSLASH, 220, 0, 0x2B, false},
    {KEY_Z, 'Z', 0, 0x2C, false},
    {KEY_X, 'X', 0, 0x2D, false},
    {KEY_C, 'C', 0, 0x2E, false},
    {KEY_V, 'V', 0, 0x2F, false},
    {KEY_B, 'B', 0, 0x30, false},
    {KEY_N, 'N', 0, 0x31, false},
    {KEY_M, 'M', 0, 0x32, false},
    {KEY_COMMA, 188, 0, 0x33, false},
    {KEY_DOT, 190, 0, 0x34, false},
    {KEY_SLASH, 191, 0, 0x35, false},
    {KEY_RIGHTSHIFT, 161, 0, 0x36, false},
    {KEY_KPASTERISK, 106, 0, 0x37, false},
    {KEY_LEFTALT, 164, 0, 0x38, false},
    {KEY_SPACE, 32, 0, 0x39, false},
    {KEY_CAPSLOCK, 20, 0, 0x3A, false},
    {KEY_F1, 112, 0, 0x3B, false},
    {KEY_F2, 113, 0, 0x3C, false},
    {KEY_F3, 114, 0, 0x3D, false},
    {KEY_F4, 115, 0, 0x3E, false},
    {KEY_F5, 116, 0, 0x3F, false},
    {KEY_F6, 117, 0, 0x40, false},
    {KEY_F7, 118, 0, 0x41, false},
    {KEY_F8, 119, 0, 0x42, false},
    {KEY_F9, 120, 0, 0x43, false},
    {KEY_F10, 121, 0, 0x44, false},
    {KEY_NUMLOCK, 144, 0, 0x45, true},
    {KEY_SCROLLLOCK, 145, 0, 0x46, false},
    {KEY_KP7, 103, 36, 0x47, false},
    {KEY_KP8, 104, 38, 0x48, false},
    {KEY_KP9, 105, 33, 0x49, false},
    {KEY_KPMINUS, 109, 0, 0x4A, false},
    {KEY_KP4, 100, 37, 0x4B, false},
    {KEY_KP5, 101, 12, 0x4C, false},
    {KEY_KP6, 102, 39, 0x4D, false},
    {KEY_KPPLUS, 107, 0, 0x4E, false},
    {KEY_KP1, 97, 35, 0x4F, false},
    {KEY_KP2, 98, 40, 0x50, false},
    {KEY_KP3, 99, 34, 0x51, false},
    {KEY_KP0, 96, 45, 0x52, false},
    {KEY_KPDOT, 110, 46, 0x53, false},
    {KEY_102ND, 226, 0, 0x56, false},
    {KEY_F11, 122, 0, 0x57, false},
    {KEY_F12, 123, 0, 0x58, false},
    {KEY_KPENTER, 13, 0, 0x1C, true},
    {KEY_RIGHTCTRL, 163, 0, 0x1D, true},
    {KEY_KPSLASH, 111, 0, 0x35, true},
    {KEY_SYSRQ, 44, 0, 0x37, true},
    {KEY_RIGHTALT, 165, 0, 0x38, true},
    {KEY_HOME, 36, 0, 0x47, true},
    {KEY_UP, 38, 0, 0x48, true},
    {KEY_PAGEUP, 33, 0, 0x49, true},
    {KEY_LEFT, 37, 0, 0x4B, true},
    {KEY_RIGHT, 39, 0, 0x4D, true},
    {KEY_END, 35, 0, 0x4F, true},
    {KEY_DOWN, 40, 0, 0x50, true},
    {KEY_PAGEDOWN, 34, 0, 0x51, true},
    {KEY_INSERT, 45, 0, 0x52, true},
    {KEY_DELETE, 46, 0, 0x53, true},
    {KEY_PAUSE, 19, 0, 0x45, false},
    {KEY_LEFTMETA, 91, 0, 0x5B, true},
    {KEY_RIGHTMETA, 92, 0, 0x5C, true},
    {KEY_COMPOSE, 93, 0, 0x5D, true},
    {KEY_F13, 124, 0, 0x64, false},
    {KEY_F14, 125, 0, 0x65, false},
    {KEY_F15, 126, 0, 0x66, false},
    {KEY_F16, 127, 0, 0x67, false},
    {KEY_F17, 128, 0, 0x68, false},
    {KEY_F18, 129, 0, 0x69, false},
    {KEY_F19, 130, 0, 0x6A, false},
    {KEY_F20, 131, 0, 0x6B, false},
    {KEY_F21, 132, 0, 0x6C, false},
    {KEY_F22, 133, 0, 0x6D, false},
    {KEY_F23, 134, 0, 0x6E, false},
    {KEY_F24, 135, 0, 0x76, false},
    {KEY_BACK, 166, 0, 0x6A, true},
    {KEY_FORWARD, 167, 0, 0x69, true},
    {KEY_REFRESH, 168, 0, 0x67, true},
    {KEY_STOP, 169, 0, 0x68, true},
    {KEY_SEARCH, 170, 0, 0x65, true},
    {KEY_BOOKMARKS, 171, 0, 0x66, true},
    {KEY_HOMEPAGE, 172, 0, 0x32, true},
    {KEY_MUTE, 173, 0, 0x20, true},
    {KEY_VOLUMEDOWN, 174, 0, 0x2E, true},
    {KEY_VOLUMEUP, 175, 0, 0x30, true},
    {KEY_NEXTSONG, 176, 0, 0x19, true},
    {KEY_PREVIOUSSONG, 177, 0, 0x10, true},
    {KEY_STOPCD, 178, 0, 0x24, true},
    {KEY_PLAYPAUSE, 179, 0, 0x22, true},
    {KEY_MAIL, 180, 0, 0x6C, true},
    {KEY_MEDIA, 181, 0, 0x6D, true},
    {KEY_COMPUTER, 182, 0, 0x6B, true},
    {KEY_CALC, 183, 0, 0x21, true},
};

}  // namespace

// Usages are unique in the table, so the first hit is the only one. Example: 0x32 gives
// KEY_BACKSLASH, and 0x82, which has no row, gives 0.
int LinuxKeyOfHidUsage(int usage) {
  for (const UsageKey& entry : kUsageKeys) {
    if (entry.usage == usage) return entry.key;
  }
  return 0;
}

int HidUsageOfLinuxKey(int key) {
  // Key codes of 0 or below are answered before the search with the same 0 a miss returns, so an
  // unknown usage sent through LinuxKeyOfHidUsage and back stays 0.
  if (key <= 0) return 0;
  for (const UsageKey& entry : kUsageKeys) {
    if (entry.key == key) return entry.usage;
  }
  return 0;
}

// Finds the row of the key code and picks the virtual-key code by the Num Lock state; the scan
// code and extended flag are the same either way. Example: KEY_KP7 with Num Lock on gives 103,
// 0x47, plain; with it off, 36, 0x47, plain, which differs from KEY_HOME (36, 0x47, extended) only
// in the flag.
PcKey PcKeyOfLinuxKey(int key, bool num_lock) {
  for (const KeyPc& entry : kPcKeys) {
    if (entry.key != key) continue;
    // Rows without a Num Lock off code keep virtual_key in both states, so KEY_KPMINUS always
    // gives 109.
    const bool navigation = !num_lock && entry.virtual_key_num_lock_off != 0;
    return {navigation ? entry.virtual_key_num_lock_off : entry.virtual_key, entry.scan_code,
            entry.extended};
  }
  // No row: every field is zero, and a virtual_key of 0 makes KeyHookTranslator::Translate return
  // false.
  return {};
}

// The scan code and the extended flag must both match. Example: (0x1C, false) is KEY_ENTER and
// (0x1C, true) is KEY_KPENTER; (0x5B, false) matches no row and gives 0.
int LinuxKeyOfScanCode(uint32_t scan_code, bool extended) {
  for (const KeyPc& entry : kPcKeys) {
    if (entry.scan_code == scan_code && entry.extended == extended) return entry.key;
  }
  return 0;
}

// Only virtual_key is compared, and the first row wins: 13 is shared by KEY_ENTER and KEY_KPENTER,
// and KEY_ENTER, the earlier row, is returned. A code found only as a Num Lock off code, such as
// 12 of KEY_KP5, gives 0.
int LinuxKeyOfVirtualKey(uint32_t virtual_key) {
  for (const KeyPc& entry : kPcKeys) {
    if (entry.virtual_key == virtual_key) return entry.key;
  }
  return 0;
}

}  // namespace platform

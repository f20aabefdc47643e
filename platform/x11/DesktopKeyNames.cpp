#include "platform/x11/DesktopKeyNames.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/linux/KeyNameTable.h"

namespace platform {
namespace {

// X servers and xkbcommon number a key as the kernel does, plus 8.
constexpr int kKernelKeycodeOffset = 8;

// The keypad types digits too, but its keys keep their own names ("Num 7").
bool IsKeypadKey(int key) {
  switch (key) {
    case KEY_KP0:
    case KEY_KP1:
    case KEY_KP2:
    case KEY_KP3:
    case KEY_KP4:
    case KEY_KP5:
    case KEY_KP6:
    case KEY_KP7:
    case KEY_KP8:
    case KEY_KP9:
    case KEY_KPDOT:
    case KEY_KPPLUS:
    case KEY_KPMINUS:
    case KEY_KPASTERISK:
    case KEY_KPSLASH:
    case KEY_KPENTER:
    case KEY_KPEQUAL:
    case KEY_KPCOMMA:
      return true;
    default:
      return false;
  }
}

// The unshifted symbols of the X server's core keyboard, in the group the user has switched to.
bool ReadServerLayout(DesktopKeyNames::Symbols& symbols) {
  static const bool threads = XInitThreads() != 0;
  Display* display = threads ? XOpenDisplay(nullptr) : nullptr;
  if (!display) return false;
  XkbStateRec state{};
  const bool read = XkbGetState(display, XkbUseCoreKbd, &state) == Success;
  if (read) {
    for (size_t key = 1; key < symbols.size(); ++key) {
      symbols[key] = static_cast<uint32_t>(XkbKeycodeToKeysym(
          display, static_cast<KeyCode>(key + kKernelKeycodeOffset), state.group, 0));
    }
  }
  XCloseDisplay(display);
  return read;
}

// Without a server (a Wayland desktop, a console): the layout named by XKB_DEFAULT_LAYOUT and its
// fellows, the US layout when none is named.
bool ReadNamedLayout(DesktopKeyNames::Symbols& symbols) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context) return false;
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap) {
    for (size_t key = 1; key < symbols.size(); ++key) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(
          keymap, static_cast<xkb_keycode_t>(key + kKernelKeycodeOffset), 0, 0, &syms);
      symbols[key] = count == 1 ? syms[0] : 0;
    }
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(context);
  return keymap != nullptr;
}

}  // namespace

void DesktopKeyNames::Reload() {
  symbols_.fill(0);
  loaded_ = ReadServerLayout(symbols_) || ReadNamedLayout(symbols_);
}

std::wstring DesktopKeyNames::NameOfLinuxKey(int key) {
  if (key <= 0) return {};
  if (!loaded_) Reload();
  if (static_cast<size_t>(key) < symbols_.size() && !IsKeypadKey(key) && symbols_[key] != 0) {
    // Letters by their capitals, as keys are labelled. Control characters (Enter, Tab, Esc,
    // Delete) and the space bar keep their names; dead keys type nothing and have none here.
    uint32_t character = xkb_keysym_to_utf32(xkb_keysym_to_upper(symbols_[key]));
    if (character == 0) character = xkb_keysym_to_utf32(symbols_[key]);  // ß has no capital here
    if (character > 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0))
      return std::wstring(1, static_cast<wchar_t>(character));
  }
  return OwnKeyName(key);
}

}  // namespace platform

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A key held back by the key filter and reported to the program.
struct FilterKeyEvent {
  uint16_t key_code = 0;  // HID keyboard usage
  bool pressed = false;
  // The panic chord was typed: the filter has let the keyboard go and released every key of the
  // virtual device; no key code comes with it.
  bool panic = false;
};

// The keyboard the filter sits on, by its USB identity.
struct FilterKeyboard {
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
};

// The virtual keyboard, mouse and consumer device through which the program answers assigned keys,
// and the filter that holds the assigned keys back.
class VirtualInput {
 public:
  virtual ~VirtualInput() = default;

  // Whether the virtual device and the filter can be used, and the one-time set-up that makes them
  // usable (the stand-in for installing the drivers).
  virtual bool IsInstalled() = 0;
  virtual bool Install() = 0;
  // What keeps the virtual device or the filter from working, one line per device that cannot be
  // opened ("/dev/uinput: Permission denied"); empty when nothing is missing.
  virtual std::vector<std::string> AccessProblems() = 0;

  // Writes one 64-byte report to the virtual device, laid out [5, report id, data...]: report 1
  // the keyboard (33 bytes: a reserved byte, then a bitmap of pressed usages), 2 the mouse (4
  // bytes: the buttons, then three zero bytes), 3 the consumer control (a 16-bit usage, low byte
  // first), 4 the system control (2 bytes).
  virtual bool WriteReport(std::span<const uint8_t> report) = 0;
  // Writes all four reports empty: no key, button or consumer usage stays pressed.
  virtual bool ReleaseAll() = 0;

  // Hands the filter the key codes to hold back (an empty table releases every key), then starts
  // it on the given keyboard.
  virtual bool SetFilterTable(std::span<const uint16_t> key_codes) = 0;
  virtual bool StartFilter(const FilterKeyboard& keyboard) = 0;
  virtual void StopFilter() = 0;
  // Waits up to `timeout` for the next held-back key.
  virtual std::optional<FilterKeyEvent> WaitFilterEvent(std::chrono::milliseconds timeout) = 0;
};

}  // namespace platform

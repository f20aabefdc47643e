#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/VirtualInput.h"

// The virtual keyboard, mouse and consumer device through which assigned keys and macros reach the
// computer, and the calls that drive the key filter. It keeps the state of each of the four
// report channels and sends a channel's whole report whenever one of its keys changes:
//
//   report 1 keyboard:  33 bytes, byte 0 always 0, bytes 1 to 32 a bitmap of pressed usages
//   report 2 mouse:     4 bytes, the button bits, then three zero bytes
//   report 3 consumer:  the pressed consumer usage, low byte first, 0 when none
//   report 4 system:    2 bytes, always 0
//
// Every write is 64 bytes: 5, the report id, the data, zeros. The channels and the writes share
// one lock, so the filter's thread, the macro player and the exit paths never interleave a report,
// and the device is reopened under that same lock.
class VHidev {
 public:
  static constexpr size_t kWriteSize = 64;
  static constexpr uint8_t kWritePrefix = 5;
  // Keyboard usages 0 to 231 are keys; the program's own codes start at 232.
  static constexpr int kLastKeyboardUsage = 231;
  // The filter holds back at most this many keys.
  static constexpr size_t kFilterTableSize = 256;

  enum ReportId : uint8_t { kKeyboard = 1, kMouse = 2, kConsumer = 3, kSystem = 4 };

  // Over `device`; with none, over the current VirtualInput back end, looked up at each use.
  explicit VHidev(platform::VirtualInput* device = nullptr);

  // The process's virtual device, over the current back end; lives until the process ends.
  static VHidev& Instance();

  // Looks for the device again (making it when it can); true when it can be written to.
  bool Reopen();
  bool IsPresent() const;

  // Writes one report: 5, `report_id`, then `data` (at most 62 bytes), padded to 64 bytes.
  bool Send(std::span<const uint8_t> data, uint8_t report_id);

  // Presses or releases one keyboard usage (0 to 231; anything else does nothing).
  bool SetKeyboardUsage(int usage, bool down);
  // Presses or releases mouse button bit 0 to 7 (anything else does nothing).
  bool SetMouseButton(int bit, bool down);
  // The consumer channel holds `usage` while down and 0 after.
  bool SetConsumerUsage(int usage, bool down);
  // Clears every channel and sends all four reports: keyboard, mouse, consumer, system.
  bool ReleaseAll();

  // The filter: the keys to hold back (only the first 256 are written), then start, stop and wait.
  bool SetFilterTable(std::span<const uint16_t> key_codes);
  bool StartFilter(const platform::FilterKeyboard& keyboard);
  void StopFilter();
  std::optional<platform::FilterKeyEvent> WaitFilterEvent(std::chrono::milliseconds timeout);

  // The keyboard channel's bitmap, for checks.
  std::array<uint8_t, 32> PressedKeys() const;

 private:
  bool SendLocked(std::span<const uint8_t> data, uint8_t report_id);
  bool SendKeyboardLocked();
  bool SendMouseLocked();
  bool SendConsumerLocked();
  platform::VirtualInput& Device() const;

  platform::VirtualInput* device_;
  mutable std::mutex mutex_;  // the channels, the presence and every write
  bool present_ = false;
  std::array<uint8_t, 32> keys_{};
  uint8_t buttons_ = 0;
  uint16_t consumer_ = 0;
};

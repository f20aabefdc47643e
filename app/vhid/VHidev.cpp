/*
 * Keeps the pressed state of the keyboard, mouse and consumer channels and turns each change into
 * a full report written to the virtual device. Each Set call edits one channel under the mutex and
 * resends that whole channel, so a report always carries every key still down. ReleaseAll zeroes
 * all three and also writes the system report. The filter calls pass straight to the back end
 * without taking the lock.
 */
#include "app/vhid/VHidev.h"

#include <algorithm>

#include "platform/Backend.h"

VHidev::VHidev(platform::VirtualInput* device) : device_(device) {}

VHidev& VHidev::Instance() {
  // Never destroyed: the exit paths may still release keys while statics go away.
  static auto* instance = new VHidev();
  return *instance;
}

platform::VirtualInput& VHidev::Device() const {
  // Looked up on each call, so a back end replaced later is used by the next write.
  return device_ ? *device_ : platform::Get<platform::VirtualInput>();
}

bool VHidev::Reopen() {
  std::lock_guard lock(mutex_);
  // present_ caches this result; IsPresent only reads it and does not look again.
  present_ = Device().IsInstalled();
  return present_;
}

bool VHidev::IsPresent() const {
  std::lock_guard lock(mutex_);
  return present_;
}

bool VHidev::Send(std::span<const uint8_t> data, uint8_t report_id) {
  std::lock_guard lock(mutex_);
  return SendLocked(data, report_id);
}

bool VHidev::SendLocked(std::span<const uint8_t> data, uint8_t report_id) {
  std::array<uint8_t, kWriteSize> report{};
  report[0] = kWritePrefix;
  report[1] = report_id;
  // Data past 62 bytes is cut; shorter data leaves the rest of the 64 bytes zero.
  std::copy_n(data.begin(), std::min(data.size(), kWriteSize - 2), report.begin() + 2);
  return Device().WriteReport(report);
}

bool VHidev::SendKeyboardLocked() {
  std::array<uint8_t, 33> data{};
  // Byte 0 stays 0; the 32 bitmap bytes fill bytes 1 to 32.
  std::copy(keys_.begin(), keys_.end(), data.begin() + 1);
  return SendLocked(data, kKeyboard);
}

bool VHidev::SendMouseLocked() {
  const uint8_t data[4] = {buttons_, 0, 0, 0};
  return SendLocked(data, kMouse);
}

bool VHidev::SendConsumerLocked() {
  const uint8_t data[2] = {static_cast<uint8_t>(consumer_ & 0xFF),
                           static_cast<uint8_t>(consumer_ >> 8)};
  return SendLocked(data, kConsumer);
}

bool VHidev::SetKeyboardUsage(int usage, bool down) {
  if (usage < 0 || usage > kLastKeyboardUsage) return false;
  std::lock_guard lock(mutex_);
  // Usage 4 sets bit 4 of keys_[0]; usage 231 sets bit 7 of keys_[28].
  const uint8_t bit = static_cast<uint8_t>(1u << (usage % 8));
  uint8_t& byte = keys_[static_cast<size_t>(usage / 8)];
  byte = down ? (byte | bit) : (byte & ~bit);
  return SendKeyboardLocked();
}

bool VHidev::SetMouseButton(int bit, bool down) {
  if (bit < 0 || bit > 7) return false;
  std::lock_guard lock(mutex_);
  const uint8_t mask = static_cast<uint8_t>(1u << bit);
  buttons_ = down ? (buttons_ | mask) : (buttons_ & ~mask);
  return SendMouseLocked();
}

bool VHidev::SetConsumerUsage(int usage, bool down) {
  if (usage < 0 || usage > 0xFFFF) return false;
  std::lock_guard lock(mutex_);
  // Releasing a usage another key has replaced since leaves that key's usage held.
  if (!down && consumer_ != usage) return true;
  consumer_ = down ? static_cast<uint16_t>(usage) : 0;
  return SendConsumerLocked();
}

bool VHidev::ReleaseAll() {
  std::lock_guard lock(mutex_);
  keys_.fill(0);
  buttons_ = 0;
  consumer_ = 0;
  const uint8_t system[2] = {};
  // Each report is written even after an earlier one failed; the result is true only when all four
  // writes succeeded.
  bool written = SendKeyboardLocked();
  written = SendMouseLocked() && written;
  written = SendConsumerLocked() && written;
  return SendLocked(system, kSystem) && written;
}

bool VHidev::SetFilterTable(std::span<const uint16_t> key_codes) {
  // Keys past the first 256 never reach the device.
  return Device().SetFilterTable(key_codes.first(std::min(key_codes.size(), kFilterTableSize)));
}

bool VHidev::StartFilter(const platform::FilterKeyboard& keyboard) {
  return Device().StartFilter(keyboard);
}

void VHidev::StopFilter() {
  Device().StopFilter();
}

std::optional<platform::FilterKeyEvent> VHidev::WaitFilterEvent(std::chrono::milliseconds timeout) {
  return Device().WaitFilterEvent(timeout);
}

std::array<uint8_t, 32> VHidev::PressedKeys() const {
  std::lock_guard lock(mutex_);
  return keys_;
}

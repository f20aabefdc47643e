/*
 * Simulates the virtual input device and key filter: writes and filter tables are recorded only
 * while installed, and injected key events queue until WaitFilterEvent takes them. One mutex
 * guards all state; a condition variable wakes a waiter on injection or when the filter stops.
 */
#include "platform/fake/FakeVirtualInput.h"

namespace platform {

void FakeVirtualInput::SetInstalled(bool installed) {
  std::lock_guard lock(mutex_);
  installed_ = installed;
}

void FakeVirtualInput::InjectKey(FilterKeyEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  injected_.notify_all();
}

std::vector<std::vector<uint8_t>> FakeVirtualInput::Reports() {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<std::vector<uint16_t>> FakeVirtualInput::FilterTables() {
  std::lock_guard lock(mutex_);
  return tables_;
}

bool FakeVirtualInput::FilterRunning() {
  std::lock_guard lock(mutex_);
  return filter_running_;
}

FilterKeyboard FakeVirtualInput::FilterTarget() {
  std::lock_guard lock(mutex_);
  return filter_target_;
}

bool FakeVirtualInput::IsInstalled() {
  std::lock_guard lock(mutex_);
  return installed_;
}

bool FakeVirtualInput::Install() {
  std::lock_guard lock(mutex_);
  installed_ = true;
  // Always succeeds.
  return true;
}

std::vector<std::string> FakeVirtualInput::AccessProblems() {
  std::lock_guard lock(mutex_);
  if (installed_) return {};
  return {"the virtual input device is not installed"};
}

bool FakeVirtualInput::ReleaseAll() {
  // Writes four 64-byte reports differing only in the second byte, 1 through 4. The write comes
  // first in the expression so each report is still attempted after an earlier one fails; the
  // result is false if any failed.
  bool written = true;
  for (uint8_t id = 1; id <= 4; ++id) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 5;
    report[1] = id;
    written = WriteReport(report) && written;
  }
  return written;
}

bool FakeVirtualInput::WriteReport(std::span<const uint8_t> report) {
  std::lock_guard lock(mutex_);
  // Nothing is recorded while uninstalled.
  if (!installed_) return false;
  reports_.emplace_back(report.begin(), report.end());
  return true;
}

bool FakeVirtualInput::SetFilterTable(std::span<const uint16_t> key_codes) {
  std::lock_guard lock(mutex_);
  if (!installed_) return false;
  tables_.emplace_back(key_codes.begin(), key_codes.end());
  return true;
}

bool FakeVirtualInput::StartFilter(const FilterKeyboard& keyboard) {
  std::lock_guard lock(mutex_);
  // The target is recorded even when the start fails, but the filter runs only while installed.
  filter_target_ = keyboard;
  filter_running_ = installed_;
  return installed_;
}

void FakeVirtualInput::StopFilter() {
  {
    std::lock_guard lock(mutex_);
    filter_running_ = false;
  }
  // Wakes any WaitFilterEvent so it returns at once instead of waiting out its timeout.
  injected_.notify_all();
}

std::optional<FilterKeyEvent> FakeVirtualInput::WaitFilterEvent(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  injected_.wait_for(lock, timeout, [&] { return !events_.empty() || !filter_running_; });
  // A stopped filter returns nothing even with events queued; those events stay queued for a later
  // run.
  if (events_.empty() || !filter_running_) return std::nullopt;
  const FilterKeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace platform

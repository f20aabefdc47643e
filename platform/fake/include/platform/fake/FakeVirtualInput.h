/*
 * A test double for VirtualInput: the overrides keep what the program did in the members below,
 * and the test-side accessors above them read it back or set up what the program will see.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/VirtualInput.h"

namespace platform {

// Records every report written and every filter table set; key events are injected by the test.
class FakeVirtualInput final : public VirtualInput {
 public:
  void SetInstalled(bool installed);
  void InjectKey(FilterKeyEvent event);
  std::vector<std::vector<uint8_t>> Reports();
  std::vector<std::vector<uint16_t>> FilterTables();
  bool FilterRunning();
  FilterKeyboard FilterTarget();

  bool IsInstalled() override;
  bool Install() override;
  std::vector<std::string> AccessProblems() override;
  // The span does not own its bytes, so each call keeps its own vector copy in reports_.
  bool WriteReport(std::span<const uint8_t> report) override;
  bool ReleaseAll() override;
  // Kept as copied tables in tables_, one per call, so a test can check every table set, including
  // empty ones.
  bool SetFilterTable(std::span<const uint16_t> key_codes) override;
  bool StartFilter(const FilterKeyboard& keyboard) override;
  void StopFilter() override;
  std::optional<FilterKeyEvent> WaitFilterEvent(std::chrono::milliseconds timeout) override;

 private:
  std::mutex mutex_;
  // Lets a WaitFilterEvent caller block for up to its timeout while events_ is empty.
  std::condition_variable injected_;
  bool installed_ = true;
  bool filter_running_ = false;
  FilterKeyboard filter_target_;
  std::vector<std::vector<uint8_t>> reports_;
  std::vector<std::vector<uint16_t>> tables_;
  std::deque<FilterKeyEvent> events_;
};

}  // namespace platform

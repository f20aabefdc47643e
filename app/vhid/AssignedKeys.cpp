#include "app/vhid/AssignedKeys.h"

#include <cstdio>
#include <vector>

#include "app/keys/AssignmentKind.h"
#include "app/keys/Shortcuts.h"
#include "app/store/DataStore.h"
#include "app/vhid/ConsumerKeys.h"
#include "app/vhid/VHidev.h"

namespace {

constexpr std::chrono::milliseconds kMonitorWait{200};

}  // namespace

AssignedKeys::AssignedKeys(VHidev& device, DataStore& store)
    : device_(device), store_(store), macros_(device, store) {}

AssignedKeys::~AssignedKeys() {
  Stop();
}

AssignedKeys& AssignedKeys::Instance() {
  // Never destroyed: the exit paths stop it before the process ends.
  static auto* instance = new AssignedKeys(VHidev::Instance(), DataStore::Instance());
  return *instance;
}

bool AssignedKeys::Start(const platform::FilterKeyboard& keyboard, int profile) {
  std::lock_guard lock(control_mutex_);
  if (!device_.Reopen()) return false;
  keyboard_ = keyboard;
  started_ = true;
  macros_.Start();
  // A start on a running filter (the keyboard came back, or another one) takes the nodes anew.
  StopMonitorLocked();
  return SyncLocked(profile);
}

bool AssignedKeys::SyncFilterTable(int profile) {
  std::lock_guard lock(control_mutex_);
  if (!started_) return false;
  return SyncLocked(profile);
}

bool AssignedKeys::SyncLocked(int profile) {
  device_.ReleaseAll();
  std::vector<KeyAssignment> assignments;
  store_.GetKeyAssignments(profile, kKeyLayer, assignments);
  std::vector<uint16_t> table;
  std::map<int, KeyAssignment> key_map;
  for (const KeyAssignment& assignment : assignments) {
    if (table.size() == VHidev::kFilterTableSize) break;
    if (assignment.key_code <= 0 || assignment.key_code > 0xFFFF) continue;
    table.push_back(static_cast<uint16_t>(assignment.key_code));
    key_map.emplace(assignment.key_code, assignment);
  }
  {
    std::lock_guard map_lock(map_mutex_);
    key_map_ = std::move(key_map);
  }
  if (!device_.SetFilterTable(table)) return false;
  return filter_running_ || StartFilterLocked();
}

bool AssignedKeys::StartFilterLocked() {
  StopMonitorLocked();
  if (!device_.StartFilter(keyboard_)) return false;
  filter_running_ = true;
  quitting_ = false;
  monitor_ = std::thread([this] { Monitor(); });
  return true;
}

void AssignedKeys::StopMonitorLocked() {
  quitting_ = true;
  device_.StopFilter();  // wakes the monitor's wait
  if (monitor_.joinable()) monitor_.join();
  filter_running_ = false;
}

void AssignedKeys::Stop() {
  std::lock_guard lock(control_mutex_);
  if (!started_) return;  // nothing was made that could hold a key
  StopMonitorLocked();
  macros_.Stop();
  device_.ReleaseAll();
  started_ = false;
}

bool AssignedKeys::Started() const {
  std::lock_guard lock(control_mutex_);
  return started_;
}

bool AssignedKeys::FilterRunning() const {
  return filter_running_;
}

std::optional<KeyAssignment> AssignedKeys::AssignmentOf(int key_code) const {
  std::lock_guard lock(map_mutex_);
  const auto found = key_map_.find(key_code);
  if (found == key_map_.end()) return std::nullopt;
  return found->second;
}

size_t AssignedKeys::HeldBackKeys() const {
  std::lock_guard lock(map_mutex_);
  return key_map_.size();
}

void AssignedKeys::Monitor() {
  while (!quitting_) {
    const auto asked = std::chrono::steady_clock::now();
    const auto event = device_.WaitFilterEvent(kMonitorWait);
    if (!event) {
      // A wait that ends early without an event means the filter is gone: poll gently instead
      // of spinning until the monitor is stopped.
      if (std::chrono::steady_clock::now() - asked < kMonitorWait / 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (event->panic) {
      OnPanic();
      return;
    }
    Answer(*event);
  }
}

// The filter saw the panic chord and has let the keyboard go: nothing may stay pressed, and no
// macro may go on typing.
void AssignedKeys::OnPanic() {
  filter_running_ = false;
  macros_.StopRun();
  device_.ReleaseAll();
  std::fprintf(stderr,
               "Keyvane: panic chord: every key released, the keyboard types as usual again\n");
}

void AssignedKeys::Answer(const platform::FilterKeyEvent& event) {
  const int key_code = event.key_code;
  const bool down = event.pressed;
  // The press that stops an until-pressed-again macro does not queue a macro as well.
  const bool stopped_macro = macros_.KeyChanged(key_code, down);
  const std::optional<KeyAssignment> assignment = AssignmentOf(key_code);
  if (!assignment) return;
  const int value = assignment->macro_value;
  switch (assignment->macro_type) {
    case kKindKey:
      if (!device_.IsPresent()) return;
      if (value >= 0 && value <= VHidev::kLastKeyboardUsage)
        device_.SetKeyboardUsage(value, down);
      else if (IsConsumerCode(value))
        device_.SetConsumerUsage(ConsumerUsageOfCode(value), down);
      return;
    case kKindMouseButton:
      if (!device_.IsPresent()) return;
      if (const int bit = MouseButtonBit(value); bit >= 0) device_.SetMouseButton(bit, down);
      return;
    case kKindShortcut:
      if (down) PlayShortcut(value);
      return;
    case kKindMacro:
      if (down && !stopped_macro) macros_.Queue(value, key_code);
      return;
    default:
      return;  // held back, nothing to do
  }
}

void AssignedKeys::PlayShortcut(int number) {
  const std::vector<KeyEvent> events =
      ShortcutEvents(number, static_cast<int>(kShortcutStep.count()));
  if (events.empty() || !device_.Reopen()) return;
  for (const KeyEvent& event : events) {
    device_.SetKeyboardUsage(event.usage, !event.up);
    std::this_thread::sleep_for(std::chrono::milliseconds(event.delay_ms));
  }
  device_.ReleaseAll();
}

void SyncAssignedKeys(int active_profile) {
  AssignedKeys::Instance().SyncFilterTable(active_profile);
}

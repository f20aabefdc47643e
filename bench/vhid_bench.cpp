// From a held-back key event to the virtual device's report written, with a recording device in
// place of the kernel's: the answer alone (a key assigned to B, a key assigned to volume up), and
// the whole way through the monitor thread (the event queued by the filter, woken, answered).
// Counters p50_us and p99_us are the percentiles of single answers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <vector>

#include "app/keys/AssignmentKind.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/VHidev.h"
#include "platform/VirtualInput.h"

namespace {

using Clock = std::chrono::steady_clock;

// A virtual device that only notes when the last report was written, and a filter queue.
class TimingDevice final : public platform::VirtualInput {
 public:
  bool IsInstalled() override { return true; }
  bool Install() override { return true; }
  std::vector<std::string> AccessProblems() override { return {}; }
  bool WriteReport(std::span<const uint8_t> report) override {
    benchmark::DoNotOptimize(report.data());
    written_at_.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    writes_.fetch_add(1, std::memory_order_acq_rel);
    return true;
  }
  bool ReleaseAll() override { return true; }
  bool SetFilterTable(std::span<const uint16_t>) override { return true; }
  bool StartFilter(const platform::FilterKeyboard&) override {
    std::lock_guard lock(mutex_);
    running_ = true;
    return true;
  }
  void StopFilter() override {
    {
      std::lock_guard lock(mutex_);
      running_ = false;
    }
    changed_.notify_all();
  }
  std::optional<platform::FilterKeyEvent> WaitFilterEvent(
      std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return !events_.empty() || !running_; });
    if (events_.empty()) return std::nullopt;
    const auto event = events_.front();
    events_.pop_front();
    return event;
  }
  void Inject(platform::FilterKeyEvent event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
    }
    changed_.notify_all();
  }
  long Writes() const { return writes_.load(std::memory_order_acquire); }
  Clock::time_point WrittenAt() const {
    return Clock::time_point(Clock::duration(written_at_.load(std::memory_order_acquire)));
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<platform::FilterKeyEvent> events_;
  bool running_ = false;
  std::atomic<long> writes_{0};
  std::atomic<Clock::rep> written_at_{0};
};

struct Setup {
  Setup() {
    char folder_template[] = "/tmp/keyvane-bench-XXXXXX";
    folder = mkdtemp(folder_template);
    store.OpenStore(folder, L"Bench K1");
    for (const auto& [key, value] : {std::pair{0x04, 0x05}, std::pair{0x06, 234}}) {
      KeyAssignment row;
      row.profile = 1;
      row.key_code = key;
      row.macro_type = kKindKey;
      row.macro_value = value;
      store.SaveKeyAssignment(row);
    }
    keys.Start({0x1209, 0x0201}, 1);
  }
  ~Setup() {
    keys.Stop();
    store.Close();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  DataStore store;
  TimingDevice device;
  VHidev vhidev{&device};
  AssignedKeys keys{vhidev, store};
};

void SetPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_AnswerToReport(benchmark::State& state) {
  Setup setup;
  const uint16_t key = static_cast<uint16_t>(state.range(0));
  std::vector<double> micros;
  bool down = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    setup.keys.Answer({key, down});
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    down = !down;
  }
  SetPercentiles(state, micros);
}
BENCHMARK(BM_AnswerToReport)->Arg(0x04)->Arg(0x06)->ArgName("key");

void BM_FilterEventThroughMonitorToReport(benchmark::State& state) {
  Setup setup;
  std::vector<double> micros;
  bool down = true;
  for (auto _ : state) {
    const long before = setup.device.Writes();
    const auto start = Clock::now();
    setup.device.Inject({0x04, down});
    while (setup.device.Writes() == before) {
      // the monitor thread answers on its own; this thread only watches for the write
    }
    micros.push_back(
        std::chrono::duration<double, std::micro>(setup.device.WrittenAt() - start).count());
    down = !down;
  }
  SetPercentiles(state, micros);
}
BENCHMARK(BM_FilterEventThroughMonitorToReport)->UseRealTime();

}  // namespace

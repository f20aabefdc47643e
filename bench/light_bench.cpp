// The lighting jobs end to end against the simulated keyboard on the real clock: from a slider
// release (the change stored and job 7 queued) and from a per-key set of 104 keys (stored in one
// transaction and job 8 queued) to the last byte the keyboard took, through the main window's
// worker. "floor_ratio" is that time over the pauses the protocol requires (16 ms before a family B
// feature report, 1 ms before each of the eight per-key reports). The per-key set is timed as a
// list of colours and as the page makes it, from a click that paints one key of its view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/device/Discovery.h"
#include "app/light/KeyColours.h"
#include "app/light/LightJobs.h"
#include "app/light/LightModel.h"
#include "app/model/LightFeatures.h"
#include "app/shell/JobCodes.h"
#include "app/shell/MainWindowWorker.h"
#include "platform/Backend.h"
#include "platform/fake/FakeHidBus.h"
#include "sim/SimulatedKeyboard.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

constexpr int kFamilyB = 201;
constexpr int kKeys = 104;

class LightRunner : public JobRunner {
 public:
  explicit LightRunner(LightJobs& jobs) : jobs_(jobs) {}
  void RunJobWithoutKeyboard(int) override {}
  bool KeyboardReady() const override { return true; }
  void RunKeyboardJob(int code) override {
    if (code == kJobWriteLight) jobs_.RunWriteLight();
    if (code == kJobWriteKeyColours) jobs_.RunWriteKeyColours();
  }
  void SetBusy(bool) override {}

 private:
  LightJobs& jobs_;
};

struct Bench {
  Bench() {
    for (int mode = 0; mode < 3; ++mode)
      link.AddSupportedMode({sim::kVendorId, sim::kProductIds[mode], L"", kFamilyB, mode, L""});
    keyboard.PlugMode(0);
    DiscoverKeyboard(link, kFamilyB);
    commands.SetKeyboard(kFamilyB, 0);
    std::filesystem::remove_all(folder);
    store.OpenStore(folder, L"Bench K1");
    store.AddProfile({0, L"P1", L"", 0, 1});
    store.SetActiveProfile(1);
    LightInfo info;
    info.default_mode = 1;
    info.brightness_max = 4;
    info.speed_max = 4;
    info.modes.push_back({L"501", 1, kLightBrightness | kLightSpeed});
    info.modes.push_back({L"508", 2, kLightBrightness | kLightPerKey});
    model = std::make_unique<LightModel>(store, info, kFamilyB, 0);
    model->Load(1);
    KeyLayout layout;
    for (int i = 0; i < kKeys; ++i) {
      LayoutKey key;
      key.code = 4 + i;
      key.key_index = i;
      layout.AddKey(key);
    }
    jobs.SetLayout(layout);
  }
  ~Bench() {
    store.Close();
    std::filesystem::remove_all(folder);
  }

  // From `start` to the last transfer the keyboard took, in ms.
  double LastByteMs(platform::Clock::Duration start) {
    const auto reports = keyboard.Firmware().Reports();
    keyboard.Firmware().ClearReports();
    if (reports.empty()) return 0;
    return std::chrono::duration<double, std::milli>(reports.back().time - start).count();
  }

  std::filesystem::path folder = std::filesystem::temp_directory_path() / "keyvane_light_bench";
  std::shared_ptr<platform::FakeHidBus> bus = std::make_shared<platform::FakeHidBus>();
  platform::ScopedBackend<platform::Hid> installed{bus};
  sim::SimulatedKeyboard keyboard{bus};
  DeviceLink link;
  KeyboardCommands commands{link};
  DataStore store;
  std::unique_ptr<LightModel> model;
  LightJobs jobs{commands, store};
  LightRunner runner{jobs};
  MainWindowWorker worker{runner};
};

void Report(benchmark::State& state, double total_ms, double floor_ms) {
  state.counters["floor_ms"] = floor_ms;
  state.counters["floor_ratio"] = total_ms / static_cast<double>(state.iterations()) / floor_ms;
}

void BM_SliderReleaseToKeyboard(benchmark::State& state) {
  Bench bench;
  double total_ms = 0;
  int brightness = 0;
  for (auto _ : state) {
    const auto start = platform::Get<platform::Clock>().Now();
    bench.model->SetBrightness(brightness++ % 5);
    QueueLightWrite(bench.worker);
    bench.worker.Cycle();
    total_ms += bench.LastByteMs(start);
  }
  Report(state, total_ms, 16);
}

void BM_PerKeySetOf104Keys(benchmark::State& state) {
  Bench bench;
  bench.model->SelectMode(2);
  std::vector<KeyColour> keys;
  for (int i = 0; i < kKeys; ++i)
    keys.push_back({4 + i, static_cast<uint32_t>(0x010203 * i)});
  double total_ms = 0;
  for (auto _ : state) {
    const auto start = platform::Get<platform::Clock>().Now();
    SaveKeyColours(bench.store, 1, keys);
    bench.worker.Queue(kJobWriteKeyColours);
    bench.worker.Cycle();
    total_ms += bench.LastByteMs(start);
  }
  Report(state, total_ms, 8 * 1);
}

// Painting on the lighting page's keyboard view: each click gives one key the chosen colour, and
// the page then stores the colours of all 104 keys of the view and sends the whole set. One
// iteration is one click, from the key's new colour to the keyboard's last byte; painting 104 keys
// takes 104 of them ("paint_104_ms").
void BM_PaintOneKeyOfA104KeyView(benchmark::State& state) {
  Bench bench;
  bench.model->SelectMode(2);
  LumoUI::KeyboardCtrl view(nullptr, 72, {0, 0, 1000, 300}, 1);
  for (int i = 0; i < kKeys; ++i)
    view.AddKeyItem(L"K", L"Key", static_cast<uint32_t>(4 + i), {10 * i, 0, 10 * i + 9, 9}, L"");
  view.SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeKeyColors);
  double total_ms = 0;
  int painted = 0;
  for (auto _ : state) {
    const auto start = platform::Get<platform::Clock>().Now();
    view.SetKeyColor(static_cast<uint32_t>(4 + painted++ % kKeys), 0x0000FF);
    std::vector<KeyColour> keys;
    for (const LumoUI::KEY_INFO* key : view.GetKeyItems())
      keys.push_back({static_cast<int>(key->code), static_cast<uint32_t>(key->colour)});
    SaveKeyColours(bench.store, 1, keys);
    bench.worker.Queue(kJobWriteKeyColours);
    bench.worker.Cycle();
    total_ms += bench.LastByteMs(start);
  }
  Report(state, total_ms, 8 * 1);
  state.counters["paint_104_ms"] = total_ms / static_cast<double>(state.iterations()) * kKeys;
}

BENCHMARK(BM_SliderReleaseToKeyboard)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerKeySetOf104Keys)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOneKeyOfA104KeyView)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

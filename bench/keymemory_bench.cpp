// Writing a full profile into the simulated keyboard's memory on the real clock, in each family,
// measured against the protocol floor: the sum of the pauses the keyboard requires. The
// "floor_ratio" counter is the measured time divided by that floor (1.00 = no overhead).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/device/Discovery.h"
#include "app/device/KeyboardCommands.h"
#include "app/keys/KeyMemoryWriter.h"
#include "app/model/KeyLayout.h"
#include "platform/Backend.h"
#include "platform/fake/FakeHidBus.h"
#include "sim/SimulatedKeyboard.h"

namespace {

constexpr int kAssignments = 64;
constexpr int kMacros = 13;
constexpr int kMacroEvents = 30;

// The simulated keyboard plugged in by cable as `device_type`, reached through its own link.
struct Bench {
  explicit Bench(int device_type) {
    for (int mode = 0; mode < 3; ++mode)
      link.AddSupportedMode({sim::kVendorId, sim::kProductIds[mode], L"", device_type, mode, L""});
    keyboard.PlugMode(0);
    DiscoverKeyboard(link, device_type);
    commands.SetKeyboard(device_type, 0);
  }

  std::shared_ptr<platform::FakeHidBus> bus = std::make_shared<platform::FakeHidBus>();
  platform::ScopedBackend<platform::Hid> installed{bus};
  sim::SimulatedKeyboard keyboard{bus};
  DeviceLink link;
  KeyboardCommands commands{link};
};

KeyLayout Layout() {
  KeyLayout layout;
  for (int position = 0; position < 110; ++position) {
    LayoutKey key;
    key.code = 4 + position;
    key.key_index = position;
    layout.AddKey(key);
  }
  return layout;
}

// 13 keys playing macros of 30 events, the other 51 typing other keys.
ProfileKeys FullProfile() {
  ProfileKeys keys;
  for (int i = 0; i < kAssignments; ++i) {
    KeyAssignment row;
    row.profile = 1;
    row.key_code = 4 + i;
    if (i < kMacros) {
      RecordedMacro macro;
      macro.info.macro_id = i + 1;
      macro.info.play_times = 1;
      for (int e = 0; e < kMacroEvents; ++e)
        macro.items.push_back({0, i + 1, e % 2 == 0 ? 2 : 3, e, L"", 65 + e / 2, 30});
      keys.macros[i + 1] = macro;
      row.macro_type = kKindMacro;
      row.macro_value = i + 1;
    } else {
      row.macro_type = kKindKey;
      row.macro_value = 4 + (i * 7) % 100;
    }
    keys.rows.push_back(row);
  }
  return keys;
}

void RunWrite(benchmark::State& state, int device_type, double floor_ms) {
  Bench bench(device_type);
  const KeyLayout layout = Layout();
  const KeyMemoryPlan plan = PlanKeyMemory(FamilyOf(device_type), FullProfile(), layout);
  // A first write outside the measurement fills the slots, as a keyboard in use has them.
  WriteKeyMemory(bench.commands, plan);
  double total_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (WriteKeyMemory(bench.commands, plan).outcome != KeyMemoryOutcome::Written)
      state.SkipWithError("the simulated keyboard refused the write");
    total_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["floor_ms"] = floor_ms;
  state.counters["floor_ratio"] = total_ms / static_cast<double>(state.iterations()) / floor_ms;
}

// Family A: per macro 10 ms and 100 ms before each of its two reports, then 20 ms and four key
// map reports 10 ms apart.
void BM_FullProfileFamilyA(benchmark::State& state) {
  RunWrite(state, 101, kMacros * (10 + 2 * 100) + 20 + 4 * 10);
}

// Family B: four answers of the slot table 16 ms apart; then 13 macro slots and 10 remap slots
// freed and written again: 16 ms before each slot write, and 16 ms before each of its 28 (macro)
// or one (remap) reports.
void BM_FullProfileFamilyB(benchmark::State& state) {
  const double macro_slot = 16 + 28 * 16;
  const double remap_slot = 16 + 16;
  RunWrite(state, 201, 4 * 16 + 2 * (kMacros * macro_slot + 10 * remap_slot));
}

BENCHMARK(BM_FullProfileFamilyA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FullProfileFamilyB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

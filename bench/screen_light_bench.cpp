// The screen effect on an X server: one sampling pass (grab, scale to 480 x 270, average into the
// key grid) against the bare shared-memory grab of the same screen, and the CPU the sampling thread
// takes at its pace, as a percentage of one core. Needs DISPLAY (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1920x1080x24" bench_screen_light).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "app/light/ScreenLight.h"
#include "platform/x11/X11ScreenCapture.h"

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One connection for every run: a server started for the bench alone (xvfb-run) resets whenever
// its last client leaves, and refuses connections meanwhile.
platform::X11ScreenCapture& Capture() {
  static platform::X11ScreenCapture capture;
  return capture;
}

void BM_BareGrab(benchmark::State& state) {
  platform::X11ScreenCapture& capture = Capture();
  if (capture.Grab() != platform::ScreenCaptureResult::Captured)
    return state.SkipWithError("no screen to grab (is DISPLAY set?)");
  for (auto _ : state)
    benchmark::DoNotOptimize(capture.Grab());
  state.counters["shared_memory"] = capture.UsedSharedMemory();
}
BENCHMARK(BM_BareGrab)->Unit(benchmark::kMillisecond);

void BM_SamplePass(benchmark::State& state) {
  platform::X11ScreenCapture& capture = Capture();
  ScreenLight light(capture);
  light.SetGridSize(21, 6);
  if (light.SamplePass() != platform::ScreenCaptureResult::Captured)
    return state.SkipWithError("no screen to sample (is DISPLAY set?)");
  for (auto _ : state)
    benchmark::DoNotOptimize(light.SamplePass());
}
BENCHMARK(BM_SamplePass)->Unit(benchmark::kMillisecond);

// The sampling thread running for three seconds at its own pace. The X server's share (its copy
// of the screen into our memory) is not counted here.
void BM_EffectCpu(benchmark::State& state) {
  platform::X11ScreenCapture& capture = Capture();
  for (auto _ : state) {
    ScreenLight light(capture);
    light.Start(21, 6);
    const double cpu_before = ProcessCpuSeconds();
    const auto wall_before = std::chrono::steady_clock::now();
    light.SetEnabled(true);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    light.Stop();
    const double cpu = ProcessCpuSeconds() - cpu_before;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["passes_per_second"] = light.Passes() / wall;
  }
}
BENCHMARK(BM_EffectCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

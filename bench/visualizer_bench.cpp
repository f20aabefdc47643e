// The music visualizer's cost. BM_VisualizerFrame times one frame (10 ms of stereo sound taken,
// analysed and painted) on the fake capture; counter `core_share` is the share of one core the
// visualizer takes at its frame rate (one frame every 15 ms plus the frame itself).
//
// BM_VisualizerPulseRun is the measured run against the sound server of the session (skipped when
// there is none): it plays a 1 kHz tone into the default sink with the simple playback API, runs
// the visualizer's loop for about 5 s on one thread and reports that thread's CPU time (getrusage)
// as `core_share`, and `sound_to_frame_ms`, the time from the tone's first write to the first
// picture that shows it (the playback buffer of about 20 ms included).
#include <benchmark/benchmark.h>
#include <pulse/simple.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "app/light/KeyFrame.h"
#include "app/light/Visualizer.h"
#include "platform/Backend.h"
#include "platform/fake/FakeAudioCapture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr double kFrameSeconds = 0.015;

std::vector<float> ToneSamples(int frames, double amplitude, int& phase) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i, ++phase) {
    const auto value =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000 * phase / kRate));
    samples.push_back(value);
    samples.push_back(value);
  }
  return samples;
}

bool Lit(const Picture& picture) {
  for (uint32_t colour : picture)
    if (colour >= 2) return true;
  return false;
}

void BM_VisualizerFrame(benchmark::State& state) {
  platform::FakeAudioCapture capture;
  Visualizer visualizer(capture);
  visualizer.ApplySettings({270, static_cast<int>(state.range(0)), 9, 50});
  int phase = 0;
  double busy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    capture.Queue({2, kRate, false, ToneSamples(480, 0.5, phase)});
    state.ResumeTiming();
    const auto start = Clock::now();
    visualizer.Frame();
    busy += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double per_frame = busy / static_cast<double>(state.iterations());
  state.counters["core_share"] = per_frame / (per_frame + kFrameSeconds);
}
BENCHMARK(BM_VisualizerFrame)->Arg(15)->Arg(17)->Arg(1)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_VisualizerPulseRun(benchmark::State& state) {
  const pa_sample_spec sample_format{PA_SAMPLE_FLOAT32LE, kRate, 2};
  pa_buffer_attr attr{};
  attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(20'000, &sample_format));
  int error = 0;
  pa_simple* player = pa_simple_new(nullptr, "visualizer bench", PA_STREAM_PLAYBACK, nullptr,
                                    "tone", &sample_format, nullptr, &attr, &error);
  if (player == nullptr) {
    state.SkipWithError("no sound server");
    return;
  }
  auto capture = platform::MakeRealBackend<platform::AudioCapture>();
  for (auto _ : state) {
    Visualizer visualizer(*capture);
    visualizer.SetEnabled(true);
    std::atomic<bool> playing{true};
    std::atomic<bool> tone_started{false};
    Clock::time_point tone_start{};
    // The player writes silence for 0.5 s, then the tone, 10 ms at a time (writes block).
    std::thread writer([&] {
      int phase = 0;
      int written = 0;
      while (playing) {
        const bool tone = written >= 50;
        auto block = ToneSamples(480, tone ? 0.5 : 0.0, phase);
        if (tone && !tone_started) {
          tone_start = Clock::now();
          tone_started = true;
        }
        if (pa_simple_write(player, block.data(), block.size() * sizeof(float), &error) < 0) break;
        ++written;
      }
    });
    double latency_ms = -1;
    const double cpu_start = ThreadCpuSeconds();
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(5500)) {
      visualizer.Frame();
      if (latency_ms < 0 && tone_started && Lit(visualizer.FrontPicture()))
        latency_ms = std::chrono::duration<double, std::milli>(Clock::now() - tone_start).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    const double cpu = ThreadCpuSeconds() - cpu_start;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    playing = false;
    writer.join();
    state.counters["core_share"] = cpu / wall;
    state.counters["sound_to_frame_ms"] = latency_ms;
  }
  pa_simple_free(player);
}
BENCHMARK(BM_VisualizerPulseRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

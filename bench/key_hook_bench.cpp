// The recording hook under X (needs DISPLAY, e.g. Xvfb): the time from a key pressed through XTEST
// to the handler's call through XInput2, starting and ending a recording (which reads the layout
// again), and naming a key.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/KeyHook.h"
#include "platform/x11/XInput2KeyHook.h"

namespace {

// Measures real time from an XTEST press and release to both events reaching the hook's handler,
// which returns false for each.
void BM_XTestKeyToHandler(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  // Atomic because the loop reads the count while the handler adds to it.
  std::atomic<int> seen{0};
  auto hook = platform::MakeXInput2KeyHook();
  hook->Install([&](const platform::KeyHookEvent&) {
    seen.fetch_add(1);
    return false;
  });
  // The key code for the 'a' keysym under the display's current keymap.
  const KeyCode code = XKeysymToKeycode(display, XK_a);
  for (auto _ : state) {
    const int before = seen.load();
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    // Up to two seconds for both events; after that the benchmark ends with an error instead of
    // hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Waits for two calls more than before the iteration: one for the press, one for the release.
    while (seen.load() < before + 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    if (seen.load() < before + 2) {
      state.SkipWithError("the key did not arrive");
      break;
    }
  }
  // Runs after an error as well, removing the hook before the display closes.
  hook->Uninstall();
  XCloseDisplay(display);
}
BENCHMARK(BM_XTestKeyToHandler)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StartAndStopRecording(benchmark::State& state) {
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  for (auto _ : state) {
    // Each iteration installs and removes a hook; on failure the last access problem, or "no hook"
    // when none is given, becomes the error.
    if (!hook->Install([](const platform::KeyHookEvent&) { return true; })) {
      const auto problems = hook->AccessProblems();
      state.SkipWithError(problems.empty() ? "no hook" : problems.back().c_str());
      break;
    }
    hook->Uninstall();
  }
}
BENCHMARK(BM_StartAndStopRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VirtualKeyName(benchmark::State& state) {
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  // Outside the timed loop, so that first layout read is not measured.
  benchmark::DoNotOptimize(hook->VirtualKeyName('A'));  // reads the layout once
  uint32_t code = 0;
  for (auto _ : state) {
    // Cycles codes 65 to 90, 'A' to 'Z'.
    benchmark::DoNotOptimize(hook->VirtualKeyName(65 + code));
    code = (code + 1) % 26;
  }
}
BENCHMARK(BM_VirtualKeyName);

}  // namespace

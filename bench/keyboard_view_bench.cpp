// The keyboard view in a 1280 x 720 window: one frame of live colours on a 104-key view, and the
// repaint a hover causes, each against a full repaint of the window (counter ratio_to_full).
// cpu_at_60fps_pct is what 60 live-colour frames a second cost one core. The counters are
// processor time (the machine may be shared).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/HeadlessWindows.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;
using LumoUI::KeyboardCtrl;

constexpr int kKeys = 104;
const CRect kViewRect{40, 150, 980, 450};

// Processor time of the whole process, so a busy machine does not inflate the figures.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class Root : public LumoUI::MObject {
 public:
  explicit Root(LumoUI::PaintManager& manager) : manager_(manager) {}
  long OnControlUpdate(CRect rect, int stale, LumoUI::MControl* control) override {
    return manager_.OnControlUpdate(rect, stale, control);
  }

 private:
  LumoUI::PaintManager& manager_;
};

// The key page's window: the K104 picture with 104 keys of 40 x 40 in six rows.
class Window : public platform::WindowHandler {
 public:
  explicit Window(int mode) : root_(manager_) {
    platform::WindowParams params;
    params.style = platform::WS_VISIBLE;
    params.rect = {0, 0, 1280, 720};
    params.handler = this;
    id_ = windows_->Create(params);
    manager_.Init(id_, &root_);
    view_ = static_cast<KeyboardCtrl*>(
        manager_.CreateControl(L"KeyboardCtrl", 67, kViewRect, L"", 1, 1));
    view_->SetKeyboardImage(L"keyboard\\K104.png");
    view_->SetWidthAndHeight(kViewRect.Width(), kViewRect.Height());
    for (int i = 0; i < kKeys; ++i) {
      const int x = 20 + (i % 18) * 50, y = 20 + (i / 18) * 45;
      view_->AddKeyItem(L"K", L"Key", 0x04 + i, {x, y, x + 40, y + 40}, L"");
    }
    std::vector<unsigned char> frames(kKeys * 32);
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<unsigned char>(i * 7);
    view_->SetLightModeData(frames.data(), static_cast<int>(frames.size()));
    view_->SetLightSpeed(7);
    view_->SetKeyboardCtrlMode(mode);
    Pump();
  }
  ~Window() override { windows_->Destroy(id_); }

  platform::LParam OnWindowMessage(platform::WindowId, uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) override {
    return manager_.OnWindowMessage(message, wparam, lparam);
  }
  void Pump() {
    clock_->Advance(LumoUI::PaintManager::kFrameInterval);
    Headless().PumpUntilIdle();
  }
  void InvalidateAll() { manager_.Invalidate(); }
  // Milliseconds of one full repaint of the window, averaged.
  double FullRepaintMs() {
    constexpr int kRuns = 30;
    const double start = CpuMs();
    for (int i = 0; i < kRuns; ++i) {
      InvalidateAll();
      Pump();
    }
    return (CpuMs() - start) / kRuns;
  }
  void MouseAt(int x, int y) { Headless().MoveMouse(id_, {x, y}); }
  KeyboardCtrl& View() { return *view_; }

 private:
  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }

  platform::ScopedBackend<platform::Folders> folders_{
      std::make_shared<platform::FakeFolders>(std::filesystem::path(KEYVANE_SOURCE_DIR) / "data")};
  platform::ScopedBackend<platform::Clock> clock_backend_{std::make_shared<platform::FakeClock>()};
  platform::FakeClock* clock_ = static_cast<platform::FakeClock*>(&*clock_backend_);
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
  LumoUI::PaintManager manager_;
  Root root_;
  platform::WindowId id_ = 0;
  KeyboardCtrl* view_ = nullptr;
};

void BM_FullRepaintWindow(benchmark::State& state) {
  Window window(KeyboardCtrl::kModeLightPreview);
  for (auto _ : state) {
    window.InvalidateAll();
    window.Pump();
  }
}
BENCHMARK(BM_FullRepaintWindow)->Unit(benchmark::kMillisecond);

void BM_LiveColourFrame104Keys(benchmark::State& state) {
  Window window(KeyboardCtrl::kModeLightPreview);
  const double full = window.FullRepaintMs();
  const double start = CpuMs();
  for (auto _ : state) {
    window.View().OnControlTimer();  // one tick is one frame at the fastest speed
    window.Pump();
  }
  const double frame = (CpuMs() - start) / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame;
  state.counters["full_ms"] = full;
  state.counters["ratio_to_full"] = frame / full;
  state.counters["cpu_at_60fps_pct"] = frame * 60 / 1000 * 100;
}
BENCHMARK(BM_LiveColourFrame104Keys)->Unit(benchmark::kMillisecond);

void BM_HoverRepaint(benchmark::State& state) {
  Window window(KeyboardCtrl::kModeAssignment);
  const double full = window.FullRepaintMs();
  // Between the first two keys of the top row, back and forth.
  const int a_x = kViewRect.left + 40, b_x = kViewRect.left + 90, y = kViewRect.top + 40;
  bool on_a = false;
  const double start = CpuMs();
  for (auto _ : state) {
    on_a = !on_a;
    window.MouseAt(on_a ? a_x : b_x, y);
    window.Pump();
  }
  const double hover = (CpuMs() - start) / static_cast<double>(state.iterations());
  state.counters["hover_ms"] = hover;
  state.counters["full_ms"] = full;
  state.counters["ratio_to_full"] = hover / full;
}
BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

// The colour pickers' work per mouse event: a step of a palette drag (the saturation bar is
// rebuilt for the new hue and lightness), a thumb move on the colour wheel (read from the wheel
// the control drew), and showing a colour chosen elsewhere on the wheel (a search of the wheel).
#include <benchmark/benchmark.h>

#include "ui/widgets/colour/CirclePalette.h"
#include "ui/widgets/colour/MPalette.h"

namespace {

using LumoUI::CPoint;

void BM_PaletteDragStep(benchmark::State& state) {
  LumoUI::MPalette palette(nullptr, 620, {0, 0, 233, 184}, 1);
  palette.OnControlLButtonDown(0, {10, 10});
  int x = 10;
  for (auto _ : state) {
    x = x >= 190 ? 10 : x + 3;
    palette.OnControlMouseMove(1, {x, 90});
    benchmark::DoNotOptimize(palette.GetSelectColor());
  }
}
BENCHMARK(BM_PaletteDragStep);

void BM_WheelThumbMove(benchmark::State& state) {
  LumoUI::CirclePalette wheel(nullptr, 107, {0, 0, 140, 140}, 1, 1);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 100;
    wheel.MoveThumbPos(20 + step, 70);
    benchmark::DoNotOptimize(wheel.GetSelectColor());
  }
}
BENCHMARK(BM_WheelThumbMove);

void BM_WheelShowsAColour(benchmark::State& state) {
  LumoUI::CirclePalette wheel(nullptr, 107, {0, 0, 140, 140}, 1, 1);
  LumoUI::COLORREF colour = 0x123456;
  for (auto _ : state) {
    colour = (colour * 7 + 0x10305) & 0xFFFFFF;
    wheel.SetSelectColor(colour);
    benchmark::DoNotOptimize(wheel.GetThumbRect());
  }
}
BENCHMARK(BM_WheelShowsAColour);

}  // namespace

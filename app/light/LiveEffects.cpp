/*
 * Runs the two computer-side effects together. Start brings up the music visualizer and the screen
 * sampler, and Choose enables only the selected engine. Paint, called from the worker, reads the
 * chosen engine's latest picture or grid and paints it over the layout's key grid into a live
 * frame.
 */
#include "app/light/LiveEffects.h"

#include <memory>

#include "app/light/KeyFrame.h"
#include "app/model/KeyLayout.h"

LiveEffects::LiveEffects(platform::AudioCapture& audio, platform::ScreenCapture& screen)
    : music_(audio), screen_(screen) {}

LiveEffects::~LiveEffects() {
  Stop();
}

bool LiveEffects::Start(int columns, int rows) {
  // The music engine is started before the grid is checked, so it is started even when Start
  // returns false.
  music_.Start();
  if (columns <= 0 || rows <= 0) return false;  // no grid for the screen to be mapped onto
  // Once running, the grid only changes size: the colours read so far stay.
  if (running_ && screen_.IsRunning()) {
    screen_.SetGridSize(columns, rows);
    return true;
  }
  running_ = true;
  return screen_.Start(columns, rows);
}

void LiveEffects::Stop() {
  // Choosing None first disables both engines before their threads are stopped.
  Choose(Effect::None);
  music_.Stop();
  screen_.Stop();
  running_ = false;
}

void LiveEffects::Choose(Effect effect) {
  chosen_ = effect;
  music_.SetEnabled(effect == Effect::Music);
  screen_.SetEnabled(effect == Effect::Screen);
}

bool LiveEffects::Paint(const KeyLayout& layout, LiveColourFrame& frame,
                        const LiveColourFrame::KeyPainted& painted) const {
  switch (chosen_.load()) {
    case Effect::None:
      return false;
    case Effect::Music: {
      // The picture is large: kept off the worker's stack.
      const auto picture = std::make_unique<Picture>(music_.FrontPicture());
      const int rows = layout.RowCount();
      const int columns = layout.ColCount();
      frame.Paint(
          layout,
          [&](int column, int row) {
            const int y = PictureRowOfKeyRow(row, rows);
            const int x = PictureColumnOfKeyColumn(column, columns);
            // A key cell that the mapping places outside the picture (a negative row or column)
            // paints black.
            return y < 0 || x < 0 ? 0u : (*picture)[y * kPictureWidth + x];
          },
          painted);
      return true;
    }
    case Effect::Screen: {
      // The grid is copied once per frame, so every key of the frame shows the same sampling pass.
      const ScreenLight::Grid grid = screen_.Colours();
      frame.Paint(
          layout,
          [&](int column, int row) {
            const bool inside = column >= 0 && column < ScreenLight::kMaxColumns && row >= 0 &&
                                row < ScreenLight::kMaxRows;
            return inside ? grid[column][row] : 0u;
          },
          painted);
      return true;
    }
  }
  // Reached only for an Effect value outside the three listed.
  return false;
}

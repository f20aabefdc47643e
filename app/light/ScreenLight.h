#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/ScreenCapture.h"

// The screen effect's sampler: a thread of its own reads the screen into a grid of colours, one
// for each key cell (column j, row i), while the effect is enabled. The screen is read scaled to
// 480 x 270 and averaged into 18 x 6 regions; key cell (j, i) takes region (j, i). Cells beyond
// those regions repeat the colour read last (black before the first), so on a keyboard wider than
// 18 columns the last columns all show the bottom-right region.
//
// Threads: every public function may be called from any thread. The grid is copied under a lock,
// so a reader sees whole passes.
class ScreenLight {
 public:
  static constexpr int kPictureWidth = 480;
  static constexpr int kPictureHeight = 270;
  static constexpr int kRegionColumns = 18;
  static constexpr int kRegionRows = 6;
  static constexpr int kMaxColumns = 32;
  static constexpr int kMaxRows = 8;
  // Passes are paced rather than run back to back: the keyboard takes a frame about every 16 ms,
  // and reading the screen faster than the lights follow would only load the computer.
  static constexpr std::chrono::milliseconds kPassInterval{33};
  // How often the thread looks again while disabled or while no screen can be read.
  static constexpr std::chrono::milliseconds kIdleWait{1000};

  // Colours 0x00BBGGRR, indexed [column][row].
  using Grid = std::array<std::array<uint32_t, kMaxRows>, kMaxColumns>;

  enum class Status {
    NotSampled,  // no pass has run yet
    Following,   // the last pass read the screen
    NoScreen,    // no screen can be read on this desktop: the page says so
    Failing,     // the last pass failed; the next one tries again
  };

  explicit ScreenLight(platform::ScreenCapture& capture,
                       std::chrono::milliseconds pass_interval = kPassInterval);
  // Stops and joins the thread.
  ~ScreenLight();
  ScreenLight(const ScreenLight&) = delete;
  ScreenLight& operator=(const ScreenLight&) = delete;

  // Sets the key grid's size and clears its colours; the thread is started by the first call and
  // keeps running through later ones. False (and nothing changes) for a grid without a row or a
  // column.
  bool Start(int columns, int rows);
  // Ends the thread and waits for it. Start may start it again.
  void Stop();
  bool IsRunning() const;

  // The key grid's size, held to 32 columns and 8 rows; used from the next pass.
  void SetGridSize(int columns, int rows);
  int Columns() const;
  int Rows() const;

  // The screen is read only while the effect is enabled.
  void SetEnabled(bool enabled);

  Grid Colours() const;
  // The colour of key cell (column, row); 0 outside the grid.
  uint32_t Colour(int column, int row) const;
  Status LastStatus() const;
  int Passes() const;  // passes that read the screen

  // One pass on the calling thread: read the screen and fill the grid. The grid is left as it was
  // when the screen cannot be read.
  platform::ScreenCaptureResult SamplePass();

 private:
  void Loop();

  platform::ScreenCapture& capture_;
  const std::chrono::milliseconds pass_interval_;

  std::mutex lifecycle_mutex_;  // Start and Stop
  std::thread thread_;

  std::mutex pass_mutex_;  // one pass at a time; guards picture_
  platform::ScreenImage picture_;

  mutable std::mutex mutex_;  // everything below
  std::condition_variable wake_;
  bool running_ = false;
  bool enabled_ = false;
  int columns_ = 0;
  int rows_ = 0;
  Grid colours_{};
  Status status_ = Status::NotSampled;
  int passes_ = 0;
};

/*
 * Samples the screen on a thread of its own: each pass captures a fixed-size picture, averages it
 * into regions and fills the key grid under mutex_, and the getters copy from that grid. Start and
 * Stop are serialized by lifecycle_mutex_ and a pass by pass_mutex_. Between passes the thread
 * sleeps on wake_, which Stop and SetEnabled signal.
 */
#include "app/light/ScreenLight.h"

#include <algorithm>

namespace {

// 0x00RRGGBB, as the screen gives it, to 0x00BBGGRR.
uint32_t SwapRedBlue(uint32_t rgb) {
  // Example: 0x112233 becomes 0x332211.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The average colour of each of the 18 x 6 regions of `picture`, indexed [column][row].
using Regions =
    std::array<std::array<uint32_t, ScreenLight::kRegionRows>, ScreenLight::kRegionColumns>;

Regions AverageRegions(const platform::ScreenImage& picture) {
  Regions regions{};
  for (int column = 0; column < ScreenLight::kRegionColumns; ++column) {
    const int x0 = column * picture.width / ScreenLight::kRegionColumns;
    // At a width of 480, column 0 spans x 0 to 25 and column 1 spans x 26 to 52; max keeps each
    // span at least one pixel wide, so count is never zero on a tiny picture.
    const int x1 = std::max(x0 + 1, (column + 1) * picture.width / ScreenLight::kRegionColumns);
    for (int row = 0; row < ScreenLight::kRegionRows; ++row) {
      const int y0 = row * picture.height / ScreenLight::kRegionRows;
      const int y1 = std::max(y0 + 1, (row + 1) * picture.height / ScreenLight::kRegionRows);
      uint64_t red = 0, green = 0, blue = 0;
      for (int y = y0; y < y1; ++y) {
        // Each row is read as width pixels, so pixels must hold width times height entries;
        // SamplePass checks that before calling.
        const uint32_t* line = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        for (int x = x0; x < x1; ++x) {
          red += (line[x] >> 16) & 0xFF;
          green += (line[x] >> 8) & 0xFF;
          blue += line[x] & 0xFF;
        }
      }
      const uint64_t count = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
      regions[column][row] =
          static_cast<uint32_t>(((red / count) << 16) | ((green / count) << 8) | (blue / count));
    }
  }
  return regions;
}

}  // namespace

ScreenLight::ScreenLight(platform::ScreenCapture& capture, std::chrono::milliseconds pass_interval)
    : capture_(capture), pass_interval_(pass_interval) {}

ScreenLight::~ScreenLight() {
  Stop();
}

bool ScreenLight::Start(int columns, int rows) {
  if (columns < 1 || rows < 1) return false;
  std::lock_guard lifecycle(lifecycle_mutex_);
  {
    std::lock_guard lock(mutex_);
    columns_ = std::min(columns, kMaxColumns);
    rows_ = std::min(rows, kMaxRows);
    colours_ = {};
    if (thread_.joinable()) return true;  // already sampling: one thread serves every page load
    running_ = true;
  }
  // The thread is started after mutex_ is released, since Loop takes mutex_ as soon as it runs.
  thread_ = std::thread(&ScreenLight::Loop, this);
  return true;
}

void ScreenLight::Stop() {
  std::lock_guard lifecycle(lifecycle_mutex_);
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  wake_.notify_all();
  // The join happens outside mutex_: Loop must take mutex_ back to leave its wait and see running_
  // false.
  if (thread_.joinable()) thread_.join();
}

bool ScreenLight::IsRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void ScreenLight::SetGridSize(int columns, int rows) {
  std::lock_guard lock(mutex_);
  // Zero is allowed here, unlike in Start: the next pass then fills no cell.
  columns_ = std::clamp(columns, 0, kMaxColumns);
  rows_ = std::clamp(rows, 0, kMaxRows);
}

int ScreenLight::Columns() const {
  std::lock_guard lock(mutex_);
  return columns_;
}

int ScreenLight::Rows() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

void ScreenLight::SetEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
  }
  wake_.notify_all();
}

ScreenLight::Grid ScreenLight::Colours() const {
  std::lock_guard lock(mutex_);
  return colours_;
}

uint32_t ScreenLight::Colour(int column, int row) const {
  // The bounds are the array's size, not columns_ and rows_; cells past those read 0 because every
  // good pass clears the grid first.
  if (column < 0 || column >= kMaxColumns || row < 0 || row >= kMaxRows) return 0;
  std::lock_guard lock(mutex_);
  return colours_[column][row];
}

ScreenLight::Status ScreenLight::LastStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

int ScreenLight::Passes() const {
  std::lock_guard lock(mutex_);
  return passes_;
}

platform::ScreenCaptureResult ScreenLight::SamplePass() {
  // Held for the whole pass so two callers never share picture_; capture and averaging run without
  // mutex_, so readers are not held up meanwhile.
  std::lock_guard pass(pass_mutex_);
  auto result = capture_.Capture(kPictureWidth, kPictureHeight, picture_);
  // A picture of another size than asked for is not trusted to index.
  if (result == platform::ScreenCaptureResult::Captured &&
      (picture_.width != kPictureWidth || picture_.height != kPictureHeight ||
       picture_.pixels.size() != static_cast<size_t>(kPictureWidth) * kPictureHeight))
    result = platform::ScreenCaptureResult::Failed;
  if (result != platform::ScreenCaptureResult::Captured) {
    std::lock_guard lock(mutex_);
    // A failed pass changes only the status; colours_ and passes_ keep the last good pass.
    status_ =
        result == platform::ScreenCaptureResult::NoDisplay ? Status::NoScreen : Status::Failing;
    return result;
  }
  const Regions regions = AverageRegions(picture_);
  std::lock_guard lock(mutex_);
  // Column by column, as the regions are read: a cell beyond them repeats the colour read last.
  uint32_t last = 0;
  colours_ = {};
  for (int column = 0; column < columns_; ++column) {
    for (int row = 0; row < rows_; ++row) {
      if (column < kRegionColumns && row < kRegionRows) last = SwapRedBlue(regions[column][row]);
      colours_[column][row] = last;
    }
  }
  status_ = Status::Following;
  ++passes_;
  return result;
}

void ScreenLight::Loop() {
  std::unique_lock lock(mutex_);
  while (running_) {
    // While disabled, the thread checks again at least every kIdleWait and wakes early on
    // SetEnabled or Stop.
    if (!enabled_) {
      wake_.wait_for(lock, kIdleWait, [this] { return !running_ || enabled_; });
      continue;
    }
    lock.unlock();
    const auto started = std::chrono::steady_clock::now();
    const auto result = SamplePass();
    // The pause is measured from the start of the pass, so a pass that took 20 ms of a 33 ms
    // interval leaves 13 ms.
    const auto pause =
        result == platform::ScreenCaptureResult::NoDisplay ? kIdleWait : pass_interval_;
    lock.lock();
    // Only Stop ends the pause early; disabling the effect takes hold after it.
    wake_.wait_until(lock, started + pause, [this] { return !running_; });
  }
}

#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture of the screen, scaled down. Pixels are 0x00RRGGBB, row by row.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

enum class ScreenCaptureResult {
  Captured,
  Failed,     // this capture failed; the next one may work
  NoDisplay,  // no screen can be read on this desktop (no X server reachable)
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // Captures the primary screen at its current size, scaled to width x height.
  virtual ScreenCaptureResult Capture(int width, int height, ScreenImage& image) = 0;
};

}  // namespace platform

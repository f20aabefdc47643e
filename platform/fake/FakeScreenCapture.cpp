/*
 * Builds synthetic screen images by calling a painter for each pixel, counting successful
 * captures. All state sits behind one mutex, which stays held while the painter runs.
 */
#include "platform/fake/FakeScreenCapture.h"

namespace platform {

void FakeScreenCapture::SetPainter(Painter painter) {
  std::lock_guard lock(mutex_);
  painter_ = std::move(painter);
}

void FakeScreenCapture::SetNoDisplay(bool no_display) {
  std::lock_guard lock(mutex_);
  no_display_ = no_display;
}

int FakeScreenCapture::CaptureCount() {
  std::lock_guard lock(mutex_);
  return captures_;
}

ScreenCaptureResult FakeScreenCapture::Capture(int width, int height, ScreenImage& image) {
  std::lock_guard lock(mutex_);
  // NoDisplay is checked first, so it wins even when the painter is empty or the size is invalid.
  if (no_display_) return ScreenCaptureResult::NoDisplay;
  if (!painter_ || width <= 0 || height <= 0) return ScreenCaptureResult::Failed;
  // Counted only for captures that go on to paint.
  ++captures_;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Row-major: for a 3x2 capture, pixel (2, 1) lands at index 1 * 3 + 2 = 5 of 6.
    for (int x = 0; x < width; ++x)
      image.pixels[y * width + x] = painter_(x, y, width, height);
  }
  return ScreenCaptureResult::Captured;
}

}  // namespace platform

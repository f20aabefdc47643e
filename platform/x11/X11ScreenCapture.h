#pragma once

#include <memory>
#include <string>

#include "platform/ScreenCapture.h"

struct _XDisplay;
struct _XImage;

namespace platform {

// The screen of an X server, read through a connection of its own. With the shared-memory
// extension the server copies the screen straight into our memory; servers that do not offer it
// (or refuse our segment, as a remote one does) send it as a plain image over the connection.
// The screen size is asked for on every capture, so a resolution change applies from the next one.
// One thread at a time may capture.
class X11ScreenCapture final : public ScreenCapture {
 public:
  // `display_name` as XOpenDisplay takes it; empty for $DISPLAY. The connection is opened on first
  // use, and tried again by the next capture while no server could be reached.
  explicit X11ScreenCapture(std::string display_name = {});
  ~X11ScreenCapture() override;
  X11ScreenCapture(const X11ScreenCapture&) = delete;
  X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

  ScreenCaptureResult Capture(int width, int height, ScreenImage& image) override;

  // The whole screen at full size, unscaled: the least any capture costs.
  ScreenCaptureResult Grab();
  // Whether the last grab went through shared memory.
  bool UsedSharedMemory() const { return used_shared_memory_; }

 private:
  class SharedImage;
  struct ImageDeleter {
    void operator()(_XImage* image) const;
  };

  bool Connect();
  void Disconnect();

  std::string display_name_;
  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;
  bool offers_shared_memory_ = false;
  bool used_shared_memory_ = false;
  // Kept between captures while the screen keeps its size: a new segment per capture would cost
  // more than the copy itself.
  std::unique_ptr<SharedImage> shared_;
  // The picture of the last plain-image grab; replaced by the next one.
  std::unique_ptr<_XImage, ImageDeleter> plain_;
  _XImage* grabbed_ = nullptr;  // the picture of the last successful grab
};

}  // namespace platform

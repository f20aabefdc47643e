/*
 * Plays an animated picture from its own decoded frames. SetImage replaces the frames, SetRunState
 * picks a frame and starts or stops the window timer, and each timer tick counts toward the next
 * frame.
 */
#include "ui/widgets/CGifPicture.h"

#include "platform/Image.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/ImageCache.h"

namespace LumoUI {

bool CGifPicture::SetImage(const wchar_t* path, int) {
  if (!path || !*path || !GetManager()) return false;
  // Frames are decoded here rather than through the window's cache, which keeps one frame.
  const auto frames = platform::Image::LoadFrames(SkinFilePath(path));
  // Returning here leaves any frames loaded earlier unchanged.
  if (frames.empty()) return false;
  frames_.clear();
  for (const auto& frame : frames)
    frames_.push_back(frame.image);
  current_ = 0;
  ticks_ = 0;
  if (frames_.size() < 2) SetRunTimer(0);
  UpdateControl(1, 0);
  return true;
}

bool CGifPicture::SetRunState(int run, int frame) {
  if (frames_.size() < 2 || frame < 0 || frame >= GetFrameCount()) return false;
  current_ = frame;
  ticks_ = 0;
  // The control joins the manager's timer list once; registered_ stays false while the control is
  // detached, so a later run tries again.
  if (run && !registered_) {
    AddMTimer();
    registered_ = GetManager() != nullptr;
  }
  SetRunTimer(run ? 1 : 0);
  UpdateControl(0, 0);
  return true;
}

int CGifPicture::OnControlTimer() {
  if (frames_.size() < 2) return 0;
  // With 5 ticks per frame, ticks 1 to 4 return 0 and the fifth advances, wrapping from the last
  // frame to 0; only that tick returns 1.
  if (++ticks_ < kTicksPerFrame) return 0;
  ticks_ = 0;
  current_ = (current_ + 1) % GetFrameCount();
  UpdateControl(0, 0);
  return 1;
}

void CGifPicture::DrawControl(platform::Painter& painter, CRect) {
  // This check also covers an empty frame list.
  if (current_ < 0 || current_ >= GetFrameCount()) return;
  const platform::Image& frame = *frames_[current_];
  painter.DrawImage(frame, {0, 0, frame.Width(), frame.Height()}, GetRect().ToPlatform());
}

namespace {
const ControlRegistration kRegistration{L"CGifPicture", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<CGifPicture>};
}  // namespace

}  // namespace LumoUI

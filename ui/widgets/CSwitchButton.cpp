/*
 * An on/off button that maps its switch state and button state to one image frame, or draws a
 * pill-shaped track and knob when it has no image.
 */
#include "ui/widgets/CSwitchButton.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"

namespace LumoUI {

CSwitchButton::CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {
  SetImageCount(2);
}

void CSwitchButton::SetSwitch(int on) {
  // Compares truth values, so 2 and 1 count as the same.
  if (!on == !on_) return;
  on_ = on ? 1 : 0;
  UpdateControl(0, 0);
}

void CSwitchButton::OnClicked() {
  on_ = !on_;
}

void CSwitchButton::DrawFace(platform::Painter& painter) {
  const CRect rect = GetRect();
  if (const auto& image = GetImageInfo()) {
    // Off looks start at frame 0 and on looks at half; with 8 frames, on in state 2 gives frame 6.
    // States past the first half use the plain look, and the sum is clamped to the last frame.
    const int half = std::max(1, image->count / 2);
    const int look = image->count >= 2 ? (on_ ? half : 0) : 0;
    const int state = GetState() < half ? GetState() : 0;
    DrawStripFrame(painter, std::min(look + state, image->count - 1), rect);
    return;
  }
  const bool disabled = GetState() == StateDisabled;
  const uint32_t track = disabled ? 0xFF505050 : on_ ? 0xFF10A8FD : 0xFF3A4250;
  const double h = rect.Height();
  painter.RoundedRect(rect.left, rect.top, rect.Width(), h, h / 2, h / 2, 0, 0, true, track);
  // The knob sits 2 pixels inside the track, so a 20-high switch has a 16-pixel knob.
  const double knob = h - 4;
  const double x = on_ ? rect.right - 2 - knob : rect.left + 2;
  painter.RoundedRect(x, rect.top + 2, knob, knob, knob / 2, knob / 2, 0, 0, true,
                      disabled ? 0xFF808080 : 0xFFFFFFFF);
}

namespace {
const ControlRegistration kRegistration{L"CSwitchButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<CSwitchButton>};
}  // namespace

}  // namespace LumoUI

/*
 * Draws a picture control. The constructor asks for one image frame, and each paint stretches
 * frame 0 over the control's whole rect, ignoring the clip passed in.
 */
#include "ui/widgets/MPicture.h"

#include "ui/core/ControlShapes.h"
namespace LumoUI {

MPicture::MPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
  SetImageCount(1);
}

void MPicture::DrawControl(platform::Painter& painter, CRect) {
  DrawImageFrame(painter, 0, GetRect());
}

namespace {
const ControlRegistration kRegistration{L"MPicture", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<MPicture>};
}  // namespace

}  // namespace LumoUI

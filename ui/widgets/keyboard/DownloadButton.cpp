/*
 * Turns the button into a progress bar while the progress is above zero: strip frame 0 spans the
 * whole button, frame 1 covers the left part in proportion to the percent, and the percent text is
 * centred in the text rectangle. At zero the face falls back to MButton's drawing, and so does the
 * label unless a text rectangle is set; then the title is drawn there instead.
 */
#include "ui/widgets/keyboard/DownloadButton.h"

#include <algorithm>
#include <string>

#include "ui/core/ControlShapes.h"

namespace LumoUI {

void DownloadButton::SetDownloadProcess(int percent) {
  // 150 is stored as 100 and -5 as 0; a call with the stored value does not repaint.
  percent = std::clamp(percent, 0, 100);
  if (percent == progress_) return;
  progress_ = percent;
  UpdateControl(0, 0);
}

void DownloadButton::DrawFace(platform::Painter& painter) {
  if (progress_ <= 0) {
    MButton::DrawFace(painter);
    return;
  }
  const CRect rect = GetRect();
  DrawStripFrame(painter, 0, rect);
  // Integer division truncates: a 200-pixel button at 37% fills 74 pixels; a fill of zero width is
  // skipped.
  const CRect filled(rect.left, rect.top, rect.left + rect.Width() * progress_ / 100, rect.bottom);
  if (!filled.IsRectEmpty()) DrawStripFrame(painter, 1, filled);
}

void DownloadButton::DrawLabel(platform::Painter& painter) {
  if (progress_ <= 0 && text_rect_.IsRectEmpty()) {
    MButton::DrawLabel(painter);
    return;
  }
  const CRect box = text_rect_.IsRectEmpty() ? GetRect() : text_rect_;
  if (progress_ > 0) {
    painter.DrawText(std::to_wstring(progress_) + L"%", GetDrawFont(), box.ToPlatform(),
                     platform::TextAlign::Center, platform::TextAlign::Center,
                     GetTextColor().GetValue());
    return;
  }
  CRect title = box;
  // While pressed, the title moves one pixel right and down.
  if (GetState() == StatePressed)
    title = {box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
  // A disabled button draws its title in kDisabledTitle instead of the text colour.
  DrawTitle(painter, title, GetState() == StateDisabled ? Color(kDisabledTitle) : GetTextColor());
}

namespace {
const ControlRegistration kRegistration{L"DownloadButton", ControlFactory::kContainer,
                                        &ControlShape::TitleVisibleAlwaysEnabled<DownloadButton>};
}  // namespace

}  // namespace LumoUI

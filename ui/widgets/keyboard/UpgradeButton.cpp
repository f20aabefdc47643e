/*
 * Extends the download button with an update badge, drawn after the inherited label whenever the
 * stored status is non-zero. It also registers the class under its name with the control factory.
 */
#include "ui/widgets/keyboard/UpgradeButton.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

void UpgradeButton::SetUpgradeStatus(int status) {
  // An unchanged status returns before UpdateControl, so repeated calls do not redraw.
  if (status == status_) return;
  status_ = status;
  UpdateControl(0, 0);
}

void UpgradeButton::DrawLabel(platform::Painter& painter) {
  DownloadButton::DrawLabel(painter);
  // Every non-zero status draws the same badge, and the number shown is always "1".
  if (status_ == 0) return;
  const CRect rect = GetRect();
  // The corner radii are half the side, so the square becomes a round dot flush with the top-right
  // corner.
  painter.RoundedRect(rect.right - kBadgeSize, rect.top, kBadgeSize, kBadgeSize, kBadgeSize / 2.0,
                      kBadgeSize / 2.0, kBadgeColour, 0, true, kBadgeColour);
  platform::Font font = GetDrawFont();
  font.pixel_size = kBadgeFontSize;
  const CRect box(rect.right - 15, rect.top + 1, rect.right - 15 + kBadgeSize,
                  rect.top + 1 + kBadgeSize);
  painter.DrawText(L"1", font, box.ToPlatform(), platform::TextAlign::Center,
                   platform::TextAlign::Center, GetTextColor().GetValue());
}

namespace {
const ControlRegistration kRegistration{L"UpgradeButton", ControlFactory::kContainer,
                                        &ControlShape::TitleVisibleAlwaysEnabled<UpgradeButton>};
}  // namespace

}  // namespace LumoUI

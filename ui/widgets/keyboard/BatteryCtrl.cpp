/*
 * Draws a battery indicator from up to three skin pictures and animates a fill while charging.
 * SetBatteryInfo stores the level and the flag and starts or stops the control's timer.
 * OnControlTimer advances animation_level_ and repaints. DrawControl cuts the level picture to
 * that value while charging, or to the real level otherwise. InitControl creates the timer and
 * starts it when charging was set beforehand.
 */
#include "ui/widgets/keyboard/BatteryCtrl.h"

#include <algorithm>
#include <string>

#include "ui/core/ControlShapes.h"
#include "ui/core/ImageCache.h"

namespace LumoUI {
namespace {

std::shared_ptr<platform::Image> LoadSkinPicture(const wchar_t* name) {
  // A null or empty name gives no picture without trying to load anything.
  if (!name || !*name) return nullptr;
  return platform::Image::LoadFile(SkinFilePath(name));
}

}  // namespace

BatteryCtrl::BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
  font_size = 14;
  horizontal_alignment_ = AlignCenter;
}

bool BatteryCtrl::SetImage(const wchar_t* name, int) {
  auto frame = LoadSkinPicture(name);
  if (!frame) return false;
  frame_ = std::move(frame);
  UpdateControl(0, 0);
  return true;
}

int BatteryCtrl::SetBatteryIcon(const wchar_t* level, const wchar_t* charging) {
  // Each call replaces both pictures, so a name that fails to load clears the picture shown
  // before.
  level_image_ = LoadSkinPicture(level);
  charging_icon_ = LoadSkinPicture(charging);
  UpdateControl(0, 0);
  return 1;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging) {
  level = std::clamp(level, 0, 100);
  charging = charging ? 1 : 0;
  // Repeated identical reports return here, so they neither restart the animation nor repaint.
  if (level == level_ && charging == charging_) return;
  level_ = level;
  charging_ = charging;
  animation_level_ = 0;
  // The animation timer only runs while there is something to animate.
  SetRunTimer(charging_);
  UpdateControl(0, 0);
}

void BatteryCtrl::InitControl(PaintManager* manager) {
  MControlFont::InitControl(manager);
  AddMTimer();
  SetRunTimer(charging_);
}

int BatteryCtrl::OnControlTimer() {
  if (!charging_) return 0;
  // The fill counts 0, 1, ..., 100 and then wraps to 0, since (100 + 1) % 101 is 0.
  animation_level_ = (animation_level_ + kChargingStep) % 101;
  UpdateControl(0, 0);
  return 1;
}

void BatteryCtrl::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  int frame_width = 0;
  if (frame_) {
    frame_width = frame_->Width();
    painter.DrawImage(
        *frame_, {0, 0, frame_->Width(), frame_->Height()},
        {rect.left, rect.top, rect.left + frame_->Width(), rect.top + frame_->Height()});
  }
  const int shown = charging_ ? animation_level_ : level_;
  if (level_image_) {
    // Worked: 50 percent of a 40-pixel-wide picture draws its left 20 columns; 0 percent draws
    // nothing.
    const int width = shown * level_image_->Width() / 100;
    if (width > 0) {
      painter.DrawImage(
          *level_image_, {0, 0, width, level_image_->Height()},
          {rect.left, rect.top, rect.left + width, rect.top + level_image_->Height()});
    }
  }
  if (charging_) {
    if (!charging_icon_) return;
    const int left = rect.left + frame_width + kChargingIconGap;
    const int top = rect.top + (rect.Height() - charging_icon_->Height()) / 2;
    painter.DrawImage(*charging_icon_, {0, 0, charging_icon_->Width(), charging_icon_->Height()},
                      {left, top, left + charging_icon_->Width(), top + charging_icon_->Height()});
  } else if (level_ != 0) {
    const int height = frame_ ? frame_->Height() : rect.Height();
    const CRect box(rect.left, rect.top, rect.left + (frame_ ? frame_width : rect.Width()),
                    rect.top + height);
    painter.DrawText(std::to_wstring(level_) + L"%", GetDrawFont(), box.ToPlatform(),
                     platform::TextAlign::Center, platform::TextAlign::Center,
                     GetTextColor().GetValue());
  }
}

namespace {
const ControlRegistration kRegistration{L"BatteryCtrl", ControlFactory::kWindow,
                                        &ControlShape::VisibleAlwaysEnabled<BatteryCtrl>};
}  // namespace

}  // namespace LumoUI

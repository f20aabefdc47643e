#pragma once

#include <memory>

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/core/MControlFont.h"

namespace LumoUI {

// The battery indicator of a wireless keyboard: a frame picture, a level picture cut to the
// level, and either the level as "NN%" or, while charging, a charging icon with the level
// picture filling up in a loop.
class LUMOUI_API BatteryCtrl : public MControlFont {
 public:
  static constexpr int kChargingIconGap = 5;
  // How far the charging fill moves per animation tick, in percent.
  static constexpr int kChargingStep = 1;

  BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  // Loads the frame picture from the skin folder (a picture of its own, not the window's shared
  // one); false when it cannot be loaded. The count is not used.
  bool SetImage(const wchar_t* name, int count) override;
  // Loads the level picture and the charging icon from the skin folder; a picture that cannot
  // be loaded is not drawn. Returns 1.
  int SetBatteryIcon(const wchar_t* level, const wchar_t* charging);
  // Level in percent, clamped to 0-100; repaints when the level or the charging flag changed.
  void SetBatteryInfo(int level, int charging);
  int GetBatteryLevel() const { return level_; }
  int IsCharging() const { return charging_; }

  void InitControl(PaintManager* manager) override;
  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlTimer() override;

 private:
  std::shared_ptr<platform::Image> frame_;
  std::shared_ptr<platform::Image> level_image_;
  std::shared_ptr<platform::Image> charging_icon_;
  int level_ = 100;
  int charging_ = 0;
  // The level shown while charging: runs from 0 to 100 and starts again.
  int animation_level_ = 0;
};

}  // namespace LumoUI

#pragma once

#include "ui/core/Api.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/SpinRange.h"

namespace LumoUI {

// A number with up and down arrows at its right: a press on an arrow or a wheel notch steps
// the value within min..max and sends code 28 with the new value.
class LUMOUI_API MSpinButton : public MPanel {
 public:
  static constexpr int kArrowWidth = 16;

  MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  void SetRange(int min, int max);
  int GetMin() const { return range_.Min(); }
  int GetMax() const { return range_.Max(); }
  void SetStep(int step) { range_.SetStep(step); }
  // Clamped to the range; returns the value in force. No notification.
  int SetValue(int value);
  int GetValue() const { return range_.Value(); }
  CRect UpArrowRect() const;
  CRect DownArrowRect() const;

  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlScroll(int bar, unsigned down, CPoint point) override;

 private:
  void StepBy(int steps);
  SpinRange range_;
};

}  // namespace LumoUI

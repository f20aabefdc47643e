#pragma once

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/core/MControlFont.h"

namespace LumoUI {

// A colour wheel with a draggable 10 x 10 thumb. A press moves the thumb to the point (and
// starts a drag when it was on the thumb); a drag follows the mouse once it has gone more than
// 5 pixels from the last accepted point. Points more than 65 pixels from the centre are refused.
// The colour is read from the wheel as this control draws it (its skin picture stretched over
// the control, or a drawn hue wheel without one), so it never depends on what else is on the
// screen. Each new thumb place sends code 27 with the colour in lParam.
class LUMOUI_API CirclePalette : public MControlFont {
 public:
  enum Mode : int { ModeIdle = 0, ModeOverThumb = 1, ModeDragging = 2 };
  static constexpr int kThumbSide = 10;
  static constexpr int kMaxDistance = 65;
  static constexpr int kDragStep = 5;

  CirclePalette(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  bool SetImage(const wchar_t* path, int count) override;
  // Moves the thumb to a window point and takes the wheel's colour there; nothing happens
  // more than 65 pixels from the centre or when the thumb stays where it was.
  void MoveThumbPos(int x, int y);
  // The distance of a window point from the control's centre.
  double GetDistanse(int x, int y) const;
  COLORREF GetSelectColor() const { return colour_; }
  // Shows a colour chosen elsewhere: the thumb goes to the wheel's nearest colour within 65
  // pixels of the centre, and the colour is kept as given. Nothing is sent.
  void SetSelectColor(COLORREF colour);
  CRect GetThumbRect() const { return thumb_; }
  int GetMode() const { return mode_; }
  // The wheel's colour at a window point, as drawn; 0 outside the control.
  COLORREF ColourAt(int x, int y);

  void SetControlRect(CRect rect) override;
  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlLButtonUp(unsigned flags, CPoint point) override;

 private:
  // The wheel at the control's size, redrawn when the size or the picture changed.
  const platform::Image& Wheel();
  void PlaceThumbAtRest();

  CRect thumb_;
  int mode_ = ModeIdle;
  CPoint last_point_;
  COLORREF colour_ = 0x0000FF;
  platform::Image wheel_;
  bool wheel_stale_ = true;
};

}  // namespace LumoUI

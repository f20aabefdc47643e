#pragma once

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/core/MControlFont.h"
#include "ui/widgets/colour/HslColour.h"

namespace LumoUI {

// A hue/lightness field with a saturation bar at its right. Across the field the hue runs from
// 0 to 360, down it the lightness from 20 to 200 (never darker, so a pick is never black); the
// bar runs the saturation from 0 to 200 down for the chosen hue and lightness. A press or drag
// in the field or the bar changes the colour and sends code 27 with it in wParam.
class LUMOUI_API MPalette : public MControlFont {
 public:
  static constexpr int kLowestLightness = 20;
  // The field ends this far left of the control's right edge; the bar is this wide and ends at
  // the right edge.
  static constexpr int kFieldRightMargin = 38;
  static constexpr int kBarWidth = 16;
  static constexpr int kDefaultFieldHeight = 150;
  // The field's colours and, beside them, the bar's, in one bitmap.
  static constexpr int kBarColumn = 370;

  MPalette(MObject* parent, unsigned id, CRect rect, int visible);

  COLORREF GetSelectColor() const { return colour_; }
  // Shows the colour: the thumb goes to its hue and lightness, the bar to its saturation.
  void SetSelectColor(COLORREF colour);
  HslColour GetHsl() const { return hsl_; }
  bool SetThumbImage(const wchar_t* path);
  // A height of 0 or less is ignored.
  void SetPalletHeight(int height);
  int GetPalletHeight() const { return field_height_; }
  CRect GetFieldRect() const;
  CRect GetBarRect() const;
  CPoint GetThumbPos() const { return thumb_; }
  void UpdatePaletteData();
  void UpdateBarData();

  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlLButtonUp(unsigned flags, CPoint point) override;

 private:
  // Take the hue and lightness, or the saturation, from a window point; false when the field
  // or bar has no area.
  bool PickInField(CPoint point);
  bool PickInBar(CPoint point);
  void TakeHsl();
  void NotifyWhenChanged(COLORREF before);

  HslColour hsl_{180, 200, 120};
  COLORREF colour_;
  int field_height_ = kDefaultFieldHeight;
  CPoint thumb_;
  std::shared_ptr<const ImgResInfo> thumb_image_;
  platform::Image bitmap_;
  bool field_drag_ = false;
  bool bar_drag_ = false;
};

}  // namespace LumoUI

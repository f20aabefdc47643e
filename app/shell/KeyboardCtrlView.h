#pragma once

#include <optional>

#include "app/model/KeyboardView.h"
#include "ui/core/Geometry.h"

namespace LumoUI {
class KeyboardCtrl;
}

// The device files place the keyboard for the key assignment page: right of its profile column
// (80 to 320 of the window) and above its function picker. Pages without those move the view
// back by this much (left and down).
inline constexpr int kKeyPageViewShiftX = 214;
inline constexpr int kKeyPageViewShiftY = -100;

// A keyboard view control as the device file loader sees it: the layout's keys, picture and
// place go to the control, which stays the page's. The file places the view on its page, while
// the control lives in window coordinates: the page's top-left corner in the window lies between.
class KeyboardCtrlView : public KeyboardView {
 public:
  explicit KeyboardCtrlView(LumoUI::KeyboardCtrl& control) : control_(control) {}

  // Where the page starts in the window; a view already placed moves with it.
  void SetPageOrigin(LumoUI::CPoint origin);

  void ClearItem() override;
  void SetViewRect(const KeyRect& rect) override;
  void SetKeyboardImage(const std::wstring& path) override;
  void SetWidthAndHeight(int width, int height) override;
  int AddKeyItem(const std::wstring& name, const std::wstring& desc, uint32_t code,
                 const KeyRect& rect, const std::wstring& icon_path) override;

 private:
  void Place();

  LumoUI::KeyboardCtrl& control_;
  LumoUI::CPoint page_origin_;
  std::optional<KeyRect> on_page_;  // the place the file gave, once it gave one
};

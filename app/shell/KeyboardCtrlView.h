#pragma once

#include "app/model/KeyboardView.h"

namespace LumoUI {
class KeyboardCtrl;
}

// A keyboard view control as the device file loader sees it: the layout's keys, picture and
// place go to the control, which stays the page's.
class KeyboardCtrlView : public KeyboardView {
 public:
  explicit KeyboardCtrlView(LumoUI::KeyboardCtrl& control) : control_(control) {}

  void ClearItem() override;
  void SetViewRect(const KeyRect& rect) override;
  void SetKeyboardImage(const std::wstring& path) override;
  void SetWidthAndHeight(int width, int height) override;
  int AddKeyItem(const std::wstring& name, const std::wstring& desc, uint32_t code,
                 const KeyRect& rect, const std::wstring& icon_path) override;

 private:
  LumoUI::KeyboardCtrl& control_;
};

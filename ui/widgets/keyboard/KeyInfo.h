#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Image.h"
#include "ui/core/Color.h"
#include "ui/core/Geometry.h"

namespace LumoUI {

// One key of the keyboard view, owned by the view. Keys are looked up by their code.
struct KEY_INFO {
  // The colour a key has until it is given another (COLORREF).
  static constexpr COLORREF kDefaultColor = 0x00E1FF;

  int index = 0;
  uint32_t code = 0;
  // Drawn on the key.
  std::wstring name;
  // The tip's title.
  std::wstring desc;
  std::wstring tip_text1;
  std::wstring tip_text2;
  // In picture coordinates.
  CRect rect;
  int check = 0;
  COLORREF colour = kDefaultColor;
  std::shared_ptr<const platform::Image> icon;
  int icon_width = 0;
  int icon_height = 0;
};

}  // namespace LumoUI

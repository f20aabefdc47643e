#pragma once

#include "ui/core/Api.h"
#include "ui/widgets/MButton.h"

namespace LumoUI {

// A small push button that opens help; it shows its tooltip as soon as the mouse is over it.
class LUMOUI_API CHelpButton : public MButton {
 public:
  using MButton::MButton;
};

}  // namespace LumoUI

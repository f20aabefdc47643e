#pragma once

#include <cstdint>
#include <string>

namespace LumoUI {
class MControl;
class MPanel;
}  // namespace LumoUI

// The lighting page's colour buttons and colour wheel, made by class name in `container`.
// A colour button shows `colour` and belongs to the radio group `group`; `image`, when given,
// is drawn instead of the colour.
LumoUI::MControl* CreateSwatch(LumoUI::MPanel& container, unsigned id, const std::wstring& group,
                               uint32_t colour, const wchar_t* image = nullptr);
LumoUI::MControl* CreateWheel(LumoUI::MPanel& container, unsigned id, const wchar_t* image);
// Both do nothing for a missing control.
void SetSwatchColour(LumoUI::MControl* swatch, uint32_t colour);
// Checks the button and clears the rest of its group.
void SetSwatchCheck(LumoUI::MControl* swatch, int check);

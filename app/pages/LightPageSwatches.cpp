#include "app/pages/LightPageSwatches.h"

#include "ui/widgets/MPanel.h"

LumoUI::MControl* CreateSwatch(LumoUI::MPanel& container, unsigned id, const std::wstring&,
                               uint32_t, const wchar_t*) {
  return container.CreateControl(L"CColorButton", id, {}, L"", 0, 1);
}

LumoUI::MControl* CreateWheel(LumoUI::MPanel& container, unsigned id, const wchar_t*) {
  return container.CreateControl(L"CirclePalette", id, {}, L"", 0, 1);
}

void SetSwatchColour(LumoUI::MControl*, uint32_t) {}

void SetSwatchCheck(LumoUI::MControl*, int) {}

/*
 * Builds the lighting page's colour buttons and colour wheel by asking the container for a control
 * by class name, and styles it only when the cast to the expected widget succeeds. The two setters
 * cast the same way, so a control of another class is left untouched.
 */
#include "app/pages/LightPageSwatches.h"

#include "ui/widgets/MPanel.h"
#include "ui/widgets/colour/CColorButton.h"
#include "ui/widgets/colour/CirclePalette.h"

LumoUI::MControl* CreateSwatch(LumoUI::MPanel& container, unsigned id, const std::wstring& group,
                               uint32_t colour, const wchar_t* image) {
  // A failed creation or a control of another class returns nullptr rather than an unstyled
  // control.
  auto* swatch = dynamic_cast<LumoUI::CColorButton*>(
      container.CreateControl(L"CColorButton", id, {}, L"", 0, 1));
  if (!swatch) return nullptr;
  swatch->SetGroupName(group.c_str());
  swatch->SetColor(colour);
  if (image) swatch->SetImage(image, 4);
  return swatch;
}

LumoUI::MControl* CreateWheel(LumoUI::MPanel& container, unsigned id, const wchar_t* image) {
  auto* wheel = dynamic_cast<LumoUI::CirclePalette*>(
      container.CreateControl(L"CirclePalette", id, {}, L"", 0, 1));
  if (wheel) wheel->SetImage(image, 1);
  return wheel;
}

void SetSwatchColour(LumoUI::MControl* swatch, uint32_t colour) {
  if (auto* button = dynamic_cast<LumoUI::CColorButton*>(swatch)) button->SetColor(colour);
}

void SetSwatchCheck(LumoUI::MControl* swatch, int check) {
  if (auto* button = dynamic_cast<LumoUI::CColorButton*>(swatch)) button->SetCheck(check);
}

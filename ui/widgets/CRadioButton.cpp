/*
 * Extends the check box's SetCheck by clearing the rest of the group after the new state is
 * stored.
 */
#include "ui/widgets/CRadioButton.h"

#include "ui/core/ControlShapes.h"
#include "ui/widgets/Siblings.h"

namespace LumoUI {

int CRadioButton::SetCheck(int check) {
  if (!IsEnabled()) return GetCheck();
  StoreCheck(check ? 1 : 0);
  ClearGroup();
  return GetCheck();
}

void CRadioButton::ClearGroup() {
  for (CRadioButton* other : SiblingsOf<CRadioButton>(*this))
    if (other->group_ == group_) other->StoreCheck(0);
}

namespace {
const ControlRegistration kRegistration{L"CRadioButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<CRadioButton>};
}  // namespace

}  // namespace LumoUI

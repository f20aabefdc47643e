/*
 * Sets up the drop-down list with fixed 30-pixel rows; the base list takes no enabled flag, so a
 * disabled list is switched off after construction.
 */
#include "ui/widgets/CComboBoxList.h"

#include "ui/core/ControlShapes.h"
namespace LumoUI {

CComboBoxList::CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MListBox(parent, id, rect, visible) {
  SetItemHeight(kRowHeight);
  if (!enabled) SetEnabled(0);
}

namespace {
const ControlRegistration kRegistration{L"CComboBoxList", ControlFactory::kWindow,
                                        &ControlShape::VisibleAlwaysEnabled<CComboBoxList>};
}  // namespace

}  // namespace LumoUI

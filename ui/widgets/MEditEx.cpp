/*
 * Registers MEditEx with the control factory so dialogs can create it by its class name.
 */
#include "ui/widgets/MEditEx.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

namespace {
const ControlRegistration kRegistration{L"MEditEx", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<MEditEx>};
}  // namespace

}  // namespace LumoUI

/*
 * Registers CHelpButton with the window and container factories, built with a title, a visibility
 * flag and an enabled flag.
 */
#include "ui/widgets/CHelpButton.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

namespace {
const ControlRegistration kRegistration{L"CHelpButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<CHelpButton>};
}  // namespace

}  // namespace LumoUI

/*
 * Registers CIconButton with the window and container factories, built with a title, a visibility
 * flag and an enabled flag.
 */
#include "ui/widgets/CIconButton.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

namespace {
const ControlRegistration kRegistration{L"CIconButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<CIconButton>};
}  // namespace

}  // namespace LumoUI

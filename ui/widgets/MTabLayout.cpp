/*
 * Registers MTabLayout with the control factory under its class name, built through the shape that
 * takes only a visible flag.
 */
#include "ui/widgets/MTabLayout.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

namespace {
const ControlRegistration kRegistration{L"MTabLayout", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<MTabLayout>};
}  // namespace

}  // namespace LumoUI

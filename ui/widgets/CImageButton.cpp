/*
 * Registers CImageButton with the window and container factories, built with a title, a visibility
 * flag and an enabled flag.
 */
#include "ui/widgets/CImageButton.h"

#include "ui/core/ControlShapes.h"

namespace LumoUI {

namespace {
const ControlRegistration kRegistration{L"CImageButton", ControlFactory::kWindowAndContainer,
                                        &ControlShape::TitleVisibleEnabled<CImageButton>};
}  // namespace

}  // namespace LumoUI

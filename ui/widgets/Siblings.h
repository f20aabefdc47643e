#pragma once

#include <vector>

#include "ui/core/MControl.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {

// The other controls of type T under the same parent as `control`: found in the parent control's
// list, or, at the top of a window, in the manager's list among the controls with that parent.
template <typename T>
std::vector<T*> SiblingsOf(MControl& control) {
  MObject* parent = control.GetParentObject();
  std::vector<MControl*>* list = nullptr;
  if (auto* owner = dynamic_cast<MControl*>(parent)) {
    list = &owner->GetControls();
  } else if (control.GetManager()) {
    list = &control.GetManager()->GetControls();
  }
  std::vector<T*> siblings;
  if (!list) return siblings;
  for (MControl* candidate : *list) {
    auto* other = dynamic_cast<T*>(candidate);
    if (other && candidate != &control && candidate->GetParentObject() == parent)
      siblings.push_back(other);
  }
  return siblings;
}

}  // namespace LumoUI

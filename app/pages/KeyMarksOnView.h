#pragma once

#include <vector>

#include "app/keys/KeyTips.h"

namespace LumoUI {
class KeyboardCtrl;
}  // namespace LumoUI

// Shows a profile's assigned keys on the keyboard view: every key loses its mark, tip and
// selection, then each assigned key is marked and, when its kind has one, given its tip. The view
// is asked to repaint once.
void ShowKeyMarks(LumoUI::KeyboardCtrl& view, const std::vector<KeyMark>& marks);

/*
 * Clears every check mark and tip on the keyboard view, then checks each marked key, adds its tip
 * where the mark has one, and repaints once.
 */
#include "app/pages/KeyMarksOnView.h"

#include "ui/widgets/keyboard/KeyboardCtrl.h"

void ShowKeyMarks(LumoUI::KeyboardCtrl& view, const std::vector<KeyMark>& marks) {
  view.ResetAllItemCheck();
  view.ResetTipKey();
  for (const KeyMark& mark : marks) {
    const auto code = static_cast<uint32_t>(mark.key_code);
    view.SetKeyCheck(code, 1);
    if (mark.has_tip) view.SetTipKey(code, mark.caption, mark.text);
  }
  view.UpdateControl(1, 0);
}

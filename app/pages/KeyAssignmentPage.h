#pragma once

#include <cstdint>
#include <memory>

#include "app/shell/KeyboardCtrlView.h"
#include "app/shell/MainWindowPage.h"

class KeyboardDlg;

// The key assignment page: the connected model's keyboard, drawn from its device file. The mouse
// over a key shows the key's tip; a click (left or right) selects the key the page works on and
// frames it, and a frame dragged with the right button marks the keys it touches.
class KeyAssignmentPage : public MainWindowPage {
 public:
  static constexpr unsigned kKeyboardViewId = 67;

  explicit KeyAssignmentPage(KeyboardDlg& window) : window_(window) {}

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool shown) override;
  bool HandlesControl(unsigned id) const override;
  long OnMessage(unsigned id, unsigned code, unsigned value, long lparam) override;

 private:
  // The key the view's last click landed on becomes the page's selected key.
  void SelectClickedKey();

  KeyboardDlg& window_;
  LumoUI::MPanel* container_ = nullptr;
  // What the device file fills; it lives as long as the window's view.
  std::unique_ptr<KeyboardCtrlView> view_;
};

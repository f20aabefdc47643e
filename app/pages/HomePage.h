#pragma once

#include "app/shell/MainWindowPage.h"

class KeyboardDlg;

// The home page: the no-device text over the device selector (every configured model, the
// connected ones listed; the window marks them and handles a press), and at the bottom of the
// window the legal notice and the software version, shown only with this page.
class HomePage : public MainWindowPage {
 public:
  explicit HomePage(KeyboardDlg& window) : window_(window) {}

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool shown) override;
  void OnConfigurationLoaded() override;

 private:
  KeyboardDlg& window_;
};

#pragma once

#include <vector>

#include "app/macros/CustomKeyChoice.h"
#include "platform/Windows.h"
#include "ui/core/MDialog.h"

namespace LumoUI {
class MComboBox;
}  // namespace LumoUI

// The dialog that gives one key a macro (mode 3) or one of the fixed shortcuts (mode 7): the key's
// caption, a kind selector and the choice list, and Apply. It saves the assignment itself, in
// layer 0 of the profile, and closes with OK (1) once saved; the close button cancels (2), and a
// save the database refused closes with Cancel too, so the caller does not report a change.
class CustomKeyDlg : public LumoUI::MDialog {
 public:
  static constexpr int kWidth = 660;
  static constexpr int kHeight = 360;
  // Control ids.
  static constexpr unsigned kTitleBand = 30;
  static constexpr unsigned kTitle = 31;
  static constexpr unsigned kCloseButton = 32;
  static constexpr unsigned kKeyPanel = 33;
  static constexpr unsigned kKeyLabel = 34;
  static constexpr unsigned kKindLabel = 35;
  static constexpr unsigned kKindSelector = 36;
  static constexpr unsigned kChoiceList = 37;
  static constexpr unsigned kApplyButton = 44;

  CustomKeyDlg(DataStore& store, int key_code, int profile, int mode);

  // Creates the window centred over `owner`; false when no window can be made.
  bool CreateDialog(platform::WindowId owner);

  int OnInitDialog() override;
  void InitUI(LumoUI::CRect client) override;
  void UISize(LumoUI::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;

  // What Apply does, without the click: saves the chosen item, or shows text 293 and stays.
  void Apply();
  LumoUI::MComboBox* ChoiceList() const { return choices_; }

 private:
  void FillChoices();

  CustomKeyChoice choice_;
  int key_code_;
  int profile_;
  int mode_;
  LumoUI::MComboBox* kinds_ = nullptr;
  LumoUI::MComboBox* choices_ = nullptr;
  std::vector<CustomKeyChoice::Item> items_;
};

// Shows the dialog for a key and waits for it: 1 when an assignment was saved, 2 otherwise, -1
// when no window could be shown.
int ShowCustomKeyDialog(platform::WindowId owner, int key_code, int profile, int mode);

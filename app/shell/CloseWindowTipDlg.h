#pragma once

#include "platform/Windows.h"
#include "ui/core/MDialog.h"

// The close-behaviour dialog: what the main window's close button does, hide the window to the
// tray or end the program. Apply stores the choice ("exit_mode" 1 or 2); closing the dialog with
// its own close button stores nothing, so the choice stays open (0).
class CloseWindowTipDlg : public LumoUI::MDialog {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 200;

  // Control ids.
  static constexpr unsigned kTitleId = 30;
  static constexpr unsigned kHideToTrayId = 31;
  static constexpr unsigned kExitId = 32;
  static constexpr unsigned kApplyId = 33;
  static constexpr unsigned kCloseId = 34;

  // Creates the dialog over `owner`, centred on the screen; false when no window can be made.
  bool CreateOver(platform::WindowId owner);

  int OnInitDialog() override;
  void InitUI(LumoUI::CRect client) override;
  void UISize(LumoUI::CRect) override {}
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;
};

// Shows the dialog over `owner` and waits for it. 1 when the user applied a choice, otherwise the
// dialog was closed without one (-1 when it could not be shown).
int ShowCloseWindowTipDlg(platform::WindowId owner);

/*
 * Builds and runs the close-behaviour dialog. CreateOver makes a fixed-size window and centres it
 * on the screen, InitUI builds the title, two grouped radio buttons, Apply and a close button, and
 * OnInitDialog then raises the window above others and checks the radio matching the stored exit
 * mode. OnMessage reacts only to clicks: Apply writes the mode taken from the hide-to-tray radio
 * and ends the dialog with DoOK, while the close button ends it with DoCancel and writes nothing.
 * ShowCloseWindowTipDlg chains these and gives -1 when the window cannot be created, otherwise
 * ShowModal's result.
 */
#include "app/shell/CloseWindowTipDlg.h"

#include "app/shell/LanguageText.h"
#include "app/shell/StoredExitMode.h"
#include "platform/Backend.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CRadioButton.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MText.h"

namespace {

// Texts of the language file.
constexpr int kTitleText = 170;
constexpr int kHideToTrayText = 171;
// The close button's tooltip for exit mode 2 says what this choice does.
constexpr int kExitText = 172;
constexpr int kApplyText = 22;

constexpr LumoUI::Color kTitleColour = 0xFFFFFFFF;
constexpr LumoUI::Color kChoiceColour = 0xFFD6DEE8;
constexpr int kTextSize = 15;
constexpr int kButtonStates = 4;
constexpr const wchar_t* kGroup = L"exit_mode";

}  // namespace

bool CloseWindowTipDlg::CreateOver(platform::WindowId owner) {
  LoadBKImage(L"bk_prompt.png");
  SetBackMode(LumoUI::BackModeNinePart, 30);
  if (!Create(owner, L"CloseWindowTipDlg", LumoUI::kAppWindowStyle, platform::WS_EX_TOOLWINDOW,
              {0, 0, kWidth, kHeight})) {
    return false;
  }
  // On the screen's centre: the main window may be hidden.
  auto& windows = platform::Get<platform::Windows>();
  const platform::Rect screen = windows.ScreenRect();
  // Centring on a 1920 by 1080 screen at the origin: x = (1920 - 360) / 2 = 780 and y = (1080 -
  // 200) / 2 = 440.
  const int x = screen.left + (screen.Width() - kWidth) / 2;
  const int y = screen.top + (screen.Height() - kHeight) / 2;
  windows.Move(GetSafeHwnd(), {x, y, x + kWidth, y + kHeight});
  return true;
}

int CloseWindowTipDlg::OnInitDialog() {
  MDialog::OnInitDialog();
  ModifyExStyle(0, platform::WS_EX_TOPMOST);
  BringToTop();
  // Any stored mode other than exit, the unset one included, preselects hide-to-tray.
  const bool exits = ReadExitMode() == kExitModeExit;
  if (auto* choice =
          static_cast<LumoUI::CRadioButton*>(GetControl(exits ? kExitId : kHideToTrayId)))
    choice->SetCheck(1);
  return 1;
}

void CloseWindowTipDlg::InitUI(LumoUI::CRect client) {
  SetLayeredWindow(1);
  const int w = client.Width();
  const int h = client.Height();
  // A 260-pixel title centred on the client's middle; with w = 360 it spans 50 to 310.
  if (auto* title = static_cast<LumoUI::MText*>(CreateControl(
          L"MText", kTitleId, {w / 2 - 130, 5, w / 2 + 130, 35}, Text(kTitleText).c_str()))) {
    title->SetFontWidth(16);
    title->SetTextColor(kTitleColour);
    title->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  const struct {
    unsigned id;
    int text;
    LumoUI::CRect rect;
  } choices[] = {{kHideToTrayId, kHideToTrayText, {30, 60, 355, 90}},
                 {kExitId, kExitText, {30, 95, 355, 125}}};
  for (const auto& c : choices) {
    auto* radio = static_cast<LumoUI::CRadioButton*>(
        CreateControl(L"CRadioButton", c.id, c.rect, Text(c.text).c_str()));
    if (!radio) continue;
    radio->SetImage(L"btn_radiobox.png", 8);
    // Both radios get the same group name, which binds them into one group.
    radio->SetGroupName(kGroup);
    radio->SetFontWidth(kTextSize);
    radio->SetTextColor(kChoiceColour);
  }
  if (auto* apply = static_cast<LumoUI::MButton*>(CreateControl(
          L"MButton", kApplyId, {w - 120, h - 50, w - 20, h - 20}, Text(kApplyText).c_str()))) {
    apply->SetImage(L"btn_apply.png", kButtonStates);
    apply->SetFontWidth(14);
    apply->SetTextColor(kTitleColour);
    apply->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  if (auto* close = static_cast<LumoUI::MButton*>(
          CreateControl(L"CImageButton", kCloseId, {w - 35, 5, w - 5, 35})))
    close->SetImage(L"main_sysbtn_close.png", kButtonStates);
}

long CloseWindowTipDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
  // Other notifications are left unhandled (0); every click returns 1, including clicks on
  // controls other than these two.
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  if (id == kApplyId) {
    auto* hide = static_cast<LumoUI::CRadioButton*>(GetControl(kHideToTrayId));
    // A hide radio that could not be found counts as unchecked, so Apply then stores exit.
    WriteExitMode(hide && hide->GetCheck() ? kExitModeHideToTray : kExitModeExit);
    DoOK();
  } else if (id == kCloseId) {
    DoCancel();
  }
  return 1;
}

int ShowCloseWindowTipDlg(platform::WindowId owner) {
  CloseWindowTipDlg dialog;
  if (!dialog.CreateOver(owner)) return -1;
  return dialog.ShowModal(platform::SW_SHOWNORMAL);
}

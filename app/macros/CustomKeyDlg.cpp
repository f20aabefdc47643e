/*
 * Shows the custom key dialog. CreateDialog makes and centres the window. InitUI builds the
 * controls and fills the choice list, and UISize positions them. OnMessage routes clicks to
 * cancel, to Apply or to refilling the choices. items_ holds the listed items in the same order as
 * the choice combo box, so the selected index picks the Item that CustomKeyChoice::Apply saves.
 * ShowCustomKeyDialog runs the dialog modally and maps the outcome to 1, 2 or -1.
 */
#include "app/macros/CustomKeyDlg.h"

#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/LanguageText.h"
#include "platform/Backend.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CArea.h"
#include "ui/widgets/CImageButton.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MText.h"

namespace {

constexpr uint32_t kToolWindow = 0x80;
constexpr LumoUI::COLORREF kBandColour = 0x78500C;
constexpr LumoUI::Color kWhite = 0xFFFFFFFF;
constexpr int kTextClose = 1;
constexpr int kTextKind = 204;
constexpr int kTextApply = 22;

}  // namespace

CustomKeyDlg::CustomKeyDlg(DataStore& store, int key_code, int profile, int mode)
    : choice_(store, CurrentLanguage()), key_code_(key_code), profile_(profile), mode_(mode) {}

bool CustomKeyDlg::CreateDialog(platform::WindowId owner) {
  LoadBKImage(L"bk_prompt.png");
  SetBackMode(LumoUI::BackModeNinePart, 30);
  // The window is created at the origin with its final size; it is moved into place only after
  // creation succeeds.
  if (!Create(owner, L"CustomKeyDlg", LumoUI::kAppWindowStyle, kToolWindow,
              {0, 0, kWidth, kHeight})) {
    return false;
  }
  auto& windows = platform::Get<platform::Windows>();
  platform::Rect area = owner ? windows.GetWindowRect(owner) : windows.ScreenRect();
  // An empty owner rectangle falls back to the whole screen, so the dialog is never centred on a
  // zero-width area.
  if (area.Width() <= 0) area = windows.ScreenRect();
  // For an area 1920 wide starting at 0, x = (1920 - 660) / 2 = 630.
  const int x = area.left + (area.Width() - kWidth) / 2;
  const int y = area.top + (area.Height() - kHeight) / 2;
  windows.Move(GetSafeHwnd(), {x, y, x + kWidth, y + kHeight});
  return true;
}

int CustomKeyDlg::OnInitDialog() {
  MDialog::OnInitDialog();
  BringToTop();
  return 1;
}

void CustomKeyDlg::InitUI(LumoUI::CRect client) {
  SetLayeredWindow(1);
  // Any mode other than the macro kind is treated as the shortcut kind, both for the title and for
  // the selector's only entry.
  const int kind_text = mode_ == CustomKeyChoice::kKindMacro ? CustomKeyChoice::kTextMacro
                                                             : CustomKeyChoice::kTextShortcut;
  // Each control is configured only if creation returned the expected type; a missing control is
  // skipped, and the rest of the dialog is still built.
  if (auto* band = dynamic_cast<LumoUI::CArea*>(CreateControl(L"CArea", kTitleBand, {}, L"")))
    band->SetTransparent(50, 50, kBandColour);
  if (auto* title = dynamic_cast<LumoUI::MText*>(
          CreateControl(L"MText", kTitle, {}, Text(kind_text).c_str()))) {
    title->SetFontWidth(20);
    title->SetTextColor(kWhite);
    title->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  if (auto* close = CreateControl(L"CImageButton", kCloseButton, {}, L"")) {
    static_cast<LumoUI::MControlFont*>(close)->SetImage(L"main_sysbtn_close.png", 4);
    close->SetTooltip(Text(kTextClose).c_str());
  }
  if (auto* panel = dynamic_cast<LumoUI::CArea*>(CreateControl(L"CArea", kKeyPanel, {}, L"")))
    panel->SetTransparent(30, 30, kBandColour);
  if (auto* label = dynamic_cast<LumoUI::MText*>(
          CreateControl(L"MText", kKeyLabel, {}, CustomKeyChoice::KeyLabel(key_code_).c_str()))) {
    label->SetFontWidth(20);
    label->SetTextColor(kWhite);
    label->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  if (auto* kind = dynamic_cast<LumoUI::MText*>(
          CreateControl(L"MText", kKindLabel, {}, Text(kTextKind).c_str()))) {
    kind->SetTextColor(kWhite);
    kind->SetVAlignment(LumoUI::VAlignCenter);
  }
  // The selector holds a single entry, the dialog's own kind (3 or 7). FillChoices and Apply read
  // its data to decide which list to show and save.
  kinds_ = dynamic_cast<LumoUI::MComboBox*>(CreateControl(L"MComboBox", kKindSelector, {}, L""));
  if (kinds_) {
    kinds_->SetBackImage(L"img_combobox.png", 4);
    kinds_->AddItem(Text(kind_text).c_str(), mode_ == CustomKeyChoice::kKindMacro
                                                 ? CustomKeyChoice::kKindMacro
                                                 : CustomKeyChoice::kKindShortcut);
    kinds_->SetCurSel(0);
  }
  choices_ = dynamic_cast<LumoUI::MComboBox*>(CreateControl(L"MComboBox", kChoiceList, {}, L""));
  if (choices_) choices_->SetBackImage(L"img_combobox.png", 4);
  if (auto* apply = dynamic_cast<LumoUI::MButton*>(
          CreateControl(L"MButton", kApplyButton, {}, Text(kTextApply).c_str()))) {
    apply->SetImage(L"btn_apply.png", 4);
    apply->SetTextColor(kWhite);
    apply->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  // FillChoices reads kinds_, so it has to run after the selector exists.
  FillChoices();
  // The window has its size before the controls exist, and a move keeping that size brings no
  // new one on every desktop: the controls are placed now.
  UISize(client);
}

// Positions come from the client size. The title, close button and Apply button follow the width
// or height, while the key, kind and choice controls stay at fixed places. The key panel and its
// label share one rectangle, so the caption sits on the tinted panel.
void CustomKeyDlg::UISize(LumoUI::CRect client) {
  const int w = client.Width();
  const int h = client.Height();
  const auto place = [this](unsigned id, LumoUI::CRect rect) {
    if (LumoUI::MControl* control = GetControl(id)) control->SetControlRect(rect);
  };
  place(kTitleBand, {1, 1, w - 1, 51});
  place(kTitle, {(w - 200) / 2, 1, (w + 200) / 2, 51});
  place(kCloseButton, {w - 50, 10, w - 20, 40});
  place(kKeyPanel, {50, 130, 170, 198});
  place(kKeyLabel, {50, 130, 170, 198});
  place(kKindLabel, {200, 130, 320, 160});
  place(kKindSelector, {200, 160, 400, 198});
  place(kChoiceList, {410, 160, 610, 198});
  // With a 660 x 360 client the Apply button spans 490 to 610 across and 310 to 348 down.
  place(kApplyButton, {w - 170, h - 50, w - 50, h - 12});
}

// Rebuilds items_ and the list together so that their indexes stay aligned. Without both combo
// boxes nothing changes.
void CustomKeyDlg::FillChoices() {
  if (!choices_ || !kinds_) return;
  choices_->DelAllItems();
  items_ = choice_.Items(static_cast<int>(kinds_->GetCurData()));
  for (const CustomKeyChoice::Item& item : items_)
    choices_->AddItem(item.text.c_str(), item.data);
  // An empty list selects -1, which Apply turns into a null choice and so into NoSteps.
  choices_->SetCurSel(items_.empty() ? -1 : 0);
}

void CustomKeyDlg::Apply() {
  // Without the selector, the dialog's mode decides the kind.
  const int kind = kinds_ ? static_cast<int>(kinds_->GetCurData()) : mode_;
  // An index outside items_ (for example -1 with nothing selected) passes a null choice.
  const int index = choices_ ? choices_->GetCurSel() : -1;
  const CustomKeyChoice::Item* chosen =
      index >= 0 && index < static_cast<int>(items_.size()) ? &items_[index] : nullptr;
  switch (choice_.Apply(profile_, key_code_, kind, chosen)) {
    case CustomKeyChoice::Result::Saved:
      DoOK();
      break;
    // NoSteps only shows the message, and the dialog stays open for another choice.
    case CustomKeyChoice::Result::NoSteps:
      ShowMessageBox(GetSafeHwnd(), Text(CustomKeyChoice::kTextMacro),
                     Text(CustomKeyChoice::kTextNoSteps), CUIMessageBox::kOneButton);
      break;
    // A refused save closes with Cancel so the caller sees 2, as if nothing changed.
    case CustomKeyChoice::Result::SaveFailed:
      DoCancel();
      break;
  }
}

long CustomKeyDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
  if (id == kCloseButton && code == LumoUI::NOTIFY_CLICKED) {
    DoCancel();
  } else if (id == kApplyButton && code == LumoUI::NOTIFY_CLICKED) {
    Apply();
  } else if (id == kKindSelector && code == LumoUI::NOTIFY_CLICKED) {
    // A click on the kind selector refills the choice list; every other notification is ignored.
    FillChoices();
  }
  return 0;
}

int ShowCustomKeyDialog(platform::WindowId owner, int key_code, int profile, int mode) {
  CustomKeyDlg dialog(DataStore::Instance(), key_code, profile, mode);
  if (!dialog.CreateDialog(owner)) return -1;
  // Only an OK result (1) counts as saved; every other way of closing returns 2.
  return dialog.ShowModal(platform::SW_SHOWNORMAL) == 1 ? 1 : 2;
}

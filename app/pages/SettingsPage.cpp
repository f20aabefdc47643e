#include "app/pages/SettingsPage.h"

#include "app/device/KeyboardCommands.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/JobCodes.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/SessionAutostart.h"
#include "app/shell/Startup.h"
#include "app/shell/StoredExitMode.h"
#include "app/shell/StoredLanguage.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CArea.h"
#include "ui/widgets/CCheckButton.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"
#include "ui/widgets/keyboard/UpgradeButton.h"

namespace {

namespace Msg = MainWindowMessage;

// Texts of the language file.
constexpr int kLanguageText = 150;
constexpr int kAutostartText = 151;
constexpr int kFactoryResetText = 153;
constexpr int kSoftwareUpdateText = 156;
constexpr int kFirmwareUpdateText = 157;
constexpr int kFactoryResetQuestion = 167;
constexpr int kFactoryResetTitle = 168;
constexpr int kStoreNotReset = 967;
constexpr int kUpToDate = 175;
constexpr int kNewFirmware = 176;
constexpr int kFirmwareCurrent = 177;

constexpr LumoUI::Color kLabelColour = 0xFFD6DEE8;
constexpr LumoUI::Color kButtonTextColour = 0xFFFFFFFF;
constexpr int kTextSize = 15;
constexpr int kButtonStates = 4;
constexpr int kButtonStep = 55;    // each update button below the one before
constexpr int kColumnRight = 320;  // the right edge of the settings column's background
// The device files put the keyboard 40 pixels or more into its page: shifted by this much less
// than the column's width, it clears the column.
constexpr int kViewShift = 30;

// The language names are the same in every language, so each reads its own.
constexpr struct {
  const wchar_t* name;
  int language;
} kLanguages[] = {{L"Chinese(简体中文)", kLanguageChinese}, {L"English", kLanguageEnglish}};

}  // namespace

SettingsPage::SettingsPage(KeyboardDlg& window)
    : window_(window), updates_(KeyboardCommands::Instance()) {}

SettingsPage::~SettingsPage() = default;

void SettingsPage::OnWindowClosing() {
  // A download in progress ends at its next piece, so the worker stops in time.
  updates_.Stop();
}

unsigned SettingsPage::ItemId() const {
  return PageId::kSettings;
}

void SettingsPage::InitUI(LumoUI::MPanel& container) {
  container_ = &container;
  background_ = container.CreateArea(L"CArea", kBackgroundId, {}, L"", 1, 1);
  language_label_ = static_cast<LumoUI::MText*>(
      container.CreateControl(L"MText", kLanguageLabelId, {}, Text(kLanguageText).c_str(), 1, 1));
  if (language_label_) {
    language_label_->SetFontWidth(kTextSize);
    language_label_->SetTextColor(kLabelColour);
    language_label_->SetAlignment(LumoUI::AlignLeft, LumoUI::VAlignCenter);
  }
  language_ = static_cast<LumoUI::MComboBox*>(
      container.CreateControl(L"MComboBox", kLanguageId, {}, L"", 1, 1));
  if (language_) {
    language_->SetBackImage(L"img_combobox.png", 4);
    language_->SetFontWidth(kTextSize);
    language_->SetTextColor(kButtonTextColour);
    for (const auto& entry : kLanguages)
      language_->AddItem(entry.name, entry.language);
    language_->SelectData(CurrentLanguage());
  }
  autostart_ = static_cast<LumoUI::CCheckButton*>(container.CreateControl(
      L"CCheckButton", kAutostartId, {}, Text(kAutostartText).c_str(), 1, 1));
  if (autostart_) {
    autostart_->SetImage(L"btn_checkbox.png", 8);
    autostart_->SetFontWidth(kTextSize);
    autostart_->SetTextColor(kLabelColour);
    autostart_->SetCheck(IsAutostartOn());
  }
  const auto make_button = [&](const wchar_t* kind, unsigned id, int text) {
    auto* button = static_cast<LumoUI::MButton*>(
        container.CreateControl(kind, id, {}, Text(text).c_str(), 1, 1));
    if (!button) return button;
    button->SetImage(L"btn_apply.png", kButtonStates);
    button->SetFontWidth(kTextSize);
    button->SetTextColor(kButtonTextColour);
    button->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
    return button;
  };
  factory_reset_ = make_button(L"MButton", kFactoryResetId, kFactoryResetText);
  software_update_ = dynamic_cast<LumoUI::UpgradeButton*>(
      make_button(L"UpgradeButton", kSoftwareUpdateId, kSoftwareUpdateText));
  firmware_update_ = dynamic_cast<LumoUI::UpgradeButton*>(
      make_button(L"UpgradeButton", kFirmwareUpdateId, kFirmwareUpdateText));
  // Shown once the device file names a firmware to offer.
  if (firmware_update_) firmware_update_->SetVisible(0);

  auto* view = dynamic_cast<LumoUI::KeyboardCtrl*>(
      container.CreateControl(L"KeyboardCtrl", kKeyboardViewId, {}, L"", 1, 1));
  if (view) {
    view->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeLightPreview);
    view_ = std::make_unique<KeyboardCtrlView>(*view);
    window_.keyboard_views.settings = view_.get();
  }
}

void SettingsPage::UISize(LumoUI::CRect client) {
  const auto place = [](LumoUI::MControl* control, LumoUI::CRect rect) {
    if (control) control->SetRect(rect);
  };
  place(background_, {80, 50, 320, client.bottom - 1});
  place(language_label_, {105, 120, 260, 150});
  place(language_, {100, 150, 300, 188});
  place(autostart_, {100, 200, 300, 238});
  place(factory_reset_, {100, 360, 300, 398});
  place(software_update_, {100, 360 + kButtonStep, 300, 398 + kButtonStep});
  place(firmware_update_, {100, 360 + 2 * kButtonStep, 300, 398 + 2 * kButtonStep});
  if (view_ && container_) {
    // The device file places the view for a page starting at the window's left edge of the
    // pages; here the settings column takes that room, so the view stands right of it.
    const LumoUI::CRect page = container_->GetRect();
    view_->SetPageOrigin(
        {kColumnRight - kViewShift - kKeyPageViewShiftX, page.top - kKeyPageViewShiftY});
  }
}

bool SettingsPage::HandlesControl(unsigned id) const {
  return FeatureIds::kSettings.Contains(id) || id == kKeyboardViewId;
}

long SettingsPage::OnMessage(unsigned id, unsigned code, unsigned, long) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  switch (id) {
    case kLanguageId:
      // The drop-down sends the chosen row; the box has selected it already.
      if (language_) OnLanguage(language_->GetCurSel());
      break;
    case kAutostartId:
      OnAutostart();
      break;
    case kFactoryResetId:
      OnFactoryReset();
      break;
    case kSoftwareUpdateId:
      OnSoftwareUpdate();
      break;
    case kFirmwareUpdateId:
      OnFirmwareUpdate();
      break;
    default:
      break;
  }
  return 1;
}

void SettingsPage::OnConfigurationLoaded() {
  updates_.SetWindow(window_.GetSafeHwnd());
  updates_.SetSoftware(window_.software);
  updates_.SetFirmware(window_.firmware);
  if (firmware_update_) firmware_update_->SetVisible(window_.firmware.OffersUpdate());
}

bool SettingsPage::RunJob(int code) {
  if (code == kJobFactoryReset) {
    KeyboardCommands::Instance().FactoryReset();
    return true;
  }
  return updates_.Run(code);
}

// --- Language ---

void SettingsPage::OnLanguage(int index) {
  if (!language_) return;
  const int language = static_cast<int>(language_->GetItemData(index));
  if (language != kLanguageEnglish && language != kLanguageChinese) return;
  if (language == CurrentLanguage()) return;
  SwitchLanguage(language);
}

void SettingsPage::SwitchLanguage(int language) {
  if (language_) language_->SelectData(language);
  SetCurrentLanguage(language);
  WriteStoredLanguage(language);
  window_.PostMessageW(Msg::kLanguageChanged, 0, 0);
}

void SettingsPage::ReReadTexts() {
  if (language_label_) language_label_->SetControlTitle(Text(kLanguageText).c_str());
  if (autostart_) autostart_->SetControlTitle(Text(kAutostartText).c_str());
  if (factory_reset_) factory_reset_->SetControlTitle(Text(kFactoryResetText).c_str());
  if (software_update_) software_update_->SetControlTitle(Text(kSoftwareUpdateText).c_str());
  if (firmware_update_) firmware_update_->SetControlTitle(Text(kFirmwareUpdateText).c_str());
}

// --- Start with the session ---

void SettingsPage::OnAutostart() {
  if (!autostart_) return;
  // The box shows what the entry really is afterwards, whatever the click asked for.
  autostart_->SetCheck(SetAutostart(autostart_->GetCheck() != 0));
}

// --- Factory settings ---

void SettingsPage::OnFactoryReset() {
  const platform::WindowId owner = window_.GetSafeHwnd();
  if (ShowMessageBox(owner, Text(kFactoryResetTitle), Text(kFactoryResetQuestion),
                     CUIMessageBox::kTwoButtons) != 1) {
    return;
  }
  WriteExitMode(kExitModeNotChosen);
  window_.UpdateCloseButtonTooltip();
  // The language stays what it is; it is stored again and every text read again.
  const int language = CurrentLanguage() == kLanguageEnglish ? kLanguageEnglish : kLanguageChinese;
  SetCurrentLanguage(language);
  WriteStoredLanguage(language);
  if (language_) language_->SelectData(language);
  window_.ReReadTexts();
  if (autostart_) autostart_->SetCheck(SetAutostart(false));
  const auto store = window_.ResetModelStore();
  window_.Worker().Queue(kJobReloadPages);
  if (store != DataStore::ResetResult::Fresh) {
    // The pages go on with the settings that are still stored; a keyboard reset to its factory
    // state would no longer match them, so the keyboard keeps its settings too.
    ShowMessageBox(owner, Text(kFactoryResetTitle), Text(kStoreNotReset),
                   CUIMessageBox::kOneButton);
    return;
  }
  window_.Worker().QueueWithBusyDialog(kJobFactoryReset, owner);
}

// --- Updates ---

void SettingsPage::OnSoftwareUpdate() {
  if (software_update_ && software_update_->GetUpgradeStatus()) {
    window_.Worker().Queue(kJobSoftwareDownload);
    return;
  }
  ShowMessageBox(window_.GetSafeHwnd(), Text(kSoftwareUpdateText), Text(kUpToDate),
                 CUIMessageBox::kOneButton);
}

void SettingsPage::OnFirmwareUpdate() {
  const bool waiting = firmware_update_ && firmware_update_->GetUpgradeStatus();
  if (ShowMessageBox(window_.GetSafeHwnd(), Text(kFirmwareUpdateText),
                     Text(waiting ? kNewFirmware : kFirmwareCurrent),
                     CUIMessageBox::kTwoButtons) == 1) {
    window_.Worker().Queue(kJobFirmwareDownload);
  }
}

LumoUI::UpgradeButton* SettingsPage::UpdateButton(platform::WParam kind) const {
  return kind == 0 ? software_update_ : firmware_update_;
}

bool SettingsPage::OnWindowMessage(uint32_t message, platform::WParam kind, platform::LParam value,
                                   long& /*result*/) {
  LumoUI::UpgradeButton* button = UpdateButton(kind);
  switch (message) {
    case Msg::kUpdateChecked:
      if (button) button->SetUpgradeStatus(value != 0);
      return true;
    case Msg::kUpdateProgress:
      if (button) button->SetDownloadProcess(static_cast<int>(value));
      return true;
    case Msg::kUpdateFailed: {
      if (button) button->SetDownloadProcess(0);
      const std::string reason = updates_.TakeFailure();
      ShowMessageBox(window_.GetSafeHwnd(),
                     Text(kind == 0 ? kSoftwareUpdateText : kFirmwareUpdateText),
                     platform::FromUtf8(reason), CUIMessageBox::kOneButton);
      return true;
    }
    case Msg::kInstallerStarted:
      // The new program runs: this one ends the normal way.
      window_.ExitApplication();
      return true;
    default:
      return false;
  }
}

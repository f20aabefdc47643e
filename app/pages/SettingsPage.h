#pragma once

#include <memory>

#include "app/shell/KeyboardCtrlView.h"
#include "app/shell/MainWindowPage.h"
#include "app/shell/UpdateJobs.h"

class KeyboardDlg;

namespace LumoUI {
class CCheckButton;
class MButton;
class MControl;
class MComboBox;
class MText;
class UpgradeButton;
}  // namespace LumoUI

// The settings page: the language (every text of the window changes at once), starting with the
// desktop session, the factory settings, and the software and firmware update buttons with the
// update jobs behind them (UpdateJobs).
class SettingsPage : public MainWindowPage {
 public:
  // Control ids.
  static constexpr unsigned kBackgroundId = 238;
  static constexpr unsigned kLanguageLabelId = 239;
  static constexpr unsigned kLanguageId = 240;
  static constexpr unsigned kAutostartId = 241;
  static constexpr unsigned kFactoryResetId = 243;
  static constexpr unsigned kSoftwareUpdateId = 244;
  static constexpr unsigned kFirmwareUpdateId = 245;
  static constexpr unsigned kKeyboardViewId = 246;

  explicit SettingsPage(KeyboardDlg& window);
  ~SettingsPage() override;

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool) override {}
  bool HandlesControl(unsigned id) const override;
  long OnMessage(unsigned id, unsigned code, unsigned value, long lparam) override;
  void OnConfigurationLoaded() override;
  bool RunJob(int code) override;
  void ReReadTexts() override;
  void OnWindowClosing() override;
  bool OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam lparam,
                       long& result) override;

 private:
  void OnLanguage(int index);
  void OnAutostart();
  void OnFactoryReset();
  void OnSoftwareUpdate();
  void OnFirmwareUpdate();
  // Makes `language` the current one, stores it and has the window re-read every text.
  void SwitchLanguage(int language);
  LumoUI::UpgradeButton* UpdateButton(platform::WParam kind) const;

  KeyboardDlg& window_;
  LumoUI::MPanel* container_ = nullptr;
  LumoUI::MControl* background_ = nullptr;
  LumoUI::MText* language_label_ = nullptr;
  LumoUI::MComboBox* language_ = nullptr;
  LumoUI::CCheckButton* autostart_ = nullptr;
  LumoUI::MButton* factory_reset_ = nullptr;
  LumoUI::UpgradeButton* software_update_ = nullptr;
  LumoUI::UpgradeButton* firmware_update_ = nullptr;
  std::unique_ptr<KeyboardCtrlView> view_;
  UpdateJobs updates_;
};

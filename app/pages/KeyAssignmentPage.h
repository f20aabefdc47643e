#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/keys/AssignmentObserver.h"
#include "app/keys/ChangeResult.h"
#include "app/keys/KeyAssignments.h"
#include "app/keys/LanguageTexts.h"
#include "app/keys/ProfileBook.h"
#include "app/pages/ProfileExchangeActions.h"
#include "app/shell/KeyboardCtrlView.h"
#include "app/shell/MainWindowPage.h"

class KeyboardDlg;

namespace LumoUI {
class DListBox;
class KeyFuncControl;
class MenuWnd;
}  // namespace LumoUI

// The key assignment page: the profile list with its add, delete, rename, import and export
// buttons, the connected model's keyboard and the key function picker. A click on a key selects
// it; a press on a cap of the picker gives the selected key that function; a right click on a key
// opens the key menu (default, macro, shortcut, disable). Assigned keys are marked on the
// keyboard and their tips say what they do. Every change goes through the key assignment and
// profile rules that keyvanectl shares, into the database.
class KeyAssignmentPage : public MainWindowPage, private AssignmentObserver {
 public:
  static constexpr unsigned kProfileBandId = 59;
  static constexpr unsigned kAddProfileId = 60;
  static constexpr unsigned kDeleteProfileId = 61;
  static constexpr unsigned kRenameProfileId = 62;
  static constexpr unsigned kImportProfileId = 63;
  static constexpr unsigned kExportProfileId = 64;
  static constexpr unsigned kProfileListBackId = 65;
  static constexpr unsigned kProfileListId = 66;
  static constexpr unsigned kKeyboardViewId = 67;
  static constexpr unsigned kFunctionPickerId = 69;

  // Commands of the key menu, as message 1825 brings them back.
  static constexpr int kMenuDefault = 606;
  static constexpr int kMenuDisable = 607;
  static constexpr int kMenuMacro = 608;
  static constexpr int kMenuShortcut = 609;

  explicit KeyAssignmentPage(KeyboardDlg& window);
  ~KeyAssignmentPage() override;

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool shown) override;
  bool HandlesControl(unsigned id) const override;
  long OnMessage(unsigned id, unsigned code, unsigned value, long lparam) override;
  bool OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam lparam,
                       long& result) override;
  // Worker: asks the window's thread to read the profiles again.
  void ReloadOnWorker() override;

  // The profiles as the page holds them.
  const ProfileBook& Profiles() const { return profiles_; }
  // The key menu last opened, while it is open.
  LumoUI::MenuWnd* KeyMenu() const { return key_menu_.get(); }

  // The import and export buttons: an exchange file chosen by the user is read into a new
  // profile, which the page then shows as current, or the current profile is written to one.
  void OnImportProfileClicked();
  void OnExportProfileClicked();

 private:
  // AssignmentObserver. The active profile's assignments go to the virtual device, which carries
  // them out; until it does, they only take effect once written into the keyboard.
  void SyncFilterTable(int profile, const std::vector<KeyAssignment>& assignments) override;
  void WriteKeyMap(int profile) override;

  void CreateProfileControls(LumoUI::MPanel& container);
  void CreateKeyboardView(LumoUI::MPanel& container);
  void CreateFunctionPicker(LumoUI::MPanel& container);

  // Reads the profiles from the database and shows them with the current one's assignments.
  void LoadProfiles();
  // Fills the list from the profile book and selects the current profile's row.
  void ShowProfileList();
  // Marks the current profile's assigned keys and gives them their tips.
  void ShowAssignments();

  // The key the view's last click landed on becomes the page's selected key; false when it is no
  // key or the Fn key, which is refused with its message.
  bool SelectClickedKey();
  void OpenKeyMenu();
  void OnKeyMenuCommand(int command);
  void OnFunctionPicked();
  // Gives the selected key `function` and shows the outcome.
  void SaveFunction(const KeyAssignment& function);
  // The macro and shortcut commands of the key menu: the custom key dialog in mode 3 (macro) or
  // 7 (shortcut) for the selected key, then the page shows what it saved.
  void OpenCustomKeyDialog(int mode);

  void OnProfileClicked();
  void OnAddProfileClicked();
  void OnDeleteProfileClicked();
  void OnRenameProfileClicked();
  void OnProfileRenamed(int row);
  // Shows the current profile as selected in the list and its assignments on the keyboard.
  void ShowCurrentProfile();

  ProfileExchangeActions& Exchange();

  // The message of a refused change, if it has one.
  void ShowRefusal(const ChangeResult& result);

  KeyboardDlg& window_;
  LumoUI::MPanel* container_ = nullptr;
  // What the device file fills; it lives as long as the window's view.
  std::unique_ptr<KeyboardCtrlView> view_;
  LumoUI::DListBox* profile_list_ = nullptr;
  LumoUI::KeyFuncControl* picker_ = nullptr;
  std::unique_ptr<LumoUI::MenuWnd> key_menu_;
  LanguageTexts texts_;
  // The profile whose key map is to be written into the keyboard once the page shows it.
  int key_map_profile_ = 0;
  KeyAssignments keys_;
  ProfileBook profiles_;
  std::unique_ptr<ProfileExchangeActions> exchange_;  // made on first use, over the window
};

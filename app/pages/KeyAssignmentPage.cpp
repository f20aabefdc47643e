/*
 * Runs the key assignment page: a profile column on the left with a veiled band, five buttons and
 * the profile list; the keyboard view; and the function picker at the bottom right. Profile
 * changes go through profiles_ and key changes through keys_. Each change returns a ChangeResult:
 * a refusal is shown in a message box, and a success redraws the list and the key marks. The key
 * being worked on is kept in the window's selected_key, where 0 means none. Key menu commands and
 * reloads from the worker thread come back as posted window messages through OnWindowMessage. A
 * key map write asked for during a profile deletion is held in key_map_profile_ until the new
 * current profile is shown.
 */
#include "app/pages/KeyAssignmentPage.h"

#include "app/keys/AssignmentFunctions.h"
#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"
#include "app/macros/CustomKeyDlg.h"
#include "app/pages/KeyMarksOnView.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "platform/Backend.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CArea.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MenuWnd.h"
#include "ui/widgets/keyboard/KeyFuncControl.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;

// Texts of the language file.
constexpr int kDefaultFunction = 201;
constexpr int kDisabledText = 202;
constexpr int kMacroText = 206;
constexpr int kShortcutText = 209;
constexpr int kDeleteQuestion = 290;
constexpr int kDeleteCaption = 291;

// The custom key dialog's modes for the key menu's commands.
constexpr int kCustomKeyMacroMode = 3;
constexpr int kCustomKeyShortcutMode = 7;

// The profile band and list: the page-area veil.
constexpr int kVeilFrom = 40, kVeilTo = 40;
constexpr LumoUI::COLORREF kVeilColour = 0x646464;
constexpr int kButtonFrames = 4;
constexpr int kPickerFontSize = 10;
constexpr LumoUI::Color kPickerTextColour{0xFFFFFFFF};
// The key menu is as wide as its longest entry needs.
constexpr int kKeyMenuWidth = 30;
constexpr int kKeyMenuBorder = 200;

// The profile buttons: id, picture, tooltip text, left edge (each is 30 x 30 at y 60).
constexpr struct {
  unsigned id;
  const wchar_t* image;
  int tooltip;
  int left;
} kProfileButtons[] = {
    {KeyAssignmentPage::kAddProfileId, L"imgbtn_add.png", 28, 110},
    {KeyAssignmentPage::kDeleteProfileId, L"imgbtn_del.png", 30, 145},
    {KeyAssignmentPage::kRenameProfileId, L"imgbtn_edit.png", 29, 180},
    {KeyAssignmentPage::kImportProfileId, L"imgbtn_import.png", 26, 215},
    {KeyAssignmentPage::kExportProfileId, L"imgbtn_export.png", 27, 250},
};
constexpr int kButtonTop = 60, kButtonSize = 30;
// The profile column spans x 80 to 320, the band y 50 to 100, and the list starts at 100. The
// picker starts at x 330, 10 pixels right of the column.
constexpr int kProfileLeft = 80, kProfileRight = 320, kBandTop = 50, kListTop = 100;
constexpr int kPickerLeft = 330, kPickerHeight = 270;

// Only plain and wide key kinds correspond to a cap in the picker, so only they are marked there
// after a save.
bool IsKeyFunction(int kind) {
  return kind == kKindKey || kind == kKindWideKey;
}

}  // namespace

KeyAssignmentPage::KeyAssignmentPage(KeyboardDlg& window)
    : window_(window),
      texts_(CurrentLanguage()),
      keys_(DataStore::Instance(), *this),
      profiles_(DataStore::Instance(), *this, CurrentLanguage()) {}

KeyAssignmentPage::~KeyAssignmentPage() = default;

unsigned KeyAssignmentPage::ItemId() const {
  return PageId::kKeyAssignment;
}

// container_ is kept so that UISize can find the controls and the page's rectangle later.
void KeyAssignmentPage::InitUI(LumoUI::MPanel& container) {
  container_ = &container;
  CreateProfileControls(container);
  CreateKeyboardView(container);
  CreateFunctionPicker(container);
}

void KeyAssignmentPage::CreateProfileControls(LumoUI::MPanel& container) {
  // The band and the list's background get the same semi-transparent veil.
  for (unsigned id : {kProfileBandId, kProfileListBackId}) {
    if (auto* area =
            dynamic_cast<LumoUI::CArea*>(container.CreateArea(L"CArea", id, {}, L"", 1, 1)))
      area->SetTransparent(kVeilFrom, kVeilTo, kVeilColour);
  }
  for (const auto& b : kProfileButtons) {
    auto* button = dynamic_cast<LumoUI::MButton*>(
        container.CreateControl(L"CImageButton", b.id, {}, L"", 1, 1));
    // A button that could not be created is skipped, and UISize's lookup then finds nothing to
    // place for its id.
    if (!button) continue;
    button->SetImage(b.image, kButtonFrames);
    button->SetTooltip(Text(b.tooltip).c_str());
  }
  profile_list_ = dynamic_cast<LumoUI::DListBox*>(
      container.CreateControl(L"DListBox", kProfileListId, {}, L"", 1, 1));
  // Without a list, the edit settings are skipped. Every profile handler checks profile_list_
  // before using it.
  if (!profile_list_) return;
  profile_list_->show_edit = 1;
  profile_list_->SetEditImage(L"img_edit.png", 4);
  profile_list_->SetImage(L"icon//icon_circle.png", 2);
}

void KeyAssignmentPage::CreateKeyboardView(LumoUI::MPanel& container) {
  // The device file gives the view its place, picture and keys when a model is loaded.
  auto* view = dynamic_cast<LumoUI::KeyboardCtrl*>(
      container.CreateControl(L"KeyboardCtrl", kKeyboardViewId, {}, L"", 1, 1));
  // The window's key_view is set even when the view is null, so the window sees no view rather
  // than a stale one.
  window_.key_view = view;
  if (!view) return;
  view->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeAssignment);
  view->EnableKBTips(true);
  view->EnableFrameSelect(1);
  // A key without tip texts keeps its factory function: its tip says so under its name.
  view->SetTitle(Text(kDefaultFunction).c_str());
  // The wrapper around the control is owned by the page and registered in the window's keyboard
  // views.
  view_ = std::make_unique<KeyboardCtrlView>(*view);
  window_.keyboard_views.key_assignment = view_.get();
}

void KeyAssignmentPage::CreateFunctionPicker(LumoUI::MPanel& container) {
  picker_ = dynamic_cast<LumoUI::KeyFuncControl*>(
      container.CreateControl(L"KeyFuncControl", kFunctionPickerId, {}, L"", 1, 1));
  if (!picker_) return;
  picker_->SetImage(L"img_customkey.png", 4);
  picker_->SetTextColor(kPickerTextColour);
  picker_->SetFontWidth(kPickerFontSize);
  // InitItemInfo runs before the descriptions are set, so each SetItemDesc attaches its text to a
  // cap that has already been set up.
  picker_->InitItemInfo();
  // The icon caps are named in the current language; the names are their tooltips.
  for (const MediaFunction& function : MediaFunctions())
    picker_->SetItemDesc(function.code, Text(function.text));
}

void KeyAssignmentPage::UISize(CRect client) {
  // On every resize the view wrapper gets the container's top-left corner as its page origin.
  if (view_ && container_) {
    const CRect page = container_->GetRect();
    view_->SetPageOrigin({page.left, page.top});
  }
  if (!container_) return;
  const auto place = [&](unsigned id, CRect rect) {
    if (LumoUI::MControl* control = container_->GetControl(id)) control->SetRect(rect);
  };
  place(kProfileBandId, {kProfileLeft, kBandTop, kProfileRight, kListTop});
  for (const auto& b : kProfileButtons)
    place(b.id, {b.left, kButtonTop, b.left + kButtonSize, kButtonTop + kButtonSize});
  // The list and its veiled background share one rectangle, from y 100 to one pixel above the
  // client's bottom edge.
  place(kProfileListBackId, {kProfileLeft, kListTop, kProfileRight, client.bottom - 1});
  place(kProfileListId, {kProfileLeft, kListTop, kProfileRight, client.bottom - 1});
  // The picker is 270 high at the bottom: in a client 800 high it spans y 530 to 799, from x 330
  // to one pixel short of the right edge.
  place(kFunctionPickerId,
        {kPickerLeft, client.bottom - kPickerHeight, client.right - 1, client.bottom - 1});
}

void KeyAssignmentPage::OnShow(bool shown) {
  // A tip left over the keyboard would float over the next page.
  if (!shown && window_.key_view) window_.key_view->SetTips(nullptr, {}, false);
  // Another page may have changed the keys (a deleted macro takes its keys' assignments along).
  if (shown) ShowAssignments();
}

bool KeyAssignmentPage::HandlesControl(unsigned id) const {
  return FeatureIds::kProfileButtons.Contains(id) || id == kProfileListId ||
         id == kKeyboardViewId || id == kFunctionPickerId;
}

// Returns 1 for a notification the page handled and 0 otherwise. A right release on the keyboard
// view opens the key menu only when SelectClickedKey kept a key, which rules out no key and Fn.
long KeyAssignmentPage::OnMessage(unsigned id, unsigned code, unsigned, long lparam) {
  switch (id) {
    case kKeyboardViewId:
      if (code == LumoUI::NOTIFY_CLICKED) {
        SelectClickedKey();
        return 1;
      }
      if (code == LumoUI::NOTIFY_RIGHT_RELEASED) {
        if (SelectClickedKey()) OpenKeyMenu();
        return 1;
      }
      return 0;
    case kFunctionPickerId:
      if (code != LumoUI::NOTIFY_PRESSED) return 0;
      OnFunctionPicked();
      return 1;
    case kProfileListId:
      if (code == LumoUI::NOTIFY_CLICKED) OnProfileClicked();
      if (code == LumoUI::NOTIFY_EDIT_CLOSED) OnProfileRenamed(static_cast<int>(lparam));
      // Only a click counts as handled here. A closed edit box is acted on but still reported as
      // not handled.
      return code == LumoUI::NOTIFY_CLICKED ? 1 : 0;
    default:
      break;
  }
  // The profile buttons act only on a click; any other notification from them is left unhandled.
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  switch (id) {
    case kAddProfileId:
      OnAddProfileClicked();
      break;
    case kDeleteProfileId:
      OnDeleteProfileClicked();
      break;
    case kRenameProfileId:
      OnRenameProfileClicked();
      break;
    case kImportProfileId:
      OnImportProfileClicked();
      break;
    case kExportProfileId:
      OnExportProfileClicked();
      break;
    default:
      break;
  }
  return 1;
}

bool KeyAssignmentPage::OnWindowMessage(uint32_t message, platform::WParam, platform::LParam lparam,
                                        long& result) {
  // The key menu was created with kKeyMenu as its message, and the chosen command arrives in
  // lparam.
  if (message == MainWindowMessage::kKeyMenu) {
    OnKeyMenuCommand(static_cast<int>(lparam));
  } else if (message == MainWindowMessage::kReloadProfiles) {
    LoadProfiles();
  } else {
    return false;
  }
  result = 0;
  return true;
}

// LoadProfiles itself runs later, when the posted message reaches OnWindowMessage on the window's
// thread.
void KeyAssignmentPage::ReloadOnWorker() {
  // The list and the view belong to the window's thread.
  platform::Get<platform::Windows>().Post(window_.GetSafeHwnd(), MainWindowMessage::kReloadProfiles,
                                          0, 0);
}

// --- Profiles ---

void KeyAssignmentPage::LoadProfiles() {
  // A failed load leaves the list, the view and the window's current profile as they were.
  if (!profiles_.Load()) return;
  window_.current_profile = profiles_.Current();
  ShowCurrentProfile();
}

void KeyAssignmentPage::ShowProfileList() {
  if (!profile_list_) return;
  profile_list_->DeleteAllItems();
  // Each row's item data is its profile id, which the click, delete and rename handlers read back
  // with GetItemData.
  for (const ProfileRow& row : profiles_.Rows())
    profile_list_->AddItem(row.shown.c_str(), row.profile);
  profile_list_->SetCurData(profiles_.Current());
  profile_list_->UpdateControl(1, 0);
}

void KeyAssignmentPage::ShowCurrentProfile() {
  window_.current_profile = profiles_.Current();
  ShowProfileList();
  // The view is enabled again here, since OnProfileClicked disables it when no row is selected.
  if (window_.key_view) window_.key_view->SetEnabled(1);
  ShowAssignments();
}

void KeyAssignmentPage::ShowAssignments() {
  LumoUI::KeyboardCtrl* view = window_.key_view;
  if (!view) return;
  // Redrawing the marks also clears the picker's check and the selected key, so no key stays
  // selected after a profile change.
  ShowKeyMarks(*view, keys_.Marks(profiles_.Current(), texts_));
  if (picker_) picker_->SetItemCheckByItemData(0, 0, 0);
  window_.selected_key = 0;
}

void KeyAssignmentPage::OnProfileClicked() {
  if (!profile_list_) return;
  const int row = profile_list_->GetCurSel();
  // A click that leaves no row selected (GetCurSel below 0) disables the keyboard view until a
  // profile is shown again.
  if (row < 0) {
    if (window_.key_view) window_.key_view->SetEnabled(0);
    return;
  }
  const ChangeResult result = profiles_.Select(static_cast<int>(profile_list_->GetItemData(row)));
  if (!result.Done()) {
    // The list marks the profile that is still current again.
    ShowProfileList();
    ShowRefusal(result);
    return;
  }
  ShowCurrentProfile();
}

void KeyAssignmentPage::OnAddProfileClicked() {
  const ChangeResult result = profiles_.Add();
  if (!result.Done()) {
    ShowRefusal(result);
    return;
  }
  ShowCurrentProfile();
}

void KeyAssignmentPage::OnDeleteProfileClicked() {
  if (!profile_list_) return;
  const int row = profile_list_->GetCurSel();
  // Deletion needs a selected row and at least two rows, so the last profile can never be deleted.
  // It then goes ahead only when the confirmation box returns 1.
  if (row < 0 || profile_list_->GetItemCount() <= 1) return;
  const int profile = static_cast<int>(profile_list_->GetItemData(row));
  if (ShowMessageBox(window_.GetSafeHwnd(), Text(kDeleteCaption), Text(kDeleteQuestion),
                     CUIMessageBox::kTwoButtons) != 1) {
    return;
  }
  // The profile book makes the row before current and active and asks for the key map, which
  // is written once the page shows the new current profile.
  key_map_profile_ = 0;
  const ChangeResult result = profiles_.Delete(profile);
  if (!result.Done()) {
    ShowProfileList();
    ShowRefusal(result);
    return;
  }
  ShowCurrentProfile();
  if (key_map_profile_ > 0) window_.WriteKeyMapIntoKeyboard(key_map_profile_);
  key_map_profile_ = 0;
}

void KeyAssignmentPage::OnRenameProfileClicked() {
  if (profile_list_) profile_list_->ShowEdit();
}

void KeyAssignmentPage::OnProfileRenamed(int row) {
  if (!profile_list_ || row < 0 || row >= profile_list_->GetItemCount()) return;
  const int profile = static_cast<int>(profile_list_->GetItemData(row));
  // The edited row text is what gets stored. On a refusal, the row is restored from the stored
  // rows when RowOf finds the profile, and a name that is too long is reported with the general
  // name-refused message.
  const ChangeResult result = profiles_.Rename(profile, profile_list_->GetItemText(row));
  if (!result.Done()) {
    // The row shows what the database holds again.
    const int stored = profiles_.RowOf(profile);
    if (stored >= 0)
      profile_list_->ModifyItemString(row,
                                      profiles_.Rows()[static_cast<size_t>(stored)].shown.c_str());
    profile_list_->UpdateControl(1, 0);
    ShowRefusal(result.status == ChangeResult::Status::NameTooLong
                    ? ChangeResult{ChangeResult::Status::NameRefused}
                    : result);
  }
}

// The exchange actions are created on the first import or export and kept for the life of the
// page.
ProfileExchangeActions& KeyAssignmentPage::Exchange() {
  if (!exchange_) {
    exchange_ = std::make_unique<ProfileExchangeActions>(
        window_.GetSafeHwnd(), DataStore::Instance(), profiles_, CurrentLanguage());
  }
  return *exchange_;
}

void KeyAssignmentPage::OnImportProfileClicked() {
  const std::optional<ExchangeResult> result = Exchange().ImportProfile();
  // A done import made the new profile current and active.
  if (result && result->Done()) ShowCurrentProfile();
}

void KeyAssignmentPage::OnExportProfileClicked() {
  Exchange().ExportCurrentProfile();
}

// --- Keys ---

bool KeyAssignmentPage::SelectClickedKey() {
  LumoUI::KeyboardCtrl* view = window_.key_view;
  if (!view) return false;
  // GetCurrentKeyValue gives 0 when no key is under the click, and then nothing counts as
  // selected.
  window_.selected_key = view->GetCurrentKeyValue();
  if (window_.selected_key == 0) return false;
  if (window_.selected_key == kFnKeyCode) {
    // The Fn key switches layers on the keyboard itself and cannot be given another function,
    // so it never stays selected: whatever is later assigned to "the selected key" cannot
    // reach it.
    window_.selected_key = 0;
    view->SetSelectItem(-1);
    view->SetTips(nullptr, {}, false);
    view->UpdateControl(1, 0);
    ShowRefusal({ChangeResult::Status::FnKey});
    return false;
  }
  // Only a stored assignment of plain key kind on the key layer marks its cap in the picker. For
  // any other kind, or when no row is stored, the picker's check is left as it was.
  KeyAssignment row;
  if (picker_ &&
      DataStore::Instance().GetKeyAssignment(profiles_.Current(), kKeyLayer,
                                             static_cast<int>(window_.selected_key), row) &&
      row.macro_type == kKindKey) {
    picker_->SetItemCheckByItemData(row.macro_value, row.macro_value2, row.macro_value3);
  }
  return true;
}

void KeyAssignmentPage::OpenKeyMenu() {
  LumoUI::KeyboardCtrl* view = window_.key_view;
  if (!view) return;
  // Any previous menu is destroyed before a new one is made, so at most one key menu exists.
  if (key_menu_) key_menu_.reset();
  // The menu opens at the key, under its middle.
  CRect key;
  // If no key item matches the selected code, the rectangle stays default-constructed. If several
  // match, the last one wins.
  for (LumoUI::KEY_INFO* info : view->GetKeyItems())
    if (info->code == window_.selected_key) key = view->GetKeyScreenRect(*info);
  const platform::Point at = platform::Get<platform::Windows>().ClientToScreen(
      window_.GetSafeHwnd(), {(key.left + key.right) / 2, key.bottom});
  auto menu = std::make_unique<LumoUI::MenuWnd>(nullptr);
  if (!menu->Create(window_.GetSafeHwnd(), {at.x, at.y}, MainWindowMessage::kKeyMenu, L"",
                    kKeyMenuWidth, kKeyMenuBorder, LumoUI::BackModeNinePart)) {
    return;
  }
  const struct {
    int text;
    int command;
  } entries[] = {{kDefaultFunction, kMenuDefault},
                 {kMacroText, kMenuMacro},
                 {kShortcutText, kMenuShortcut},
                 {kDisabledText, kMenuDisable}};
  for (const auto& entry : entries)
    menu->AddMenu(Text(entry.text), static_cast<unsigned>(entry.command));
  menu->BringToTop();
  // key_menu_ keeps the menu alive while it is open. The next OpenKeyMenu replaces it.
  key_menu_ = std::move(menu);
}

void KeyAssignmentPage::OnKeyMenuCommand(int command) {
  // A command that arrives after the selection was cleared, so the key is 0, does nothing.
  const int key = static_cast<int>(window_.selected_key);
  if (key == 0) return;
  switch (command) {
    case kMenuDefault:
      SaveFunction(DefaultFunction());
      break;
    case kMenuDisable:
      SaveFunction(DisabledFunction(texts_));
      break;
    case kMenuMacro:
    case kMenuShortcut: {
      // Macro and shortcut commands are checked before the dialog opens. Default and disable go
      // straight to SaveFunction, which reports its own refusals.
      const ChangeResult assignable = keys_.CheckAssignable(profiles_.Current(), key);
      if (!assignable.Done()) {
        ShowRefusal(assignable);
        break;
      }
      OpenCustomKeyDialog(command == kMenuMacro ? kCustomKeyMacroMode : kCustomKeyShortcutMode);
      break;
    }
    default:
      break;
  }
}

void KeyAssignmentPage::OpenCustomKeyDialog(int mode) {
  // The dialog saves the key itself; the page then shows the profile's assignments again.
  const int profile = profiles_.Current();
  // Only a dialog result of 1 means the key was saved. Anything else leaves the view and the
  // assigned keys untouched.
  if (ShowCustomKeyDialog(window_.GetSafeHwnd(), static_cast<int>(window_.selected_key), profile,
                          mode) != 1)
    return;
  ShowAssignments();
  SyncAssignedKeys(profile);
}

void KeyAssignmentPage::OnFunctionPicked() {
  if (!picker_ || window_.selected_key == 0) return;
  int first = 0, code = 0, value2 = 0, value3 = 0;
  std::wstring label;
  // A press between caps picks nothing.
  if (!picker_->GetCurItemData(first, code, value2, value3, label)) return;
  SaveFunction(KeyFunction(code, value2, value3, label));
}

void KeyAssignmentPage::SaveFunction(const KeyAssignment& function) {
  const int key = static_cast<int>(window_.selected_key);
  const ChangeResult result = keys_.Save(profiles_.Current(), key, function);
  if (!result.Done()) {
    ShowRefusal(result);
    // A refused pick leaves the key's mark as it was.
    if (picker_) picker_->SetItemCheckByItemData(0, 0, 0);
    return;
  }
  ShowAssignments();
  LumoUI::KeyboardCtrl* view = window_.key_view;
  // ShowAssignments has just set selected_key to 0. When the result carries an id above 0, the key
  // is selected again both in the window and in the view.
  if (result.id > 0) {
    // The key stays the one the page works on, its new function marked in the picker.
    window_.selected_key = static_cast<uint32_t>(key);
    if (picker_ && IsKeyFunction(function.macro_type)) {
      picker_->SetItemCheckByItemData(function.macro_value, function.macro_value2,
                                      function.macro_value3);
    }
    if (view) {
      // The view item whose code is the key becomes the selected item, by its index.
      for (LumoUI::KEY_INFO* info : view->GetKeyItems())
        if (info->code == static_cast<uint32_t>(key)) view->SetSelectItem(info->index);
      view->UpdateControl(1, 0);
    }
  }
}

void KeyAssignmentPage::ShowRefusal(const ChangeResult& result) {
  // A result whose MessageText is 0 shows no box at all.
  if (result.MessageText() == 0) return;
  ShowMessageBox(window_.GetSafeHwnd(), Text(result.CaptionText()), Text(result.MessageText()),
                 CUIMessageBox::kOneButton);
}

// --- What the assignments reach ---

void KeyAssignmentPage::SyncFilterTable(int profile, const std::vector<KeyAssignment>&) {
  // The virtual device reads the profile's assignments from the store itself.
  SyncAssignedKeys(profile);
}

// The profile is only recorded here. Only OnDeleteProfileClicked writes the recorded key map and
// clears the value.
void KeyAssignmentPage::WriteKeyMap(int profile) {
  key_map_profile_ = profile;
}

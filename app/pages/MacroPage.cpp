/*
 * Runs the macro page: the list of stored macros, the selected macro's play settings and recorded
 * steps, and a key recorder that fills those steps. The list comes from book_, built over the data
 * store, and loads on first show or when the worker asks for a reload. Selecting a row shows its
 * details, and every edit of settings or steps is written back through book_, after which the
 * active profile's assigned keys are resynced. Recording installs a hook whose
 * RecordingHook::kMessage posts OnWindowMessage routes to OnRecordedKey, and recording_ gates
 * reloads, hook events and which controls are enabled. InitUI must run first, since the other
 * methods reach controls through container_ and return early while it is null.
 */
#include "app/pages/MacroPage.h"

#include "app/macros/MacroRules.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "platform/Backend.h"
#include "platform/KeyHook.h"
#include "platform/Text.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/CArea.h"
#include "ui/widgets/CRadioButton.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/MenuWnd.h"
#include "ui/widgets/keyboard/CRecordList.h"

namespace {

using LumoUI::CRect;

// Texts of the language file.
constexpr int kTextListTitle = 300;
constexpr int kTextNew = 311;
constexpr int kTextDelete = 312;
constexpr int kTextRename = 33;
constexpr int kTextCopy = 31;
constexpr int kTextCopyAgain = 32;
constexpr int kTextPlayTimes = 316;
constexpr int kTextDelayModes[] = {317, 318, 319};
constexpr int kTextLoopModes[] = {342, 343, 344};
constexpr int kTextUnit = 320;
constexpr int kTextStart = 321;
constexpr int kTextStop = 322;
constexpr int kTextRecordTitle = 323;
constexpr int kTextHeaders[] = {335, 336, 337};
constexpr int kTextMoveUp = 326;
constexpr int kTextMoveDown = 327;
constexpr int kTextMacro = 206;
constexpr int kTextKeysOnlyWatched = 965;
constexpr int kTextCannotRecord = 966;

// The copy menu is made like the key menu: as wide as its entry needs, nine-part background.
constexpr int kCopyMenuWidth = 30;
constexpr int kCopyMenuBorder = 200;

constexpr LumoUI::COLORREF kVeil = 0x646464;
constexpr LumoUI::Color kWhite = 0xFFFFFFFF;

// The controls that editing disables (recording, no macro selected).
constexpr unsigned kEditingControls[] = {
    MacroPage::kMacroList,     MacroPage::kNewButton,     MacroPage::kDeleteButton,
    MacroPage::kCopyButton,    MacroPage::kRenameButton,  MacroPage::kPlayTimes,
    MacroPage::kDelayRecorded, MacroPage::kDelayNone,     MacroPage::kDelayFixed,
    MacroPage::kLoopTimes,     MacroPage::kLoopWhileHeld, MacroPage::kLoopUntilPressed,
    MacroPage::kFixedDelay,    MacroPage::kMoveUp,        MacroPage::kMoveDown,
    MacroPage::kDeleteItem,    MacroPage::kRecordList,    MacroPage::kStartRecording};

// One control's rectangle in UISize; an id whose control does not exist is skipped.
struct Place {
  unsigned id;
  CRect rect;
};

}  // namespace

// book_ reads and writes macros through the DataStore singleton with names in the current
// language; recorded_keys_ works over the same platform key hook that recording installs.
MacroPage::MacroPage(KeyboardDlg& window)
    : window_(window),
      book_(DataStore::Instance(), CurrentLanguage()),
      recorded_keys_(&platform::Get<platform::KeyHook>()) {}

MacroPage::~MacroPage() = default;

unsigned MacroPage::ItemId() const {
  return PageId::kMacros;
}

bool MacroPage::HandlesControl(unsigned id) const {
  return FeatureIds::kMacros.Contains(id);
}

// Creates every control; each helper styles a control only when its cast succeeds. The page starts
// with recorded delay and loop-by-times checked, the fixed delay field disabled, Stop hidden and
// editing disabled until LoadList selects a macro.
void MacroPage::InitUI(LumoUI::MPanel& container) {
  container_ = &container;
  const auto text = [&](unsigned id, int number) {
    auto* label = dynamic_cast<LumoUI::MText*>(
        container.CreateControl(L"MText", id, {}, Text(number).c_str(), 1, 1));
    if (label) {
      label->SetTextColor(kWhite);
      label->SetVAlignment(LumoUI::VAlignCenter);
    }
    return label;
  };
  const auto area = [&](unsigned id) {
    if (auto* veil =
            dynamic_cast<LumoUI::CArea*>(container.CreateArea(L"CArea", id, {}, L"", 1, 1)))
      veil->SetTransparent(40, 40, kVeil);
  };
  const auto button = [&](unsigned id, int number) {
    auto* made = dynamic_cast<LumoUI::MButton*>(
        container.CreateControl(L"MButton", id, {}, Text(number).c_str(), 1, 1));
    if (made) {
      made->SetImage(L"btn_apply.png", 4);
      made->SetTextColor(kWhite);
      made->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
    }
  };
  const auto radio = [&](unsigned id, int number, const wchar_t* group) {
    auto* made = dynamic_cast<LumoUI::CRadioButton*>(
        container.CreateControl(L"CRadioButton", id, {}, Text(number).c_str(), 1, 1));
    if (made) {
      made->SetImage(L"btn_radiobox.png", 8);
      made->SetGroupName(group);
      made->SetTextColor(kWhite);
    }
  };
  const auto edit = [&](unsigned id, const wchar_t* initial, int limit) {
    auto* made =
        dynamic_cast<LumoUI::MEdit*>(container.CreateControl(L"MEdit", id, {}, initial, 1, 1));
    if (made) {
      made->digits_only = 1;
      made->SetLimitText(limit);
      made->SetTextColor(kWhite);
    }
    return made;
  };
  const auto image_button = [&](unsigned id, const wchar_t* image, int tip) {
    if (auto* made = container.CreateControl(L"CImageButton", id, {}, L"", 1, 1)) {
      static_cast<LumoUI::MControlFont*>(made)->SetImage(image, 4);
      made->SetTooltip(Text(tip).c_str());
    }
  };

  area(kListBackground);
  text(kListTitle, kTextListTitle);
  macros_ = dynamic_cast<LumoUI::DListBox*>(
      container.CreateControl(L"DListBox", kMacroList, {}, L"", 1, 1));
  if (macros_) {
    macros_->EnableShowEdit(1);
    macros_->SetEditImage(L"img_edit.png", 4);
    macros_->SetImage(L"icon//icon_circle.png", 2);
    macros_->SetTextColor(kWhite);
  }
  button(kNewButton, kTextNew);
  button(kDeleteButton, kTextDelete);
  button(kRenameButton, kTextRename);
  button(kCopyButton, kTextCopy);
  text(kPlayTimesLabel, kTextPlayTimes);
  play_times_ = edit(kPlayTimes, L"1", 2);
  // Delay and loop radios take consecutive ids from their first id; UISize lays out six rows from
  // kDelayRecorded, so the loop radios are placed as kDelayRecorded + 3 to + 5.
  for (int k = 0; k < 3; ++k)
    radio(kDelayRecorded + k, kTextDelayModes[k], L"DELAY_TIME");
  for (int k = 0; k < 3; ++k)
    radio(kLoopTimes + k, kTextLoopModes[k], L"LOOP_TYPE");
  SetCheck(kDelayRecorded, true);
  SetCheck(kLoopTimes, true);
  fixed_delay_ = edit(kFixedDelay, L"10", 4);
  if (fixed_delay_) fixed_delay_->SetEnabled(0);
  text(kFixedDelayUnit, kTextUnit);
  button(kStartRecording, kTextStart);
  button(kStopRecording, kTextStop);
  // Start and Stop share one rectangle in UISize; recording swaps which one is visible.
  if (auto* stop = container.GetControl(kStopRecording)) stop->SetVisible(0);
  text(kRecordTitle, kTextRecordTitle);
  area(kRecordBackground);
  area(kRecordHeader);
  for (int k = 0; k < 3; ++k)
    if (auto* header = text(kNameHeader + k, kTextHeaders[k]))
      header->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  records_ = dynamic_cast<LumoUI::CRecordList*>(
      container.CreateControl(L"CRecordList", kRecordList, {}, L"", 1, 1));
  image_button(kDeleteItem, L"btn_record_del.png", kTextDelete);
  image_button(kMoveUp, L"btn_record_up.png", kTextMoveUp);
  image_button(kMoveDown, L"btn_record_down.png", kTextMoveDown);
  EnableControls(false);
}

// Left-hand controls sit at fixed positions, while Start, Stop, the record area and its three item
// buttons follow the right and bottom edges. With right 1300 and bottom 700, Start and Stop take
// {990, 640, 1110, 678} and the record list spans x 750 to 1240.
void MacroPage::UISize(CRect client) {
  if (!container_) return;
  const int right = client.right;
  const int bottom = client.bottom;
  std::vector<Place> places = {
      {kListBackground, {80, 80, 320, bottom - 1}},
      {kListTitle, {80, 50, 260, 80}},
      {kMacroList, {80, 80, 320, bottom - 1}},
      {kNewButton, {350, 150, 460, 188}},
      {kDeleteButton, {470, 150, 580, 188}},
      {kRenameButton, {590, 150, 700, 188}},
      {kCopyButton, {350, 195, 460, 233}},
      {kPlayTimesLabel, {350, 295, 510, 325}},
      {kPlayTimes, {510, 295, 570, 325}},
      {kFixedDelay, {510, 345, 570, 375}},
      {kFixedDelayUnit, {570, 345, 610, 375}},
      {kStartRecording, {right - 310, bottom - 60, right - 190, bottom - 22}},
      {kStopRecording, {right - 310, bottom - 60, right - 190, bottom - 22}},
      {kRecordTitle, {750, 50, 910, 80}},
      {kRecordBackground, {750, 80, right - 60, bottom - 80}},
      {kRecordHeader, {750, 80, right - 60, 110}},
      {kNameHeader, {750, 80, 910, 110}},
      {kActionHeader, {930, 80, 1030, 110}},
      {kDelayHeader, {1050, 80, 1170, 110}},
      {kRecordList, {750, 110, right - 60, bottom - 80}},
      {kDeleteItem, {right - 133, 85, right - 113, 105}},
      {kMoveUp, {right - 113, 85, right - 93, 105}},
      {kMoveDown, {right - 93, 85, right - 73, 105}},
  };
  // The play modes' texts are longer than the delay modes': their rows reach further right.
  for (int k = 0; k < 6; ++k)
    places.push_back({kDelayRecorded + static_cast<unsigned>(k),
                      {350, 345 + 35 * k, k < 3 ? 550 : 740, 375 + 35 * k}});
  // For k = 4, the second loop radio, the row is {350, 485, 740, 515}: rows step down 35 pixels
  // from 345.
  for (const Place& place : places)
    if (LumoUI::MControl* control = container_->GetControl(place.id)) control->SetRect(place.rect);
}

// The list loads only on the first showing; later showings keep it until a reload message arrives.
void MacroPage::OnShow(bool shown) {
  if (shown && !loaded_) LoadList();
}

// Runs on the worker, so it only posts; the list is rebuilt on the UI thread when OnWindowMessage
// handles kReloadMessage.
void MacroPage::ReloadOnWorker() {
  platform::Get<platform::Windows>().Post(window_.GetSafeHwnd(), kReloadMessage, 0, 0);
}

bool MacroPage::OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam lparam,
                                long& result) {
  // A reload during recording is dropped, so the record list being filled is not cleared under the
  // recorder.
  if (message == kReloadMessage) {
    if (!recording_) LoadList();
    result = 0;
    return true;
  }
  // The copy menu reports its chosen entry in lparam; only Copy again is acted on, repeating the
  // last copy.
  if (message == MainWindowMessage::kMacroMenu) {
    if (lparam == kMenuCopyAgain) CopyMacro(copy_source_);
    result = 0;
    return true;
  }
  if (message == RecordingHook::kMessage) {
    OnRecordedKey(wparam, lparam);
    result = 1;  // swallowed
    return true;
  }
  return false;
}

void MacroPage::OnWindowClosing() {
  // The hook must not outlive the window it posts to, nor leave keys grabbed.
  if (recording_) StopRecording();
}

// --- The macro list ---

int MacroPage::SelectedMacro() const {
  // The item data is the macro id passed to AddItem; every caller treats 0 as no macro selected.
  return macros_ ? static_cast<int>(macros_->GetCurData()) : 0;
}

// Clears both lists and disables editing before reloading the book, so an empty load leaves
// nothing stale on screen.
void MacroPage::LoadList() {
  if (!macros_ || !records_) return;
  loaded_ = true;
  macros_->DeleteAllItems();
  records_->DeleteAllItems();
  EnableControls(false);
  book_.Load();
  for (const MacroRow& row : book_.Rows())
    macros_->AddItem(row.shown.c_str(), row.macro_id);
  if (macros_->GetItemCount() == 0) {
    // New stays usable with an empty list.
    if (auto* add = container_->GetControl(kNewButton)) add->SetEnabled(1);
    return;
  }
  // ShowDetails runs before EnableControls because the fixed delay field's enabled state depends
  // on the delay radio that ShowDetails checks.
  macros_->SetCurSel(0);
  ShowDetails(SelectedMacro());
  EnableControls(true);
}

void MacroPage::ShowSelection() {
  if (!macros_ || !records_) return;
  // With no selected row, the steps are cleared and everything except New is disabled, as for an
  // empty list.
  if (macros_->GetCurSel() < 0) {
    records_->DeleteAllItems();
    EnableControls(false);
    if (auto* add = container_->GetControl(kNewButton)) add->SetEnabled(1);
    return;
  }
  EnableControls(true);
  ShowDetails(SelectedMacro());
}

// Resets every setting to its default first, so a macro the store cannot return shows play times
// 1, recorded delay, loop by times, fixed delay 10 and no steps.
void MacroPage::ShowDetails(int macro_id) {
  if (!records_) return;
  records_->DeleteAllItems();
  if (play_times_) play_times_->SetControlTitle(L"1");
  SetCheck(kDelayRecorded, true);
  if (fixed_delay_) {
    fixed_delay_->SetControlTitle(L"10");
    fixed_delay_->SetEnabled(0);
  }
  SetCheck(kLoopTimes, true);
  MacroInfo info;
  if (!DataStore::Instance().GetMacro(macro_id, info)) return;
  if (play_times_) play_times_->SetControlTitle(std::to_wstring(info.play_times).c_str());
  if (info.delay_type == MacroRules::kDelayNone) SetCheck(kDelayNone, true);
  if (info.delay_type == MacroRules::kDelayFixed) {
    SetCheck(kDelayFixed, true);
    if (fixed_delay_) {
      fixed_delay_->SetEnabled(!recording_);
      fixed_delay_->SetControlTitle(std::to_wstring(info.delay_time).c_str());
    }
  }
  if (info.loop_type == MacroRules::kLoopWhileHeld) SetCheck(kLoopWhileHeld, true);
  if (info.loop_type == MacroRules::kLoopUntilPressedAgain) SetCheck(kLoopUntilPressed, true);
  std::vector<MacroItem> items;
  DataStore::Instance().GetMacroItems(macro_id, items);
  for (const MacroItem& item : items)
    records_->AddString(item.desc, item.type, item.value, item.delay_time);
}

// The fixed delay field is on only when editing is on and the fixed delay radio is checked. Stop
// is not in the list, so it keeps its own state.
void MacroPage::EnableControls(bool enabled) {
  if (!container_) return;
  for (unsigned id : kEditingControls)
    if (LumoUI::MControl* control = container_->GetControl(id)) control->SetEnabled(enabled);
  if (fixed_delay_) fixed_delay_->SetEnabled(enabled && IsChecked(kDelayFixed));
}

// book_.Add returns 0 when nothing was added; otherwise the new row, named as the book stored it,
// is appended, selected and shown.
void MacroPage::AddMacro() {
  const int id = book_.Add();
  if (id == 0 || !macros_) return;
  const int row = book_.RowOf(id);
  const std::wstring shown = row >= 0 ? book_.Rows()[row].shown : L"";
  macros_->SetCurSel(macros_->AddItem(shown.c_str(), id));
  EnableControls(true);
  ShowDetails(id);
}

// If the book refuses the delete, the list and selection are left as they were.
void MacroPage::DeleteMacro() {
  if (!macros_) return;
  const int row = macros_->GetCurSel();
  const int id = SelectedMacro();
  if (row < 0 || !book_.Delete(id)) return;
  // The keys that played it lost their assignment: the keys held back follow.
  SyncAssignedKeys(DataStore::Instance().GetActiveProfile());
  // A deleted macro cannot be copied again.
  if (copy_source_ == id) copy_source_ = 0;
  macros_->DeleteItem(row);
  // Selection moves to the row above: deleting row 3 selects row 2, deleting row 0 selects the new
  // row 0, and an emptied list gets -1, which ShowSelection turns into the empty state.
  macros_->SetCurSel(macros_->GetItemCount() == 0 ? -1 : std::max(0, row - 1));
  if (records_) records_->DeleteAllItems();
  ShowSelection();
}

// Copies are appended without being selected; the source is remembered first so the right-click
// menu can offer Copy again for it.
void MacroPage::CopyMacro(int source_id) {
  if (source_id == 0 || !macros_) return;
  copy_source_ = source_id;
  const int id = book_.Copy(source_id);
  // A source that could not be read is not copied; it is no source for another copy either.
  if (id == 0) {
    copy_source_ = 0;
    return;
  }
  const int row = book_.RowOf(id);
  macros_->AddItem(row >= 0 ? book_.Rows()[row].shown.c_str() : L"", id);
}

// No menu before a first copy. The previous menu is destroyed, and the new one opens at the click
// point converted to screen coordinates, owned by copy_menu_ until the next menu replaces it.
void MacroPage::OpenCopyMenu(platform::Point at) {
  if (copy_source_ == 0) return;
  copy_menu_.reset();
  const platform::Point screen =
      platform::Get<platform::Windows>().ClientToScreen(window_.GetSafeHwnd(), at);
  auto menu = std::make_unique<LumoUI::MenuWnd>(nullptr);
  if (!menu->Create(window_.GetSafeHwnd(), {screen.x, screen.y}, MainWindowMessage::kMacroMenu, L"",
                    kCopyMenuWidth, kCopyMenuBorder, LumoUI::BackModeNinePart)) {
    return;
  }
  menu->AddMenu(Text(kTextCopyAgain), static_cast<unsigned>(kMenuCopyAgain));
  menu->BringToTop();
  copy_menu_ = std::move(menu);
}

// Called when the in-place edit closes. A result of 0 keeps the typed name; any other result puts
// the book's stored name back in the row, and a positive one is also the text number of the
// message then shown.
void MacroPage::RenameFinished(long row) {
  if (!macros_) return;
  const int id = static_cast<int>(macros_->GetItemData(static_cast<int>(row)));
  const std::wstring name = macros_->GetItemText(static_cast<int>(row));
  const int refused = book_.Rename(id, name);
  if (refused == 0) return;
  const int stored = book_.RowOf(id);
  if (stored >= 0)
    macros_->ModifyItemString(static_cast<int>(row), book_.Rows()[stored].shown.c_str());
  macros_->UpdateControl(0, 0);
  if (refused > 0)
    ShowMessageBox(window_.GetSafeHwnd(), Text(kTextMacro), Text(refused),
                   CUIMessageBox::kOneButton);
}

// --- Settings ---

void MacroPage::SetCheck(unsigned id, bool checked) {
  // The enabled state is restored after checking, so a check set from code never enables a control
  // that editing turned off.
  if (!container_) return;
  if (auto* radio = dynamic_cast<LumoUI::CRadioButton*>(container_->GetControl(id))) {
    const int enabled = radio->IsEnabled();
    // A disabled radio ignores SetCheck.
    if (!enabled) radio->SetEnabled(1);
    radio->SetCheck(checked ? 1 : 0);
    if (!enabled) radio->SetEnabled(0);
  }
}

bool MacroPage::IsChecked(unsigned id) const {
  if (!container_) return false;
  auto* radio = dynamic_cast<LumoUI::CRadioButton*>(container_->GetControl(id));
  return radio && radio->GetCheck();
}

int MacroPage::CheckedDelayType() const {
  if (IsChecked(kDelayRecorded)) return MacroRules::kDelayRecorded;
  if (IsChecked(kDelayNone)) return MacroRules::kDelayNone;
  if (IsChecked(kDelayFixed)) return MacroRules::kDelayFixed;
  return MacroRules::kDelayRecorded;
}

// The typed delay counts only when fixed delay is chosen; text DelayFromText cannot use gives the
// default instead.
int MacroPage::FixedDelayValue() const {
  if (CheckedDelayType() != MacroRules::kDelayFixed || !fixed_delay_)
    return MacroRules::kDefaultFixedDelay;
  return MacroRules::DelayFromText(fixed_delay_->GetEditText(), MacroRules::kDefaultFixedDelay);
}

// Choosing a delay mode only switches the field; the choice is stored by the next ApplySettings,
// from the play times field, a loop radio or the end of a recording.
void MacroPage::OnDelayRadio(unsigned id) {
  if (fixed_delay_) fixed_delay_->SetEnabled(id == kDelayFixed);
}

// Collects all settings from the controls for the selected macro. When the parsed play count
// printed back differs from the typed text, the field is rewritten to show that count.
void MacroPage::ApplySettings() {
  const int id = SelectedMacro();
  if (id == 0) return;
  MacroInfo settings;
  settings.macro_id = id;
  const std::wstring typed = play_times_ ? play_times_->GetEditText() : L"1";
  settings.play_times = MacroRules::PlayTimesFromText(typed);
  if (play_times_ && std::to_wstring(settings.play_times) != typed)
    play_times_->SetControlTitle(std::to_wstring(settings.play_times).c_str());
  settings.delay_type = CheckedDelayType();
  settings.delay_time = FixedDelayValue();
  settings.loop_type = IsChecked(kLoopWhileHeld)      ? MacroRules::kLoopWhileHeld
                       : IsChecked(kLoopUntilPressed) ? MacroRules::kLoopUntilPressedAgain
                                                      : MacroRules::kLoopTimes;
  // The keys that play this macro start it afresh with the new settings.
  if (book_.SaveSettings(settings)) SyncAssignedKeys(DataStore::Instance().GetActiveProfile());
}

// --- Items ---

void MacroPage::SaveItems() {
  const int id = SelectedMacro();
  if (id == 0 || !records_) return;
  std::vector<MacroItem> items;
  for (const LumoUI::RecordItem& row : records_->GetRecordItems()) {
    MacroItem item;
    item.desc = row.text;
    item.type = row.action;
    item.value = row.code;
    item.delay_time = row.delay;
    items.push_back(item);
  }
  if (book_.SaveItems(id, items)) SyncAssignedKeys(DataStore::Instance().GetActiveProfile());
}

// Moving the first row up returns before saving; moving the last row down swaps nothing but still
// repaints and saves.
void MacroPage::MoveItem(int by) {
  if (!records_) return;
  const int row = records_->GetCurSel();
  if (row < 0) return;
  const int to = row + by;
  if (to < 0) return;
  if (to < records_->GetItemCount() && records_->SwapItem(row, to)) records_->SetCurSel(to);
  records_->UpdateControl(0, 0);
  SaveItems();
}

// The same index then selects the following step: with 5 rows, deleting row 2 selects the new row
// 2, while deleting row 4 leaves 4 rows and clears the selection.
void MacroPage::DeleteItem() {
  if (!records_) return;
  const int row = records_->GetCurSel();
  if (row < 0 || !records_->DeleteItem(row)) return;
  records_->SetCurSel(row < records_->GetItemCount() ? row : -1);
  SaveItems();
}

// --- Recording ---

void MacroPage::StartRecording() {
  // The hook is installed first, so a failure leaves the page unchanged. The recorder then starts
  // with the current delay settings, Start is swapped for Stop and the tab control is disabled so
  // the page cannot be left mid-recording.
  if (SelectedMacro() == 0 || recording_) return;
  if (!InstallRecordingHook()) return;
  recorder_.Start(CheckedDelayType(), FixedDelayValue());
  recorded_keys_.ClearHeld();
  EnableControls(false);
  if (auto* start = container_->GetControl(kStartRecording)) start->SetVisible(0);
  if (auto* stop = container_->GetControl(kStopRecording)) {
    stop->SetVisible(1);
    stop->SetEnabled(1);
  }
  if (window_.tab_control) window_.tab_control->SetEnabled(0);
  recording_ = true;
}

// When keys are only watched, the hook is paused around the one-time notice and then started
// again. On failure the hook is dropped and the message appends the first access problem the key
// hook reports, if any.
bool MacroPage::InstallRecordingHook() {
  platform::KeyHook& keys = platform::Get<platform::KeyHook>();
  hook_ = std::make_unique<RecordingHook>(keys, window_.GetSafeHwnd());
  bool started = hook_->Start();
  if (started && !keys.HoldsKeysBack() && !told_keys_only_watched_) {
    // Said once, before anything is recorded: the keys pressed to answer are not part of it.
    told_keys_only_watched_ = true;
    hook_->Stop();
    ShowMessageBox(window_.GetSafeHwnd(), Text(kTextMacro), Text(kTextKeysOnlyWatched),
                   CUIMessageBox::kOneButton);
    started = hook_->Start();
  }
  if (started) return true;
  hook_.reset();
  std::wstring reason = Text(kTextCannotRecord);
  const std::vector<std::string> problems = keys.AccessProblems();
  if (!problems.empty()) reason += L"\n" + platform::FromUtf8(problems.front());
  ShowMessageBox(window_.GetSafeHwnd(), Text(kTextMacro), reason, CUIMessageBox::kOneButton);
  return false;
}

// The hook is destroyed and the recorder stopped before the settings and recorded steps are saved;
// only then are editing and the tab control enabled again.
void MacroPage::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  hook_.reset();
  recorded_keys_.ClearHeld();
  recorder_.Stop();
  if (auto* stop = container_->GetControl(kStopRecording)) stop->SetVisible(0);
  if (auto* start = container_->GetControl(kStartRecording)) start->SetVisible(1);
  ApplySettings();
  SaveItems();
  EnableControls(true);
  if (window_.tab_control) window_.tab_control->SetEnabled(1);
}

void MacroPage::OnRecordedKey(platform::WParam wparam, platform::LParam lparam) {
  // Events posted before the recording stopped are dropped with it.
  if (!recording_ || !records_) return;
  const auto key = recorded_keys_.Translate(HookMessage::Unpack(wparam, lparam));
  // Events the translator does not turn into a key add nothing.
  if (!key) return;
  const auto step = recorder_.Add(*key, HookMessage::Unpack(wparam, lparam).time_ms);
  if (!step) return;
  // When the recorder measures the gap since the previous step, that delay is written onto the
  // previous row before the new row is added with delay 0.
  if (step->last_delay) records_->UpdateDelayTime(*step->last_delay);
  records_->AddString(step->name, step->type, step->virtual_key, 0);
}

// --- Notifications ---

long MacroPage::OnMessage(unsigned id, unsigned code, unsigned value, long lparam) {
  using namespace LumoUI;
  // Every page id returns 1 whether or not its code was acted on; ids outside the page return 0.
  const bool clicked = code == NOTIFY_CLICKED;
  switch (id) {
    case kMacroList:
      if (code == NOTIFY_PRESSED) ShowSelection();
      if (code == NOTIFY_EDIT_CLOSED) RenameFinished(lparam);
      if (code == NOTIFY_RIGHT_RELEASED) OpenCopyMenu(platform::PointFromParam(lparam));
      return 1;
    case kNewButton:
      if (clicked) AddMacro();
      return 1;
    case kDeleteButton:
      if (clicked) DeleteMacro();
      return 1;
    case kCopyButton:
      if (clicked) CopyMacro(SelectedMacro());
      return 1;
    case kRenameButton:
      // Rename opens the list's in-place edit and focuses it; the result arrives later as
      // NOTIFY_EDIT_CLOSED on kMacroList.
      if (clicked && macros_ && macros_->GetManager() && macros_->ShowEdit())
        macros_->GetManager()->SetFocusControl(macros_);
      return 1;
    case kPlayTimes:
      if (code == NOTIFY_EDIT_CLOSED) ApplySettings();
      return 1;
    case kDelayRecorded:
    case kDelayNone:
    case kDelayFixed:
      if (clicked || code == NOTIFY_KEY_CHECKED) OnDelayRadio(id);
      return 1;
    case kLoopTimes:
    case kLoopWhileHeld:
    case kLoopUntilPressed:
      if (clicked || code == NOTIFY_KEY_CHECKED) ApplySettings();
      return 1;
    case kStartRecording:
      if (clicked) StartRecording();
      return 1;
    case kStopRecording:
      if (clicked) StopRecording();
      return 1;
    case kMoveUp:
      if (clicked) MoveItem(-1);
      return 1;
    case kMoveDown:
      if (clicked) MoveItem(1);
      return 1;
    case kDeleteItem:
      if (clicked) DeleteItem();
      return 1;
    case kRecordList:
      // A closed in-place edit with a row selected resaves the whole step list.
      if (code == NOTIFY_EDIT_CLOSED && records_ && records_->GetCurSel() >= 0) SaveItems();
      return 1;
    default:
      (void)value;
      return 0;
  }
}

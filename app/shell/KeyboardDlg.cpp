/*
 * Runs the program's main window: it builds the caption bar, tab strip and pages, sends window
 * messages and control notifications through two tables before offering them to the pages, and
 * keeps the tray icon. A worker thread runs queued jobs (device refresh, key map and light writes,
 * page jobs) and reports to the UI thread by posting messages, whose handlers change the window.
 * Device presence goes from RefreshDevicesOnWorker through the presence object's last outcome to
 * ApplyDeviceState, which picks the no-device or working state, shows tabs and starts assigned-key
 * handling. Close takes things down in order: pages, assigned keys, worker, tray, then the window.
 */
#include "app/shell/KeyboardDlg.h"

#include <algorithm>
#include <iterator>

#include "app/device/CommandFamily.h"
#include "app/device/DeviceLink.h"
#include "app/device/Discovery.h"
#include "app/device/KeyboardCommands.h"
#include "app/model/MenuFlags.h"
#include "app/pages/MainWindowPages.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CloseWindowTipDlg.h"
#include "app/shell/JobCodes.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/MainWindowLayout.h"
#include "app/shell/MainWindowTexts.h"
#include "app/shell/SimulatorControl.h"
#include "app/shell/Startup.h"
#include "app/shell/StoredExitMode.h"
#include "app/shell/TrayMenu.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/StartAssignedKeys.h"
#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Tray.h"
#include "platform/VirtualInput.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MPicture.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/BatteryCtrl.h"
#include "ui/widgets/keyboard/CDeviceCtrl.h"

namespace {

using LumoUI::CRect;
namespace Id = MainWindowId;
namespace Msg = MainWindowMessage;
namespace Txt = MainWindowText;
namespace Layout = MainWindowLayout;

constexpr LumoUI::Color kCaptionColour = 0xFFFFFFFF;
constexpr int kCaptionTextSize = 16;
constexpr int kBatteryTextSize = 11;
// The period passed to SetMTimer in OnInitDialog.
constexpr int kAnimationTimerMs = 10;
constexpr int kHtCaption = 2;  // WM_NCLBUTTONDOWN's hit-test code for the caption

// The caption bar's connection pictures. A skin without a receiver picture shows the cable's.
constexpr const wchar_t* kCablePicture = L"icon\\mode_usb.png";
// The cable fallback is chosen in ShowConnectionPicture by testing SetImage's result on this
// picture.
constexpr const wchar_t* kReceiverPicture = L"icon\\mode_receiver.png";

// How many states each caption button's picture holds (normal, hover, pressed, disabled).
constexpr int kButtonStates = 4;
// The tab strip's items show their icon over their name.
constexpr int kTabItemStyle = 3;

// The tab strip's items, in strip order.
struct TabInfo {
  unsigned item_id;
  int text;  // the tab's name; the page's title, except on the home page, which has none
  const wchar_t* tab_icon;
  const wchar_t* page_icon;  // null: none
};
// CreateTabStrip inserts items in this order, so an item's strip index is its place here; it also
// uses each item id as an index into the page controls, so every id here must stay below
// kPageCount.
constexpr TabInfo kTabs[] = {
    {PageId::kHome, Txt::kHomeTab, L"icon\\tab_home.png", nullptr},
    {PageId::kKeyAssignment, Txt::kKeyAssignmentTitle, L"icon\\tab_customkey.png",
     L"icon\\icon_keyboard.png"},
    {PageId::kMacros, Txt::kMacrosTitle, L"icon\\tab_macro.png", L"icon\\icon_macro.png"},
    {PageId::kLighting, Txt::kLightingTitle, L"icon\\tab_light.png", L"icon\\icon_lightmode.png"},
    {PageId::kSettings, Txt::kSettingsTitle, L"icon\\tab_config.png", L"icon\\icon_config.png"},
};

// The tabs the menu flags show or hide; home and settings are always there.
constexpr struct {
  unsigned item_id;
  // A bit of KeyboardDef::menu_flags; the tab is visible only while that bit is set.
  int menu_flag;
} kFeatureTabs[] = {{PageId::kKeyAssignment, kMenuKeyAssignment},
                    {PageId::kMacros, kMenuMacro},
                    {PageId::kLighting, kMenuLighting}};

// A tab's index in the strip: its place in kTabs.
constexpr int TabIndex(unsigned item_id) {
  // A linear search over the five entries of kTabs.
  for (int i = 0; i < static_cast<int>(std::size(kTabs)); ++i)
    if (kTabs[i].item_id == item_id) return i;
  // An id with no entry in kTabs gives -1.
  return -1;
}

// Returns a pointer into the static kTabs array, valid for the program's life; null when the id
// has no tab.
const TabInfo* FindTab(unsigned item_id) {
  for (const TabInfo& tab : kTabs)
    if (tab.item_id == item_id) return &tab;
  return nullptr;
}

// Connection modes 1 and 2 reach the keyboard through a wireless receiver.
bool IsReceiverMode(int connection_mode) {
  return connection_mode == 1 || connection_mode == 2;
}

// Gives null back for a control that was not created, so the caption pointers stay null and each
// later use checks them; the cast relies on CreateCaptionBar creating these ids as MText.
LumoUI::MText* AsCaptionText(LumoUI::MControl* control, unsigned align) {
  auto* text = static_cast<LumoUI::MText*>(control);
  if (!text) return nullptr;
  text->SetFontWidth(kCaptionTextSize);
  text->SetTextColor(kCaptionColour);
  text->SetAlignment(align, LumoUI::VAlignCenter);
  return text;
}

}  // namespace

// Window messages the main window handles itself; every other one goes to the dialog.
const KeyboardDlg::MessageRow KeyboardDlg::kMessageTable[] = {
    {platform::WM_DEVICECHANGE, &KeyboardDlg::OnDeviceChange},
    {Msg::kTray, &KeyboardDlg::OnTrayMessage},
    {Msg::kTrayMenuChoice, &KeyboardDlg::OnTrayMenuChoice},
    {Msg::kExit, &KeyboardDlg::OnExitMessage},
    {platform::WM_COMMAND, &KeyboardDlg::OnCommand},
    {platform::WM_CLOSE, &KeyboardDlg::OnCloseMessage},
    {Msg::kDevicesRefreshed, &KeyboardDlg::OnDevicesRefreshed},
    {Msg::kWorkerBusy, &KeyboardDlg::OnWorkerBusy},
    {Msg::kKeyMapNotWritten, &KeyboardDlg::OnKeyMapNotWritten},
    {Msg::kLanguageChanged, &KeyboardDlg::OnLanguageChanged},
    {Msg::kPageMessage, &KeyboardDlg::OnPageMessage},
};

// Notifications of the window's own controls; the pages take those of theirs.
const KeyboardDlg::NotificationRow KeyboardDlg::kNotificationTable[] = {
    {Id::kCloseButton, &KeyboardDlg::OnCloseButton},
    {Id::kMinimizeButton, &KeyboardDlg::OnMinimizeButton},
    {Id::kWebsiteButton, &KeyboardDlg::OnWebsiteButton},
    {Id::kTabControl, &KeyboardDlg::OnTabControl},
    {Id::kDeviceSelector, &KeyboardDlg::OnDeviceSelector},
};

KeyboardDlg::KeyboardDlg() {
  // Pages are registered here because AddPage refuses any page once the window has a handle.
  AddMainWindowPages(*this);
}

KeyboardDlg::~KeyboardDlg() {
  // The worker calls into this window: it must end before any member does.
  if (worker_.IsRunning()) worker_.Stop();
  // Join runs even when Close already stopped the worker, so the thread has ended before any
  // member is destroyed.
  worker_.Join();
  // Assigned keys are stopped only when a start was tried at all; Close applies the same test.
  if (assigned_keys_tried_) AssignedKeys::Instance().Stop();
}

// Linear search over the registered pages; null for an item id that no page has.
MainWindowPage* KeyboardDlg::Page(unsigned item_id) const {
  for (const auto& page : pages_)
    if (page->ItemId() == item_id) return page.get();
  return nullptr;
}

void KeyboardDlg::AddPage(std::unique_ptr<MainWindowPage> page) {
  // Null pages are dropped, and so is any page added after creation, since InitUI runs once and
  // would never reach it.
  if (page && !GetSafeHwnd()) pages_.push_back(std::move(page));
}

bool KeyboardDlg::CreateMainWindow() {
  LoadBKImage(L"main_bkg.png");
  // The title is the device name, which OnInitDialog also uses as the window property a second
  // start looks for.
  if (!Create(0, LumoUI::Manager::GetDeviceName().c_str(), LumoUI::kAppWindowStyle, 0,
              {0, 0, kWidth, kHeight})) {
    return false;
  }
  CenterWindow();
  return true;
}

int KeyboardDlg::RunMainWindow() {
  ShowModal(platform::SW_SHOW);
  // ShowModal returns once the window is gone; a fatal code set by CarryOutAssignments wins,
  // otherwise 0 for an exit the user asked for and 1 for any other end.
  if (fatal_exit_code_ != 0) return fatal_exit_code_;
  return exit_requested_ ? 0 : 1;
}

int KeyboardDlg::OnInitDialog() {
  MDialog::OnInitDialog();
  auto& windows = platform::Get<platform::Windows>();
  // A second start finds this window by the property and brings it forward.
  windows.SetProperty(GetSafeHwnd(), LumoUI::Manager::GetDeviceName(), 1);
  AddTrayIcon();
  // The configuration is loaded before the worker starts, so the first refresh job finds the mode
  // records and device type already set.
  LoadConfiguration();

  SetMTimer(kAnimationTimerMs);
  StartWorker();
  // The software check is queued ahead of the first refresh, so the worker takes it first.
  worker_.Queue(kJobSoftwareCheck);
  worker_.Queue(kJobFirstRefresh);
  return 1;
}

void KeyboardDlg::StartWorker() {
  worker_.Start();
}

// --- Controls and layout ---

void KeyboardDlg::InitUI(CRect client) {
  // Only the background gets its full rectangle now; every other control is created with an empty
  // rectangle and placed by UISize at the end.
  CreateControl(L"MPicture", Id::kBackground, client);
  if (auto* background = static_cast<LumoUI::MPicture*>(GetControl(Id::kBackground)))
    background->SetImage(L"main_bkg.png", 1);
  // Both ends of the frame area id range are included.
  for (unsigned id = Id::kFrameAreas.first; id <= Id::kFrameAreas.last; ++id)
    CreateArea(L"CArea", id, {});
  CreateCaptionBar();
  CreateTabStrip();
  // Each page gets the page control that CreateTabStrip made at its item id; a page whose control
  // is not an MPanel gets no InitUI.
  for (const auto& page : pages_)
    if (auto* container = dynamic_cast<LumoUI::MPanel*>(pages[page->ItemId()]))
      page->InitUI(*container);
  UISize(client);
}

void KeyboardDlg::CreateCaptionBar() {
  if (auto* caption =
          static_cast<LumoUI::MPicture*>(CreateControl(L"MPicture", Id::kCaptionPicture, {})))
    caption->SetImage(L"pic_caption.png", 1);
  if (auto* logo = static_cast<LumoUI::MPicture*>(CreateControl(L"MPicture", Id::kLogo, {})))
    logo->SetImage(L"logo\\logo.png", 1);
  // The page icon starts as the logo; SwitchPage replaces it with each tab's own icon.
  page_icon = static_cast<LumoUI::MPicture*>(CreateControl(L"MPicture", Id::kPageIcon, {}));
  if (page_icon) page_icon->SetImage(L"logo\\logo.png", 1);
  model_caption = AsCaptionText(
      CreateControl(L"MText", Id::kModelCaption, {}, kDefaultModelCaption), LumoUI::AlignCenter);
  page_caption =
      AsCaptionText(CreateControl(L"MText", Id::kPageCaption, {}, L""), LumoUI::AlignLeft);
  // The battery is set up through dynamic_cast because CreateControl returns a plain MControl, or
  // null when creation failed.
  battery = CreateControl(L"BatteryCtrl", Id::kBattery, {}, L"", 0);
  if (auto* indicator = dynamic_cast<LumoUI::BatteryCtrl*>(battery)) {
    indicator->SetImage(L"icon\\icon_battery_bkg.png", 1);
    indicator->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png");
    indicator->SetTextColor(kCaptionColour);
    // "100%" fits inside the frame picture.
    indicator->SetFontWidth(kBatteryTextSize);
  }
  connection_picture = CreateControl(L"MPicture", Id::kConnectionPicture, {}, L"", 0);
  if (auto* mode = static_cast<LumoUI::MPicture*>(connection_picture))
    mode->SetImage(kCablePicture, 1);

  // Each button gets a picture with kButtonStates states and a tooltip in the current language.
  const struct {
    unsigned id;
    const wchar_t* image;
    int tooltip;
  } buttons[] = {{Id::kCloseButton, L"main_sysbtn_close.png", Txt::kCloseHidesTip},
                 {Id::kMinimizeButton, L"main_sysbtn_min.png", Txt::kMinimizeTip},
                 {Id::kWebsiteButton, L"main_sysbtn_website.png", Txt::kWebsiteTip}};
  for (const auto& b : buttons) {
    auto* button = static_cast<LumoUI::MButton*>(CreateControl(L"CImageButton", b.id, {}));
    if (!button) continue;
    button->SetImage(b.image, kButtonStates);
    button->SetTooltip(Text(b.tooltip).c_str());
  }
  // The close button is kept because its tooltip depends on the exit mode;
  // UpdateCloseButtonTooltip at once replaces the hide tip set in the loop.
  close_button = static_cast<LumoUI::MButton*>(GetControl(Id::kCloseButton));
  UpdateCloseButtonTooltip();
}

void KeyboardDlg::CreateTabStrip() {
  // The page controls come first because InsertItem links each tab to pages[item_id].
  for (int i = 0; i < kPageCount; ++i)
    pages[i] = CreateControl(L"MTabLayout", Id::kFirstPage + i, {}, L"", 0);
  tab_strip_area = CreateArea(L"CArea", Id::kTabStripArea, {}, L"", 0);
  tab_control =
      static_cast<LumoUI::MTabCtrl*>(CreateControl(L"MTabCtrl", Id::kTabControl, {}, L"", 0));
  // Without a tab control the page controls and strip area still exist, but no tabs do.
  if (!tab_control) return;
  tab_control->SetTabCtrlWidth(Layout::kTabSize);
  tab_control->SetTabCtrlHeight(Layout::kTabSize);
  tab_control->SetItemWidth(Layout::kTabSize, 0, 0);
  tab_control->SetItemHeight(Layout::kTabSize, 0, 0);
  for (const TabInfo& tab : kTabs)
    tab_control->InsertItem(tab.item_id, Text(tab.text).c_str(), tab.tab_icon, pages[tab.item_id],
                            kTabItemStyle, Layout::kTabSize);
}

void KeyboardDlg::UISize(CRect client) {
  // Frame places come from MainWindowLayout for this client size; then the settings tab is moved
  // and each page lays out its own controls.
  for (const Layout::ControlPlace& place : Layout::Frame(client))
    if (LumoUI::MControl* control = GetControl(place.id)) control->SetRect(place.rect);
  PlaceSettingsTab();
  for (const auto& page : pages_)
    page->UISize(client);
}

void KeyboardDlg::PlaceSettingsTab() {
  if (!tab_control) return;
  // The strip lays its tabs out afresh whenever one is shown or hidden, so this follows every
  // such change.
  const Layout::TabSpan span = Layout::SettingsTab(client_);
  // Every item is scanned by id instead of using TabIndex, so the settings tab is found at
  // whatever index the control reports.
  for (int i = 0; i < tab_control->GetItemCount(); ++i) {
    if (tab_control->GetItemID(i) != PageId::kSettings) continue;
    if (LumoUI::TabItemInfo* item = tab_control->GetItemInfo(i)) {
      // Only the vertical span is set; left and right keep what the strip's own layout gave.
      item->rect.top = span.top;
      item->rect.bottom = span.bottom;
    }
  }
  // The whole control is redrawn because item rectangles changed behind its back.
  tab_control->InvalidateRect(nullptr, 1);
}

void KeyboardDlg::UpdateCloseButtonTooltip() {
  if (!close_button) return;
  // Every mode other than exit, not chosen included, shows the hide-to-tray tip.
  const int tip = ReadExitMode() == kExitModeExit ? Txt::kCloseExitsTip : Txt::kCloseHidesTip;
  close_button->SetTooltip(Text(tip).c_str());
}

void KeyboardDlg::ReReadTexts() {
  if (current_page != PageId::kHome)
    if (const TabInfo* tab = FindTab(current_page))
      if (page_caption) page_caption->SetControlTitle(Text(tab->text).c_str());
  // The close tip is not set here but through UpdateCloseButtonTooltip, since its text depends on
  // the stored exit mode.
  for (const unsigned id : {Id::kMinimizeButton, Id::kWebsiteButton}) {
    if (auto* button = static_cast<LumoUI::MButton*>(GetControl(id)))
      button->SetTooltip(
          Text(id == Id::kMinimizeButton ? Txt::kMinimizeTip : Txt::kWebsiteTip).c_str());
  }
  UpdateCloseButtonTooltip();
  if (tab_control) {
    // Items are matched to kTabs by id, not index, so hidden tabs do not shift the names.
    for (int i = 0; i < tab_control->GetItemCount(); ++i)
      if (const TabInfo* tab = FindTab(tab_control->GetItemID(i)))
        tab_control->SetItemText(i, Text(tab->text).c_str());
  }
  if (no_device_text) {
    // The text follows the last refresh outcome, so a language change keeps the no-keyboard or
    // connected message the state called for.
    const bool working =
        presence_.LastOutcome().window_state == DevicePresence::WindowState::Working;
    no_device_text->SetControlTitle(
        Text(working ? Txt::kConnectedKeyboards : Txt::kNoKeyboard).c_str());
  }
  for (const auto& page : pages_)
    page->ReReadTexts();
  InvalidateRect(nullptr);
}

// Resets only the current device type's store; nullopt when no configured model has that type, and
// then nothing is reset or reloaded.
std::optional<DataStore::ResetResult> KeyboardDlg::ResetModelStore() {
  const int type = device_type_;
  const auto model = std::find_if(models_.begin(), models_.end(),
                                  [&](const KeyboardModel& m) { return m.device_type == type; });
  if (model == models_.end()) return std::nullopt;
  const auto result = DataStore::Instance().ResetStoreFile(DataFolder(), model->name);
  // Loading the device file again reopens the reset store and reapplies the layout, flags and
  // device info.
  LoadDeviceFile(type);
  return result;
}

// --- Start-up work ---

void KeyboardDlg::AddTrayIcon() {
  std::wstring tip = LumoUI::Manager::GetDeviceName();
  // The device name is cut to kTrayTipMax characters before it goes to the tray.
  if (tip.size() > kTrayTipMax) tip.resize(kTrayTipMax);
  // The window id is captured by value, so the callback never touches this object from the tray's
  // thread.
  const platform::WindowId window = GetSafeHwnd();
  // Tray events may arrive on any thread: they are passed on as the tray message.
  tray_added_ = platform::Get<platform::Tray>().Add(
      platform::Get<platform::Folders>().ProgramFolder() / "skins" / "theme1" / "Keyvane.ico", tip,
      [window](platform::TrayEvent event) {
        // Any event other than a right click or double click reaches OnTrayMessage as a left
        // button press.
        platform::LParam mouse = platform::WM_LBUTTONDOWN;
        if (event == platform::TrayEvent::RightClick) mouse = platform::WM_RBUTTONUP;
        if (event == platform::TrayEvent::DoubleClick) mouse = platform::WM_LBUTTONDBLCLK;
        platform::Get<platform::Windows>().Post(window, Msg::kTray, 0, mouse);
      });
}

void KeyboardDlg::LoadConfiguration() {
  Configuration configuration;
  // A missing or damaged config.xml leaves the window without models: it shows no keyboard.
  ::LoadConfiguration(ConfigurationFile(), configuration);
  // Mode records go to presence_ first because Refresh and JobForDeviceChange match against them.
  presence_.SetModeRecords(configuration.ModeRecords());
  RegisterSupportedModes(configuration, DeviceLink::Instance());
  software = configuration.software;
  // Models must be set before LoadDeviceFile, which looks the device type up among them.
  models_ = configuration.models;
  LoadDeviceFile(served_device_type_);
  // Pages are told after the device file has loaded, so they see its layout and flags.
  for (const auto& page : pages_)
    page->OnConfigurationLoaded();
  // Plug notifications are matched against the mode records in OnDeviceChange.
  device_notifications_.Register(GetSafeHwnd());
}

void KeyboardDlg::LoadDeviceFile(int device_type) {
  // device_type_ changes even when no model matches; then the previous store, layout, flags and
  // info stay as they were.
  device_type_ = device_type;
  const auto model = std::find_if(models_.begin(), models_.end(), [&](const KeyboardModel& m) {
    return m.device_type == device_type;
  });
  if (model == models_.end()) return;
  auto& store = DataStore::Instance();
  store.OpenStore(DataFolder(), model->name);
  store.SetDeviceId(device_type);
  device_file_.Load(DeviceFilePath(model->device_info), keyboard_views);
  // The layout is handed over here on the UI thread; the key map job keeps its own copy, so a
  // write on the worker does not read device_file_.
  key_map_job_.SetLayout(device_file_.Layout());
  light_jobs_.SetLayout(device_file_.Layout());
  menu_flags = device_file_.MenuFlags();
  light = device_file_.Info().light;
  sleep_time = device_file_.Info().sleep_time;
  firmware = device_file_.Info().firmware;
  // The feature tabs now follow the file's menu flags.
  ApplyMenuFlags();
}

void KeyboardDlg::ApplyMenuFlags() {
  if (!tab_control) return;
  for (const auto& tab : kFeatureTabs)
    tab_control->SetItemVisible(TabIndex(tab.item_id), (menu_flags & tab.menu_flag) != 0);
  // Showing or hiding items lays the strip out again, which undoes the settings tab's place.
  PlaceSettingsTab();
}

void KeyboardDlg::ShowTabsForDevice() {
  const CommandFamily family = FamilyOf(device_type_);
  // For family None, flags, tabs and page stay as they are.
  if (family == CommandFamily::None || !tab_control) return;
  // Family B devices get the full keyboard flags, written back into the device file object over
  // what the file said.
  if (family == CommandFamily::B) {
    menu_flags = kMenuFullKeyboard;
    device_file_.SetMenuFlags(menu_flags);
  }
  // Every feature tab is shown whatever menu_flags holds, unlike ApplyMenuFlags.
  for (const auto& tab : kFeatureTabs)
    tab_control->SetItemVisible(TabIndex(tab.item_id), 1);
  SelectPage(PageId::kKeyAssignment);
}

// --- Jobs, on the worker ---

void KeyboardDlg::RunJobWithoutKeyboard(int code) {
  // Device refresh jobs and page jobs are the ones that can run with no keyboard ready; any other
  // code goes to the pages.
  if (code == kJobFirstRefresh || code == kJobDeviceArrived || code == kJobDeviceRemoved)
    RefreshDevicesOnWorker();
  else
    RunPageJob(code);
}

bool KeyboardDlg::KeyboardReady() const {
  // Both flags come from RefreshDevicesOnWorker: a found interface and a connected keyboard are
  // both required.
  return any_interface_ && keyboard_connected_;
}

void KeyboardDlg::SetBusy(bool busy) {
  // Posted so EnableWindow runs on the UI thread; wParam is 1 for busy and 0 for idle.
  platform::Get<platform::Windows>().Post(GetSafeHwnd(), Msg::kWorkerBusy, busy ? 1 : 0, 0);
}

// Every page gets the frame call on the worker, not only the page shown.
void KeyboardDlg::RunLiveFrame() {
  for (const auto& page : pages_)
    page->RunLiveFrameOnWorker();
}

void KeyboardDlg::PostPageMessage(unsigned item_id, long code) {
  // Callable from the worker: the item id and code reach the page on the UI thread through
  // OnPageMessage.
  platform::Get<platform::Windows>().Post(GetSafeHwnd(), Msg::kPageMessage, item_id, code);
}

long KeyboardDlg::OnPageMessage(platform::WParam item_id, platform::LParam code) {
  for (const auto& page : pages_)
    if (page->ItemId() == item_id) page->OnPageMessage(static_cast<long>(code));
  return 0;
}

void KeyboardDlg::RunKeyboardJob(int code) {
  // Key map and light writes are handled here, reload goes to every page, and any other code goes
  // to the first page that takes it.
  if (code == kJobWriteKeyMap) {
    WriteKeyMapOnWorker();
    return;
  }
  if (code == kJobWriteLight || code == kJobWriteKeyColours) {
    code == kJobWriteLight ? light_jobs_.RunWriteLight() : light_jobs_.RunWriteKeyColours();
    return;
  }
  if (code != kJobReloadPages) {
    RunPageJob(code);
    return;
  }
  // Reload goes to all pages, not only the first that would claim it.
  for (const auto& page : pages_)
    page->ReloadOnWorker();
}

void KeyboardDlg::WriteKeyMapOnWorker() {
  const KeyMemoryResult result =
      key_map_job_.Run(KeyboardCommands::Instance(), DataStore::Instance());
  // Any outcome but refused or partly written ends here silently, the missing layout case
  // included.
  if (!KeyMapJob::NeedsTelling(result)) return;
  {
    // The text waits under the mutex for OnKeyMapNotWritten, since the posted message carries no
    // string.
    std::lock_guard lock(key_map_problem_mutex_);
    // A second problem stored before the UI thread reads the first replaces it.
    key_map_problem_ = platform::FromUtf8(DescribeKeyMemoryResult(result));
  }
  platform::Get<platform::Windows>().Post(GetSafeHwnd(), Msg::kKeyMapNotWritten, 0, 0);
}

void KeyboardDlg::RunPageJob(int code) {
  // Pages are asked in order; the first that returns true ends the search, and a code that no page
  // takes is dropped.
  for (const auto& page : pages_)
    if (page->RunJob(code)) return;
}

void KeyboardDlg::RefreshDevicesOnWorker() {
  // The flag drops to false first, so KeyboardReady is false for the length of the refresh.
  keyboard_connected_ = false;
  const DevicePresence::Outcome outcome = presence_.Refresh(DeviceLink::Instance(), device_type_);
  connection_mode_ = outcome.connection_mode;
  if (outcome.any_interface)
    KeyboardCommands::Instance().SetKeyboard(device_type_, outcome.connection_mode);
  keyboard_connected_ = outcome.keyboard_connected;
  any_interface_ = outcome.any_interface;
  // The window changes state on the UI thread.
  platform::Get<platform::Windows>().Post(GetSafeHwnd(), Msg::kDevicesRefreshed, 0, 0);
}

// --- Device state ---

void KeyboardDlg::ApplyDeviceState() {
  // The outcome of the latest refresh: when several came in a row, each message applies the
  // newest, so the window never goes back to an older state.
  const DevicePresence::Outcome outcome = presence_.LastOutcome();
  // Popups of the previous state close before the window changes under them.
  ClosePopups();
  // The selector's marks are renewed before the state is chosen, so they are current in every
  // branch.
  MarkConnectedModels(outcome.connected_types);
  if (outcome.window_state == DevicePresence::WindowState::NoDevice) {
    ShowNoDeviceState();
    return;
  }
  if (no_device_text) no_device_text->SetControlTitle(Text(Txt::kConnectedKeyboards).c_str());
  // For a wireless device without a record the tabs are shown and then hidden again by
  // ShowNoDeviceState, which also selects home; flags set for family B remain.
  ShowTabsForDevice();
  if (outcome.window_state == DevicePresence::WindowState::WirelessWithoutRecord) {
    ShowNoDeviceState();
    return;
  }
  ShowWorkingState(outcome.connection_mode);
}

void KeyboardDlg::MarkConnectedModels(const std::vector<int>& device_types) {
  auto* selector = dynamic_cast<LumoUI::CDeviceCtrl*>(device_selector);
  if (!selector) return;
  // Every state is reset first, so a model no longer connected loses its mark.
  selector->ResetAllState();
  for (const int type : device_types)
    selector->SetDeviceState(type, LumoUI::CDeviceCtrl::kConnected);
}

void KeyboardDlg::ShowWorkingState(int connection_mode) {
  for (LumoUI::MControl* control :
       {static_cast<LumoUI::MControl*>(tab_control), tab_strip_area, battery, connection_picture})
    if (control) control->SetVisible(1);
  ShowConnectionPicture(connection_mode);
  // The key assignment page was selected with the tabs (ShowTabsForDevice).
  PlaceSettingsTab();
  InvalidateRect(nullptr);
  // Each change into the working state queues a firmware check, then a page reload, behind any
  // jobs already waiting.
  worker_.Queue(kJobFirmwareCheck);
  worker_.Queue(kJobReloadPages);
  // The keyboard's ids for this connection mode are passed on to assigned keys.
  CarryOutAssignments(connection_mode);
}

void KeyboardDlg::CarryOutAssignments(int connection_mode) {
  // Stays at its default when no model entry matches the device type and mode; with several
  // matches the last one is kept.
  platform::FilterKeyboard keyboard;
  for (const KeyboardModel& model : models_)
    for (const auto& mode : model.modes)
      if (model.device_type == device_type_ && mode.value == connection_mode)
        keyboard = {static_cast<uint16_t>(mode.vid), static_cast<uint16_t>(mode.pid)};
  const int profile = DataStore::Instance().GetActiveProfile();
  AssignedKeys& keys = AssignedKeys::Instance();
  // Access is asked for once; later the keyboard's nodes are only taken anew (plugged again).
  if (assigned_keys_tried_) {
    // After the first try, keys are restarted with the new keyboard and profile only if that start
    // succeeded; a failed first try is never repeated.
    if (keys.Started()) keys.Start(keyboard, profile);
    return;
  }
  assigned_keys_tried_ = true;
  // The first try may offer access through this window; a Fatal outcome ends the program, and
  // RunMainWindow returns kVirtualDeviceExitCode.
  if (StartAssignedKeys(keys, platform::Get<platform::VirtualInput>(), models_, keyboard, profile,
                        WindowAccessOffer(GetSafeHwnd())) == AssignedKeysStart::Fatal) {
    fatal_exit_code_ = kVirtualDeviceExitCode;
    ExitApplication();
  }
}

void KeyboardDlg::ShowConnectionPicture(int connection_mode) {
  auto* picture = static_cast<LumoUI::MPicture*>(connection_picture);
  if (!picture) return;
  // SetImage's result decides: a receiver mode whose picture fails to load falls through to the
  // cable picture.
  if (IsReceiverMode(connection_mode) && picture->SetImage(kReceiverPicture, 1)) return;
  picture->SetImage(kCablePicture, 1);
}

void KeyboardDlg::ShowNoDeviceState() {
  if (no_device_text) no_device_text->SetControlTitle(Text(Txt::kNoKeyboard).c_str());
  SelectPage(PageId::kHome);
  // The battery and the connection picture go as well: with no keyboard they would claim one.
  for (LumoUI::MControl* control :
       {static_cast<LumoUI::MControl*>(tab_control), tab_strip_area, battery, connection_picture})
    if (control) control->SetVisible(0);
  // Cleared here as well because SelectPage does nothing without a tab control, and then
  // SwitchPage never runs.
  if (page_caption) page_caption->SetControlTitle(L"");
  if (page_icon) page_icon->SetVisible(0);
  InvalidateRect(nullptr);
}

void KeyboardDlg::SelectPage(unsigned item_id) {
  if (!tab_control) return;
  // The index is the place in kTabs, which matches the strip because CreateTabStrip inserts items
  // in that order.
  const int index = TabIndex(item_id);
  // Selecting another tab switches the page through the tab control's notification; a tab
  // selected already is switched to here.
  if (tab_control->GetSelectItem() == index)
    SwitchPage(index);
  else
    tab_control->SetSelectItem(index);
}

void KeyboardDlg::SwitchPage(int index) {
  // Indexes out of range, -1 among them, change nothing.
  if (!tab_control || index < 0 || index >= tab_control->GetItemCount()) return;
  const unsigned item_id = tab_control->GetItemID(index);
  current_page = item_id;
  const TabInfo* tab = FindTab(item_id);
  if (!tab) return;  // other ids only record the page
  // Every page is told whether it is the one shown, so the page left behind can react.
  for (const auto& page : pages_)
    page->OnShow(page->ItemId() == item_id);
  // Home hides the strip; other pages do not show it again here, as ShowWorkingState and
  // OnDeviceSelector do that.
  if (item_id == PageId::kHome) {
    tab_control->SetVisible(0);
    if (tab_strip_area) tab_strip_area->SetVisible(0);
    if (page_caption) page_caption->SetControlTitle(L"");
    if (page_icon) page_icon->SetVisible(0);
  } else {
    if (page_caption) page_caption->SetControlTitle(Text(tab->text).c_str());
    if (page_icon) {
      page_icon->SetImage(tab->page_icon, 1);
      page_icon->SetVisible(1);
    }
  }
  InvalidateRect(nullptr);
}

// --- Popups, tray and closing ---

void KeyboardDlg::ClosePopups() {
  auto& windows = platform::Get<platform::Windows>();
  constexpr int kHide = -1;
  constexpr int kClose = 0;
  constexpr int kCancel = 2;  // a message box closes as if cancelled
  const struct {
    const wchar_t* title;
    int close_code;  // the WM_CLOSE wParam, or kHide: hide instead
  } popups[] = {{L"CloseWindowTipDlg", kClose},
                {L"CustomKeyDlg", kClose},
                {L"WaitDlg", kClose},
                {L"Menu Window", kClose},
                {L"MessageBox", kCancel},
                {L"KeyboardTip Window", kHide},
                {L"ComboWnd", kHide}};
  // Only top-level windows of the UI library's own class match, by exact title; the main window
  // itself is skipped.
  for (const platform::WindowId window : windows.TopLevelWindows()) {
    if (window == GetSafeHwnd() || windows.GetClassName(window) != L"LumoClient") continue;
    const std::wstring title = windows.GetTitle(window);
    for (const auto& popup : popups) {
      if (title != popup.title) continue;
      // A posted WM_CLOSE lets each popup close after this loop returns; hidden ones stay alive.
      if (popup.close_code == kHide)
        windows.Show(window, platform::SW_HIDE);
      else
        windows.Post(window, platform::WM_CLOSE, popup.close_code, 0);
    }
  }
}

void KeyboardDlg::RestoreFromTray() {
  ShowWindow(platform::SW_SHOWNORMAL);
  BringToTop();
}

void KeyboardDlg::ExitApplication() {
  // This makes RunMainWindow return 0 instead of 1.
  exit_requested_ = true;
  Close();
}

void KeyboardDlg::Close() {
  // Any call after the first returns at once.
  if (closed_) return;
  closed_ = true;
  // Pages are told first, while the worker may still be running.
  for (const auto& page : pages_)
    page->OnWindowClosing();
  // No key stays pressed and the keyboard is let go, whichever way the program ends.
  if (assigned_keys_tried_) AssignedKeys::Instance().Stop();
  // The worker gets kStopWait to end; whether it did is recorded, and the destructor still joins
  // it.
  if (worker_.IsRunning()) worker_stopped_in_time_ = worker_.Stop(CThreadBasic::kStopWait);
  if (tray_added_) platform::Get<platform::Tray>().Remove();
  tray_added_ = false;
  presence_.Clear();
  models_.clear();
  DestroyWindow();
}

// --- Message dispatch ---

long KeyboardDlg::OnWindowMessage(unsigned message, platform::WParam wparam,
                                  platform::LParam lparam) {
  // The window's own table comes first, then the simulator request, then each page in order; the
  // first page that reports handling the message gives the result.
  for (const MessageRow& row : kMessageTable)
    if (row.message == message) return (this->*row.handler)(wparam, lparam);
  if (message == Msg::kSimulatorRequest) return HandleSimulatorRequest(wparam, lparam);
  long result = 0;
  for (const auto& page : pages_)
    if (page->OnWindowMessage(message, wparam, lparam, result)) return result;
  return MDialog::OnWindowMessage(message, wparam, lparam);
}

long KeyboardDlg::OnMessage(unsigned id, unsigned code, unsigned value, long lparam) {
  // Ids in the window's table go to its handlers; any other id goes to the first page that claims
  // the control.
  for (const NotificationRow& row : kNotificationTable)
    if (row.id == id) return (this->*row.handler)(code, value);
  for (const auto& page : pages_)
    if (page->HandlesControl(id)) return page->OnMessage(id, code, value, lparam);
  // Nobody handles it: a click is taken, anything else is not.
  return code == LumoUI::NOTIFY_CLICKED ? 1 : 0;
}

long KeyboardDlg::OnLButtonDown(unsigned, LumoUI::CPoint point) {
  // A press on any free part of the window drags it, as a caption would.
  ReleaseCapture();
  PostMessageW(platform::WM_NCLBUTTONDOWN, kHtCaption, platform::MakePointParam(point.x, point.y));
  return 0;
}

long KeyboardDlg::OnDeviceChange(platform::WParam event, platform::LParam broadcast) {
  // A zero from JobForDeviceChange means the event is not one to act on, and nothing is queued.
  if (const int job = presence_.JobForDeviceChange(event, broadcast)) worker_.Queue(job);
  return 0;
}

long KeyboardDlg::OnTrayMessage(platform::WParam, platform::LParam mouse) {
  // Left click and double click both restore; a right click opens the tray menu, whose choice
  // returns as kTrayMenuChoice.
  if (mouse == platform::WM_LBUTTONDOWN || mouse == platform::WM_LBUTTONDBLCLK) {
    RestoreFromTray();
  } else if (mouse == platform::WM_RBUTTONUP) {
    BringToTop();
    tray_menu_ = OpenTrayMenu(GetSafeHwnd(), Msg::kTrayMenuChoice);
  }
  return 0;
}

long KeyboardDlg::OnTrayMenuChoice(platform::WParam, platform::LParam command) {
  // The choice is posted again as WM_COMMAND so OnCommand handles it like any command.
  PostMessageW(platform::WM_COMMAND, static_cast<platform::WParam>(command), 0);
  return 0;
}

long KeyboardDlg::OnExitMessage(platform::WParam, platform::LParam lparam) {
  // Only an exit message carrying the confirmation value ends the program.
  if (lparam == Msg::kExitConfirmation) ExitApplication();
  return 0;
}

long KeyboardDlg::OnCommand(platform::WParam command, platform::LParam) {
  if (command == Msg::kTrayExit) {
    ExitApplication();
  } else if (command == Msg::kTrayCloseBehaviour) {
    // Popups close so the close-behaviour question is the only window open; the tooltip follows
    // because the answer can change the exit mode.
    ClosePopups();
    ShowCloseWindowTipDlg(GetSafeHwnd());
    UpdateCloseButtonTooltip();
  }
  return 0;
}

long KeyboardDlg::OnCloseMessage(platform::WParam, platform::LParam) {
  // A close request from outside (the desktop, a window manager) acts as the close button.
  return OnCloseButton(LumoUI::NOTIFY_CLICKED, 0);
}

long KeyboardDlg::OnLanguageChanged(platform::WParam, platform::LParam) {
  ReReadTexts();
  return 0;
}

long KeyboardDlg::OnDevicesRefreshed(platform::WParam, platform::LParam) {
  ApplyDeviceState();
  return 0;
}

long KeyboardDlg::OnWorkerBusy(platform::WParam busy, platform::LParam) {
  // The window is disabled while the worker reports busy and enabled again when it reports idle.
  EnableWindow(busy == 0);
  return 0;
}

long KeyboardDlg::OnKeyMapNotWritten(platform::WParam, platform::LParam) {
  std::wstring problem;
  {
    std::lock_guard lock(key_map_problem_mutex_);
    // Swapping empties the stored text, so a later message with nothing new stored shows no box.
    problem.swap(key_map_problem_);
  }
  if (problem.empty()) return 0;
  ShowMessageBox(GetSafeHwnd(), Text(MainWindowText::kKeyMapNotWrittenTitle),
                 Text(MainWindowText::kKeyMapNotWritten) + L"\n" + problem,
                 CUIMessageBox::kOneButton);
  return 0;
}

void KeyboardDlg::WriteKeyMapIntoKeyboard(int profile) {
  // The worker reads the profile when the job runs, so two writes queued before the first runs
  // both use the profile set last.
  key_map_job_.SetProfile(profile);
  worker_.QueueWithBusyDialog(kJobWriteKeyMap, GetSafeHwnd());
}

void KeyboardDlg::QueuePageJob(int code, bool unless_waiting) {
  // With unless_waiting, a code already waiting to start is not queued a second time.
  if (unless_waiting)
    worker_.QueueWithBusyDialogUnlessWaiting(code, GetSafeHwnd());
  else
    worker_.QueueWithBusyDialog(code, GetSafeHwnd());
}

long KeyboardDlg::OnCloseButton(unsigned code, unsigned) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  int mode = ReadExitMode();
  if (mode == kExitModeNotChosen) {
    // Asked once; closing the question without a choice ends the program (asked again next time).
    ShowCloseWindowTipDlg(GetSafeHwnd());
    mode = ReadExitMode();
    UpdateCloseButtonTooltip();
  }
  // Only hide-to-tray hides the window; every other mode, still not chosen included, exits.
  if (mode == kExitModeHideToTray)
    ShowWindow(platform::SW_HIDE);
  else
    ExitApplication();
  return 1;
}

long KeyboardDlg::OnMinimizeButton(unsigned code, unsigned) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  OnMinimize();
  return 1;
}

long KeyboardDlg::OnWebsiteButton(unsigned code, unsigned) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  // With no website configured the click is still taken but nothing opens.
  if (!software.website.empty())
    platform::Get<platform::Shell>().Open(platform::ToUtf8(software.website));
  return 1;
}

long KeyboardDlg::OnTabControl(unsigned code, unsigned value) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  // value is the index of the clicked item in the strip.
  SwitchPage(static_cast<int>(value));
  return 1;
}

// A press on a model of the device selector leads from the home page back to the pages.
long KeyboardDlg::OnDeviceSelector(unsigned code, unsigned) {
  auto* selector = dynamic_cast<LumoUI::CDeviceCtrl*>(device_selector);
  if (code != LumoUI::NOTIFY_PRESSED || !selector) return 0;
  // Without a connected model there are no pages to lead to. The selector keeps its last current
  // model after a scan that found none, so the window's own flag decides as well.
  const int chosen = selector->GetCurDeviceType();
  // A selector type of 0 counts as no model chosen.
  if (chosen == 0 || !keyboard_connected_) return 0;
  for (LumoUI::MControl* control : {static_cast<LumoUI::MControl*>(tab_control), tab_strip_area})
    if (control) control->SetVisible(1);
  // The page is chosen by the window's device type, not by the model pressed.
  const int type = device_type_;
  // Device types of family None get the tab strip shown but no page selected.
  if (FamilyOf(type) != CommandFamily::None) {
    // Over a receiver a full keyboard opens on its lighting.
    const bool lighting = FamilyOf(type) == CommandFamily::B && IsReceiverMode(connection_mode_);
    SelectPage(lighting ? PageId::kLighting : PageId::kKeyAssignment);
  }
  // Another model than the current one: the worker is told, and drops it.
  if (chosen != type) worker_.Queue(kJobSelectorChanged);
  return 1;
}

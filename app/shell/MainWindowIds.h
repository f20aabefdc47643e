#pragma once

#include <cstdint>

#include "platform/WindowMessages.h"

// A run of control ids, both ends included.
struct IdRange {
  unsigned first;
  unsigned last;
  constexpr bool Contains(unsigned id) const { return id >= first && id <= last; }
};

// Control ids of the main window. Feature pages add theirs in the ranges their pages own.
namespace MainWindowId {
constexpr unsigned kBackground = 30;
constexpr unsigned kEdgeLeft = 31;
constexpr unsigned kEdgeRight = 32;
constexpr unsigned kEdgeTop = 33;
constexpr unsigned kEdgeBottom = 34;
constexpr unsigned kCaptionArea = 35;
constexpr unsigned kCaptionPicture = 36;
constexpr unsigned kLogo = 37;
constexpr unsigned kModelCaption = 38;
constexpr unsigned kPageCaption = 39;
constexpr unsigned kPageIcon = 40;
constexpr unsigned kCloseButton = 41;
constexpr unsigned kMinimizeButton = 42;
constexpr unsigned kWebsiteButton = 44;
// The home page's no-device text. It has an id of its own: 55 is the settings page's container.
constexpr unsigned kNoDeviceText = 45;
constexpr unsigned kBattery = 46;
constexpr unsigned kConnectionPicture = 47;
constexpr unsigned kTabStripArea = 48;
constexpr unsigned kTabControl = 49;
constexpr unsigned kFirstPage = 50;  // pages 50 to 55: page id = 50 + tab item id
constexpr unsigned kDeviceSelector = 56;
constexpr unsigned kLegalNotice = 57;
constexpr unsigned kVersionText = 58;

// The four one-pixel edges and the caption area, created together.
constexpr IdRange kFrameAreas{kEdgeLeft, kCaptionArea};
}  // namespace MainWindowId

// The control ids whose notifications each feature page handles; a page claims its ranges
// through MainWindowPage::HandlesControl.
namespace FeatureIds {
constexpr IdRange kProfileButtons{60, 64};  // add, delete, rename, import, export
constexpr IdRange kProfileListAndKeyFunctions{66, 69};
constexpr IdRange kLighting{71, 125};
constexpr IdRange kMusicAndScreenLight{127, 147};
constexpr IdRange kPerKeyColours{149, 195};
constexpr IdRange kMacros{198, 236};
constexpr IdRange kSettings{240, 245};
}  // namespace FeatureIds

// Tab item ids: the pages of the tab strip.
namespace PageId {
constexpr unsigned kHome = 0;
constexpr unsigned kKeyAssignment = 1;
constexpr unsigned kMacros = 2;
constexpr unsigned kLighting = 3;
constexpr unsigned kSettings = 5;
}  // namespace PageId

// Messages of the main window. The numbers are fixed: other processes and hooks send them.
namespace MainWindowMessage {
constexpr uint32_t kKeyHook = 1654;
constexpr uint32_t kTray = 1690;
constexpr uint32_t kExit = 1691;
constexpr platform::LParam kExitConfirmation = 610;  // lParam that makes 1691 an exit request
constexpr uint32_t kKeyMenu = 1825;
constexpr uint32_t kMacroMenu = 1827;
constexpr uint32_t kLanguageChanged = 2022;
// keyvanectl's request to plug or unplug the simulated keyboard (see SimulatorControl.h).
constexpr uint32_t kSimulatorRequest = 1760;
// WM_COMMAND ids of the tray menu.
constexpr platform::WParam kTrayExit = 100;
constexpr platform::WParam kTrayCloseBehaviour = 200;
// Posted by the worker to the window it serves, so window work stays on the UI thread.
constexpr uint32_t kDevicesRefreshed = platform::WM_APP + 1;
constexpr uint32_t kWorkerBusy = platform::WM_APP + 2;  // wParam 1: a job started, 0: it ended
// Posted by the tray menu with the chosen WM_COMMAND id in lParam.
constexpr uint32_t kTrayMenuChoice = platform::WM_APP + 3;
// Posted by the worker when the keyboard could not take all of a key map written into it.
constexpr uint32_t kKeyMapNotWritten = platform::WM_APP + 4;
// Posted by the update jobs (wParam: 0 software, 1 firmware): a check ended (lParam 1 when a
// newer version waits), a download progressed (lParam percent), a download or start failed, the
// new program was started and the program may end.
constexpr uint32_t kUpdateChecked = platform::WM_APP + 20;
constexpr uint32_t kUpdateProgress = platform::WM_APP + 21;
constexpr uint32_t kUpdateFailed = platform::WM_APP + 22;
constexpr uint32_t kInstallerStarted = platform::WM_APP + 23;
// Posted by a page to itself from another thread: wParam the page's tab item id, lParam its code.
constexpr uint32_t kPageMessage = platform::WM_APP + 24;
// Posted by the worker's page reload: the key assignment page reads its profiles again.
constexpr uint32_t kReloadProfiles = platform::WM_APP + 25;
// Posted by the worker's page reload: the macro page reads its macros again.
constexpr uint32_t kReloadMacros = platform::WM_APP + 26;
}  // namespace MainWindowMessage

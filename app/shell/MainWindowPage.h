#pragma once

#include <cstdint>

#include "platform/Windows.h"
#include "ui/core/Geometry.h"

namespace LumoUI {
class MPanel;
}  // namespace LumoUI

// One page of the main window (home, key assignment, macros, lighting, settings). A page lives in
// its own files and is added to the window before the window is created (see MainWindowPages.h);
// the window then calls it at each step of its life, so the window does not grow with the pages.
// A page reaches the window and the state the pages share through the KeyboardDlg it was made
// with.
//
// Threads: everything runs on the UI thread except ReloadOnWorker and RunJob, which the worker
// calls between other jobs; what they share with the UI thread they must guard themselves.
class MainWindowPage {
 public:
  virtual ~MainWindowPage() = default;

  // The tab item id the page sits under (PageId).
  virtual unsigned ItemId() const = 0;
  // Creates the page's controls; `container` is the page's tab layout, shown with its tab.
  virtual void InitUI(LumoUI::MPanel& container) = 0;
  // Lays the page's controls out for the window's client rectangle.
  virtual void UISize(LumoUI::CRect client) = 0;
  // The tab strip switched to this page (true) or to another one (false).
  virtual void OnShow(bool shown) = 0;

  // Whether the notifications of control `id` are the page's (FeatureIds names the ranges).
  virtual bool HandlesControl(unsigned) const { return false; }
  // A notification of one of the page's controls; returns the answer to the control.
  virtual long OnMessage(unsigned /*id*/, unsigned /*code*/, unsigned /*value*/, long /*lparam*/) {
    return 0;
  }
  // A window message of the main window that no table of the window takes; true when the page
  // handled it, with the answer in `result`.
  virtual bool OnWindowMessage(uint32_t /*message*/, platform::WParam /*wparam*/,
                               platform::LParam /*lparam*/, long& /*result*/) {
    return false;
  }
  // The window has read its configuration (software version, addresses, device file).
  virtual void OnConfigurationLoaded() {}
  // Worker: the reload job, run when a keyboard is found; the page reads again what it shows.
  virtual void ReloadOnWorker() {}
  // Worker: runs job `code` (JobCodes.h) when it is one of the page's; false when it is not.
  virtual bool RunJob(int /*code*/) { return false; }
};

/*
 * Creates each page of the main window and hands it to the window through a unique_ptr, so the
 * window owns every page; pages are added in the order of the calls below.
 */
#include "app/pages/MainWindowPages.h"

#include <memory>

#include "app/pages/HomePage.h"
#include "app/pages/KeyAssignmentPage.h"
#include "app/pages/MacroPage.h"
#include "app/pages/SettingsPage.h"
#include "app/pages/LightPage.h"
#include "app/shell/KeyboardDlg.h"

void AddMainWindowPages(KeyboardDlg& window) {
  window.AddPage(std::make_unique<HomePage>(window));
  window.AddPage(std::make_unique<KeyAssignmentPage>(window));
  window.AddPage(std::make_unique<MacroPage>(window));
  window.AddPage(std::make_unique<SettingsPage>(window));
  window.AddPage(std::make_unique<LightPage>(window));
}

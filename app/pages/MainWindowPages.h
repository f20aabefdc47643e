#pragma once

class KeyboardDlg;

// Adds the main window's pages to `window`, one line per page: a new page is added here, and the
// window itself does not change.
void AddMainWindowPages(KeyboardDlg& window);

#pragma once

#include <memory>

#include "app/macros/MacroBook.h"
#include "app/macros/MacroRecorder.h"
#include "app/macros/RecordedKeys.h"
#include "app/macros/RecordingHook.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/MainWindowPage.h"

class KeyboardDlg;

namespace LumoUI {
class CRecordList;
class DListBox;
class MControl;
class MenuWnd;
class MEdit;
}  // namespace LumoUI

// The macro page: the list of macros (new, delete, rename, copy), a macro's play settings, its
// steps in the record list (moved, deleted, delays edited in place) and recording from the
// keyboard. Every change is stored at once; the steps are saved in one transaction.
class MacroPage : public MainWindowPage {
 public:
  // Control ids.
  static constexpr unsigned kListBackground = 196;
  static constexpr unsigned kListTitle = 197;
  static constexpr unsigned kMacroList = 198;
  static constexpr unsigned kNewButton = 208;
  static constexpr unsigned kDeleteButton = 209;
  static constexpr unsigned kCopyButton = 210;
  static constexpr unsigned kRenameButton = 213;
  static constexpr unsigned kPlayTimes = 214;
  static constexpr unsigned kPlayTimesLabel = 215;
  static constexpr unsigned kDelayRecorded = 216;
  static constexpr unsigned kDelayNone = 217;
  static constexpr unsigned kDelayFixed = 218;
  static constexpr unsigned kLoopTimes = 219;
  static constexpr unsigned kLoopWhileHeld = 220;
  static constexpr unsigned kLoopUntilPressed = 221;
  static constexpr unsigned kFixedDelay = 222;
  static constexpr unsigned kFixedDelayUnit = 223;
  static constexpr unsigned kStartRecording = 224;
  static constexpr unsigned kStopRecording = 225;
  static constexpr unsigned kRecordBackground = 226;
  static constexpr unsigned kRecordTitle = 227;
  static constexpr unsigned kMoveUp = 229;
  static constexpr unsigned kMoveDown = 230;
  static constexpr unsigned kDeleteItem = 231;
  static constexpr unsigned kRecordHeader = 232;
  static constexpr unsigned kNameHeader = 233;
  static constexpr unsigned kActionHeader = 234;
  static constexpr unsigned kDelayHeader = 235;
  static constexpr unsigned kRecordList = 236;
  // The command of the macro list's menu: another copy of the last macro copied.
  static constexpr int kMenuCopyAgain = 610;
  // Posted by the worker's reload job: the list is read again on the UI thread.
  static constexpr uint32_t kReloadMessage = MainWindowMessage::kReloadMacros;

  explicit MacroPage(KeyboardDlg& window);
  ~MacroPage() override;

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool shown) override;
  bool HandlesControl(unsigned id) const override;
  long OnMessage(unsigned id, unsigned code, unsigned value, long lparam) override;
  bool OnWindowMessage(uint32_t message, platform::WParam wparam, platform::LParam lparam,
                       long& result) override;
  void OnWindowClosing() override;
  void ReloadOnWorker() override;

  // Empties both lists, reads the macros and shows the first.
  void LoadList();
  int SelectedMacro() const;
  bool Recording() const { return recording_; }
  void StartRecording();
  void StopRecording();
  const MacroBook& Book() const { return book_; }
  // The macro a "copy again" copies; 0 when there is none.
  int CopySource() const { return copy_source_; }
  // The macro list's menu while it is open or was last opened.
  LumoUI::MenuWnd* CopyMenu() const { return copy_menu_.get(); }

 private:
  void ShowDetails(int macro_id);
  void ShowSelection();
  void EnableControls(bool enabled);
  void AddMacro();
  void DeleteMacro();
  void CopyMacro(int source_id);
  // Opens the "copy again" menu at a point of the window, when a copy source exists.
  void OpenCopyMenu(platform::Point at);
  void RenameFinished(long row);
  void ApplySettings();
  void SaveItems();
  void MoveItem(int by);
  void DeleteItem();
  void OnDelayRadio(unsigned id);
  void OnLoopRadio(unsigned id);
  // Installs the recording hook; false, with the reason shown, when the keys cannot be read.
  bool InstallRecordingHook();
  void OnRecordedKey(platform::WParam wparam, platform::LParam lparam);
  int CheckedDelayType() const;
  int FixedDelayValue() const;
  void SetCheck(unsigned id, bool checked);
  bool IsChecked(unsigned id) const;

  KeyboardDlg& window_;
  MacroBook book_;
  LumoUI::MPanel* container_ = nullptr;
  LumoUI::DListBox* macros_ = nullptr;
  LumoUI::CRecordList* records_ = nullptr;
  LumoUI::MEdit* play_times_ = nullptr;
  LumoUI::MEdit* fixed_delay_ = nullptr;
  // The macro the copy menu copies again; cleared when that macro is deleted or cannot be read.
  int copy_source_ = 0;
  std::unique_ptr<LumoUI::MenuWnd> copy_menu_;
  bool loaded_ = false;
  // Recording.
  bool recording_ = false;
  MacroRecorder recorder_;
  RecordedKeys recorded_keys_;
  std::unique_ptr<RecordingHook> hook_;
  // Where the hook only watches the keys, the user is told at the first recording.
  bool told_keys_only_watched_ = false;
};

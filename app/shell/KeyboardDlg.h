#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/light/LightJobs.h"
#include "app/model/DeviceFile.h"
#include "app/shell/DeviceNotifications.h"
#include "app/shell/DevicePresence.h"
#include "app/shell/KeyMapJob.h"
#include "app/shell/KeyboardDef.h"
#include "app/shell/MainWindowPage.h"
#include "app/shell/MainWindowWorker.h"
#include "app/store/DataStore.h"
#include "ui/core/MDialog.h"
#include "ui/widgets/MenuWnd.h"

// The program's main window: caption bar, vertical tab strip and the pages added to it (home, key
// assignment, macros, lighting, settings, each in its own files), the tray icon, and the worker
// that runs every lengthy exchange with the keyboard as a queued job.
//
// Threads: everything here runs on the UI thread except the JobRunner calls, which the worker
// makes. They touch the device presence (locked) and the device flags (atomic) and reach the
// window only by posting to it.
class KeyboardDlg : public LumoUI::MDialog, public KeyboardDef, private JobRunner {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  static constexpr int kTrayTipMax = 127;
  // The model caption until a feature page names the model.
  static constexpr const wchar_t* kDefaultModelCaption =
      L"Orvelle KT310 Mechanical Gaming Keyboard";

  // Adds the program's pages (MainWindowPages.h).
  KeyboardDlg();
  ~KeyboardDlg() override;

  // The keyboard model the window serves (config.xml's device type; 201 unless set before the
  // window is created).
  void ServeDeviceType(int device_type) { served_device_type_ = device_type; }
  // Adds a page; only before the window is created.
  void AddPage(std::unique_ptr<MainWindowPage> page);

  // Creates the window, titled with the device name and centred on the screen; false when no
  // window can be made.
  bool CreateMainWindow();
  // Runs the window until it is gone. 0 when the program ended through its exit path, else 1.
  int RunMainWindow();

  long OnWindowMessage(unsigned message, platform::WParam wparam, platform::LParam lparam) override;
  int OnInitDialog() override;
  void InitUI(LumoUI::CRect client) override;
  void UISize(LumoUI::CRect client) override;
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;
  long OnLButtonDown(unsigned flags, LumoUI::CPoint point) override;
  // Stops the worker (at most a second), removes the tray icon and destroys the window.
  virtual void Close();

  // Closes or hides the popups that belong to the window before it changes state.
  void ClosePopups();
  // Ends the program: tray icon removed, the window closed.
  void ExitApplication();
  // Shows the key, macro and lighting tabs for a keyboard the pages can serve, and its key
  // assignment page.
  void ShowTabsForDevice();
  // Writes `profile`'s key assignments, macros and shortcuts into the keyboard's memory, behind
  // the busy dialog.
  void WriteKeyMapIntoKeyboard(int profile);
  // Queues a job of a page behind the busy dialog (shown modally until the worker ran it); with
  // `unless_waiting` nothing happens while one of the same code waits to start.
  virtual void QueuePageJob(int code, bool unless_waiting);
  // The tab control selected the tab at `index`: shows its title and page icon.
  void SwitchPage(int index);
  // Gives every control of the window and its pages its text again (the language changed).
  void ReReadTexts();
  // The close button's tooltip, by the stored close behaviour.
  void UpdateCloseButtonTooltip();
  // Replaces the selected model's database with a fresh one and reads its device file again.
  // Says how the store's reset ended; nothing when no model of the configuration is selected.
  std::optional<DataStore::ResetResult> ResetModelStore();

  // Posts `code` to the page under tab item `item_id`, which takes it on the UI thread (any
  // thread).
  void PostPageMessage(unsigned item_id, long code);

  // The page under tab item `item_id`; null when there is none.
  MainWindowPage* Page(unsigned item_id) const;

  MainWindowWorker& Worker() { return worker_; }
  // The lighting page's jobs 7 and 8 (QueueLightWrite queues job 7).
  LightJobs& Lights() { return light_jobs_; }
  DevicePresence& Presence() { return presence_; }
  const DeviceFile& GetDeviceFile() const { return device_file_; }
  // The keyboard models of the configuration, in its order.
  const std::vector<KeyboardModel>& Models() const { return models_; }
  bool AnyInterface() const { return any_interface_; }
  bool KeyboardConnected() const { return keyboard_connected_; }
  int ConnectionMode() const { return connection_mode_; }
  int DeviceType() const { return device_type_; }
  bool TrayAdded() const { return tray_added_; }
  bool ExitRequested() const { return exit_requested_; }
  // False when the last Close had to leave a hung job behind.
  bool WorkerStoppedInTime() const { return worker_stopped_in_time_; }

 protected:
  virtual void StartWorker();
  // JobRunner: runs a job that needs a keyboard, with the window disabled.
  void RunKeyboardJob(int code) override;

 private:
  struct MessageRow {
    uint32_t message;
    long (KeyboardDlg::*handler)(platform::WParam, platform::LParam);
  };
  struct NotificationRow {
    unsigned id;
    long (KeyboardDlg::*handler)(unsigned code, unsigned value);
  };
  static const MessageRow kMessageTable[];
  static const NotificationRow kNotificationTable[];

  // JobRunner, on the worker.
  void RunJobWithoutKeyboard(int code) override;
  bool KeyboardReady() const override;
  void SetBusy(bool busy) override;
  void RunLiveFrame() override;
  // Hands job `code` to the page that runs it; nothing happens when no page does.
  void RunPageJob(int code);
  void WriteKeyMapOnWorker();

  // Window messages.
  long OnDeviceChange(platform::WParam, platform::LParam);
  long OnTrayMessage(platform::WParam, platform::LParam);
  long OnTrayMenuChoice(platform::WParam, platform::LParam);
  long OnExitMessage(platform::WParam, platform::LParam);
  long OnCommand(platform::WParam, platform::LParam);
  long OnDevicesRefreshed(platform::WParam, platform::LParam);
  long OnWorkerBusy(platform::WParam, platform::LParam);
  long OnKeyMapNotWritten(platform::WParam, platform::LParam);
  long OnCloseMessage(platform::WParam, platform::LParam);
  long OnLanguageChanged(platform::WParam, platform::LParam);
  long OnPageMessage(platform::WParam, platform::LParam);

  // Notifications of the window's own controls.
  long OnCloseButton(unsigned code, unsigned value);
  long OnMinimizeButton(unsigned code, unsigned value);
  long OnWebsiteButton(unsigned code, unsigned value);
  long OnTabControl(unsigned code, unsigned value);
  long OnDeviceSelector(unsigned code, unsigned value);

  void CreateCaptionBar();
  void CreateTabStrip();
  void AddTrayIcon();
  void LoadConfiguration();
  void LoadDeviceFile(int device_type);
  void ApplyMenuFlags();
  void ApplyDeviceState();
  void MarkConnectedModels(const std::vector<int>& device_types);
  void ShowWorkingState(int connection_mode);
  // Starts carrying out the active profile's assignments on the computer for the keyboard found.
  void CarryOutAssignments(int connection_mode);
  void ShowNoDeviceState();
  void ShowConnectionPicture(int connection_mode);
  // Shows the page under tab item `item_id`, whether or not its tab was selected already.
  void SelectPage(unsigned item_id);
  void RestoreFromTray();
  void PlaceSettingsTab();
  void RefreshDevicesOnWorker();

  std::vector<std::unique_ptr<MainWindowPage>> pages_;
  DevicePresence presence_;
  DeviceNotifications device_notifications_;
  KeyMapJob key_map_job_;
  LightJobs light_jobs_{KeyboardCommands::Instance(), DataStore::Instance()};
  std::mutex key_map_problem_mutex_;
  std::wstring key_map_problem_;  // what the last key-map write could not do, for the UI thread
  DeviceFile device_file_;
  std::vector<KeyboardModel> models_;
  std::atomic<bool> any_interface_{false};
  std::atomic<bool> keyboard_connected_{false};
  std::atomic<int> connection_mode_{-1};
  std::atomic<int> device_type_{0};
  int served_device_type_ = kActiveDeviceType;
  bool tray_added_ = false;
  std::unique_ptr<LumoUI::MenuWnd> tray_menu_;  // the last tray menu opened
  bool exit_requested_ = false;
  bool worker_stopped_in_time_ = true;
  bool closed_ = false;
  bool assigned_keys_tried_ = false;
  int fatal_exit_code_ = 0;  // set when the program must end with an error
  MainWindowWorker worker_{*this};
};

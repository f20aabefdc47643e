#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "app/model/Configuration.h"
#include "app/model/DeviceInfo.h"
#include "app/update/Updater.h"
#include "platform/Windows.h"

class KeyboardCommands;

// The main window's update jobs: 12 software check, 13 firmware check, 14 and 15 download,
// verify, unpack and start the software or the firmware tool. A check only marks the upgrade
// button; a download runs only when the user asked for it. Everything the window shows is posted
// to it (MainWindowMessage kUpdate*), and the program ends only on the UI thread, after the
// installer really started.
//
// Threads: Run* on the worker; SetSoftware, TakeFailure and the getters on the UI thread.
class UpdateJobs {
 public:
  // Packages are downloaded into the temp folder of the data folder (made when missing).
  explicit UpdateJobs(KeyboardCommands& keyboard);
  ~UpdateJobs();

  void SetSoftware(const SoftwareInfo& software);
  void SetFirmware(const FirmwareInfo& firmware);
  // The window the messages go to.
  void SetWindow(platform::WindowId window) { window_ = window; }

  // Runs job `code` when it is an update job; false when it is not.
  bool Run(int code);

  // Whether the last check found a newer version.
  bool UpdateAvailable(UpdateKind kind) const { return updater_.UpdateAvailable(kind); }
  // Why the last download or start failed; empty afterwards.
  std::string TakeFailure();
  // Stops a download in progress (the window closes).
  void Stop() { stop_ = true; }

 private:
  void Check(UpdateKind kind);
  void DownloadAndStart(UpdateKind kind);
  void Post(uint32_t message, UpdateKind kind, platform::LParam value);
  void Fail(UpdateKind kind, std::string reason);

  KeyboardCommands& keyboard_;
  Updater updater_;
  std::mutex mutex_;
  FirmwareInfo firmware_;  // guarded
  std::string failure_;    // guarded
  std::atomic<platform::WindowId> window_{0};
  std::atomic<bool> stop_{false};
};

/*
 * Runs the update jobs on a worker thread and reports each step to the window set with SetWindow,
 * posting messages whose wParam is 1 for firmware and 0 for software. A firmware check first reads
 * the keyboard's version and rebuilds the updater's firmware source from the FirmwareInfo stored
 * by SetFirmware. A download fetches into the data folder's temp folder, installs, and posts
 * progress, a failure or the installer's start. The mutex guards the stored firmware info and the
 * failure text, which Fail sets and TakeFailure empties.
 */
#include "app/shell/UpdateJobs.h"

#include <optional>

#include "app/device/KeyboardCommands.h"
#include "app/shell/JobCodes.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/Startup.h"
#include "platform/Backend.h"
#include "platform/Text.h"

namespace Msg = MainWindowMessage;

UpdateJobs::UpdateJobs(KeyboardCommands& keyboard) : keyboard_(keyboard) {}

UpdateJobs::~UpdateJobs() = default;

void UpdateJobs::SetSoftware(const SoftwareInfo& software) {
  // The software source is set right away; the firmware source is built at each check instead,
  // because it also needs the keyboard's version.
  updater_.SetSource(UpdateKind::Software,
                     {platform::ToUtf8(software.upgrade), platform::ToUtf8(software.version)});
}

void UpdateJobs::SetFirmware(const FirmwareInfo& firmware) {
  // Check copies firmware_ under the same mutex, so a check never reads a half-written
  // FirmwareInfo.
  std::lock_guard lock(mutex_);
  firmware_ = firmware;
}

bool UpdateJobs::Run(int code) {
  switch (code) {
    case kJobSoftwareCheck:
      Check(UpdateKind::Software);
      return true;
    case kJobFirmwareCheck:
      Check(UpdateKind::Firmware);
      return true;
    case kJobSoftwareDownload:
      DownloadAndStart(UpdateKind::Software);
      return true;
    case kJobFirmwareDownload:
      DownloadAndStart(UpdateKind::Firmware);
      return true;
    default:
      // A code that is not an update job returns false and is left to the caller.
      return false;
  }
}

void UpdateJobs::Check(UpdateKind kind) {
  if (kind == UpdateKind::Firmware) {
    FirmwareInfo firmware;
    {
      std::lock_guard lock(mutex_);
      firmware = firmware_;
    }
    int version = 0;
    std::optional<int> read;
    // read stays empty when the keyboard gives no version; the check then ends without posting
    // kUpdateChecked, so the window gets no message at all.
    if (keyboard_.ReadFirmwareVersion(version)) read = version;
    // Without the keyboard's version nothing is compared.
    if (!read) return;
    updater_.SetSource(kind, FirmwareSource(firmware, read));
  }
  // stop_ lets the check be cut short; check.newer decides whether lParam is 1 or 0.
  const UpdateCheck check = updater_.Check(kind, &stop_);
  Post(Msg::kUpdateChecked, kind, check.newer ? 1 : 0);
}

void UpdateJobs::DownloadAndStart(UpdateKind kind) {
  // When no server version is known for this kind, nothing is downloaded and the failure reason
  // names the kind.
  if (updater_.ServerVersion(kind).empty()) {
    Fail(kind, std::string("the update server offered no ") + UpdateKindName(kind) + " version");
    return;
  }
  // The progress callback posts each percent from this worker thread as it arrives.
  const DownloadOutcome download = updater_.Download(
      kind, DataFolder() / "temp", [&](int percent) { Post(Msg::kUpdateProgress, kind, percent); },
      &stop_);
  if (!download.ok) {
    Fail(kind, download.reason);
    return;
  }
  std::string reason;
  if (!updater_.Install(download, reason)) {
    Fail(kind, reason);
    return;
  }
  // The window ends the program the normal way, on its own thread.
  Post(Msg::kInstallerStarted, kind, 0);
}

void UpdateJobs::Fail(UpdateKind kind, std::string reason) {
  {
    std::lock_guard lock(mutex_);
    failure_ = std::move(reason);
  }
  Post(Msg::kUpdateFailed, kind, 0);
}

// swap hands out the text and leaves failure_ empty in one locked step, so each reason is returned
// once.
std::string UpdateJobs::TakeFailure() {
  std::lock_guard lock(mutex_);
  std::string failure;
  failure.swap(failure_);
  return failure;
}

void UpdateJobs::Post(uint32_t message, UpdateKind kind, platform::LParam value) {
  // window_ is atomic, so SetWindow on the UI thread and posts from the worker do not race; before
  // SetWindow is called, posts go to window id 0.
  platform::Get<platform::Windows>().Post(window_, message, kind == UpdateKind::Firmware ? 1 : 0,
                                          value);
}

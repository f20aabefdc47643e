#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/update/PackageFetch.h"
#include "app/update/UpdatePackage.h"

struct Configuration;
struct FirmwareInfo;

// Where one kind of update comes from, and what is installed now.
struct UpdateSource {
  std::string base_url;         // the configured base address, used as it stands
  std::string current_version;  // the program's version, or the keyboard's firmware in hex
                                // digits (FirmwareVersionText); empty when it is not known
};

// The program's version and upgrade address from config.xml.
UpdateSource SoftwareSource(const Configuration& configuration);
// The firmware address of the model's device file and the keyboard's version, when it was read.
UpdateSource FirmwareSource(const FirmwareInfo& firmware, std::optional<int> keyboard_version);

// What a check found. It only finds out; nothing is downloaded or started.
struct UpdateCheck {
  UpdateKind kind = UpdateKind::Software;
  std::string current_version;
  std::string server_version;  // sanitized; empty when the server offered no usable version
  bool newer = false;          // the server's version is strictly newer than the current one
  std::string reason;          // why no version was found or compared; empty when it was
};

// A fetched, verified and unpacked package.
struct DownloadOutcome {
  bool ok = false;
  std::string reason;             // why it was refused; empty on success
  std::filesystem::path program;  // the program this download unpacked, when ok
};

// Reads "version" under the source's base address and compares it with the current version.
UpdateCheck CheckForUpdate(UpdateKind kind, const UpdateSource& source,
                           const StopFlag* stop = nullptr);

// Downloads the package of `server_version` into `folder` (made when missing), verifies it
// against the SHA-256 the server publishes next to it ("<package>.sha256"), and unpacks its
// program there. A package without a published digest is not used ("cannot verify"); one whose
// length or digest does not match is deleted unopened. The package file is deleted afterwards.
// `progress` receives percentages for the download button (see DownloadProgress).
DownloadOutcome DownloadUpdate(UpdateKind kind, const std::string& base_url,
                               const std::string& server_version,
                               const std::filesystem::path& folder,
                               const std::function<void(int)>& progress,
                               const StopFlag* stop = nullptr);

// Starts the program a successful download unpacked. True when it started; the caller may then
// end the program the normal way. False (with `reason`) when there was nothing to start or it
// could not be started, in which case the caller keeps running.
bool StartInstaller(const DownloadOutcome& download, std::string& reason);

// The update state the main window keeps for its two upgrade buttons. Checks and downloads run
// on the worker thread; the user interface reads the state at any time. In the window's jobs:
//   check:    updater.SetSource(kind, ...); mark the button with updater.Check(kind, &stop).newer
//   download: auto d = updater.Download(kind, DataFolder() / "temp", set_button_progress, &stop);
//             on failure show d.reason and set the progress back to 0;
//   install:  if (updater.Install(d, reason)) end the program the normal way (from the user
//             interface thread); otherwise show the reason and keep running.
class Updater {
 public:
  void SetSource(UpdateKind kind, UpdateSource source);

  // Asks the server, remembers its version and whether it is newer. Never installs.
  UpdateCheck Check(UpdateKind kind, const StopFlag* stop = nullptr);
  // Whether the last check found a newer version (the button's mark).
  bool UpdateAvailable(UpdateKind kind) const;
  // The version the server offered at the last check; empty before one succeeded.
  std::string ServerVersion(UpdateKind kind) const;

  // Downloads the version the server offered at the last check (newer or not: the firmware
  // button may reinstall after the user confirmed).
  DownloadOutcome Download(UpdateKind kind, const std::filesystem::path& folder,
                           const std::function<void(int)>& progress,
                           const StopFlag* stop = nullptr);
  bool Install(const DownloadOutcome& download, std::string& reason) {
    return StartInstaller(download, reason);
  }

 private:
  struct State {
    UpdateSource source;
    std::string server_version;
    bool newer = false;
  };
  State& StateOf(UpdateKind kind) { return kind == UpdateKind::Software ? software_ : firmware_; }
  const State& StateOf(UpdateKind kind) const {
    return kind == UpdateKind::Software ? software_ : firmware_;
  }

  mutable std::mutex mutex_;
  State software_;
  State firmware_;
};

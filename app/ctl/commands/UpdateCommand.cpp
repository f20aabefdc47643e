// keyvanectl update: asks the update server for new program and firmware versions, and fetches a
// verified package for someone who installs by hand. Nothing is ever started from here.
#include <cstdio>
#include <optional>
#include <string>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/device/Discovery.h"
#include "app/device/KeyboardCommands.h"
#include "app/model/Configuration.h"
#include "app/model/DeviceFile.h"
#include "app/update/Updater.h"

namespace {

// The keyboard's firmware version, when a keyboard is connected and answers.
std::optional<int> ReadKeyboardFirmware(const Configuration& configuration) {
  // The link is made here for this one probe, and the commands below send through it; discovery
  // runs on it only after the model's connection modes are registered.
  DeviceLink link;
  RegisterSupportedModes(configuration, link);
  const DiscoveryResult result = DiscoverKeyboard(link, kActiveDeviceType);
  if (!result.Found()) return std::nullopt;
  KeyboardCommands commands(link);
  commands.SetKeyboard(kActiveDeviceType, result.connection_mode);
  int version = 0;
  // A keyboard that is found but does not answer the version read counts the same as no keyboard:
  // the firmware check then gets no keyboard version.
  if (!commands.ReadFirmwareVersion(version)) return std::nullopt;
  return version;
}

// The firmware section of the active model's device file (empty when it has none).
FirmwareInfo ActiveModelFirmware(const Configuration& configuration) {
  const KeyboardModel* model = configuration.FindModel(kActiveDeviceType);
  // With no model of the active device type, the firmware section is empty.
  if (!model) return {};
  DeviceFile device_file;
  device_file.Load(DeviceFilePath(model->device_info));
  return device_file.Info().firmware;
}

// Adds one member named after the update kind, e.g. "software": {"current": null, "server": "…",
// "newer": false}; an empty version becomes null, and "reason" appears only when the check gave
// one.
void AddCheckToJson(JsonWriter& json, const UpdateCheck& check) {
  json.Key(UpdateKindName(check.kind));
  json.BeginObject();
  json.Key("current");
  if (check.current_version.empty())
    json.Null();
  else
    json.String(check.current_version);
  json.Key("server");
  if (check.server_version.empty())
    json.Null();
  else
    json.String(check.server_version);
  json.Key("newer");
  json.Bool(check.newer);
  if (!check.reason.empty()) {
    json.Key("reason");
    json.String(check.reason);
  }
  json.EndObject();
}

// For example, a firmware check with both versions and no reason prints "Firmware: A on the
// keyboard, B on the server: newer, an update is available"; with a reason, the reason in brackets
// replaces the verdict.
void PrintCheck(const UpdateCheck& check) {
  const bool software = check.kind == UpdateKind::Software;
  const std::string current = check.current_version.empty() ? "unknown" : check.current_version;
  std::printf("%s: %s %s", software ? "Software" : "Firmware", current.c_str(),
              software ? "installed" : "on the keyboard");
  if (!check.server_version.empty())
    std::printf(", %s on the server", check.server_version.c_str());
  if (!check.reason.empty())
    std::printf(" (%s)\n", check.reason.c_str());
  else
    std::printf(": %s\n", check.newer ? "newer, an update is available" : "no update");
}

int RunCheck(const CtlOptions& options, const Configuration& configuration) {
  // RunUpdate has already checked that arguments[0] is "check", so a size other than 1 means at
  // least two, and arguments[1] exists.
  if (options.arguments.size() != 1) {
    CtlFail("update check: unknown argument " + options.arguments[1]);
    return 2;
  }
  // Both checks finish before anything is printed. The firmware check combines the device file's
  // firmware section with the version read from a connected keyboard.
  const UpdateCheck software = CheckForUpdate(UpdateKind::Software, SoftwareSource(configuration));
  const UpdateCheck firmware = CheckForUpdate(
      UpdateKind::Firmware,
      FirmwareSource(ActiveModelFirmware(configuration), ReadKeyboardFirmware(configuration)));
  // With --json, both checks go into one object.
  if (options.json) {
    JsonWriter json;
    json.BeginObject();
    AddCheckToJson(json, software);
    AddCheckToJson(json, firmware);
    json.EndObject();
    std::fputs(json.Text().c_str(), stdout);
  } else {
    PrintCheck(software);
    PrintCheck(firmware);
  }
  return 0;
}

int RunDownload(const CtlOptions& options, const Configuration& configuration) {
  // The arguments must be exactly: download, the kind, and the target folder.
  if (options.arguments.size() != 3 ||
      (options.arguments[1] != "software" && options.arguments[1] != "firmware")) {
    CtlFail("update download takes software or firmware and a folder");
    return 2;
  }
  const UpdateKind kind =
      options.arguments[1] == "software" ? UpdateKind::Software : UpdateKind::Firmware;
  const std::filesystem::path folder = options.arguments[2];
  // For firmware, no version is read from the keyboard. The download therefore needs no connected
  // keyboard.
  const UpdateSource source = kind == UpdateKind::Software
                                  ? SoftwareSource(configuration)
                                  : FirmwareSource(ActiveModelFirmware(configuration), {});
  const UpdateCheck check = CheckForUpdate(kind, source);
  // An empty server version means there is nothing to fetch; the check's reason says why.
  if (check.server_version.empty()) return CtlFail("update download: " + check.reason);
  const DownloadOutcome download =
      DownloadUpdate(kind, source.base_url, check.server_version, folder, {});
  if (!download.ok) return CtlFail("update download: " + download.reason);
  std::printf("Unpacked %s %s: %s\n", UpdateKindName(kind), check.server_version.c_str(),
              download.program.c_str());
  return 0;
}

int RunUpdate(const CtlOptions& options) {
  // With no arguments the action is empty and fails the test below. Usage errors exit with 2, and
  // a configuration that fails to load exits with 1.
  const std::string action = options.arguments.empty() ? "" : options.arguments.front();
  if (action != "check" && action != "download") {
    CtlFail("update takes check or download (see keyvanectl --help)");
    return 2;
  }
  Configuration configuration;
  if (!CtlLoadConfiguration(configuration)) return 1;
  return action == "check" ? RunCheck(options, configuration) : RunDownload(options, configuration);
}

// main matches the command word against the names of the entries in CtlCommands(); this entry is
// found as "update".
const CtlCommandRegistration registration(
    {"update", "check [--json] | download software|firmware FOLDER",
     "find newer program and firmware versions; fetch, verify and unpack a package", &RunUpdate});

}  // namespace

/*
 * Builds an update package's file names and its server addresses from the update kind and a
 * sanitized version, by joining strings.
 */
#include "app/update/UpdatePackage.h"

const char* UpdateKindName(UpdateKind kind) {
  return kind == UpdateKind::Software ? "software" : "firmware";
}

UpdatePackage PackageFor(UpdateKind kind, const std::string& version) {
  const std::string stem =
      (kind == UpdateKind::Software ? "Keyboard-Software-" : "FirmwareUpdateTool-") + version;
  // For software version "1.2" this gives Keyboard-Software-1.2.zip, .exe and .zip.sha256.
  return {stem + ".zip", stem + ".exe", stem + ".zip.sha256"};
}

std::string VersionUrl(const std::string& base_url) {
  return base_url + "version";
}

std::string PackageUrl(const std::string& base_url, const std::string& file) {
  return base_url + "//" + file;
}

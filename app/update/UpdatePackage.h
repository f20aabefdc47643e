#pragma once

#include <string>

// What an update brings: a new version of this program, or the keyboard's firmware update tool.
enum class UpdateKind { Software, Firmware };

const char* UpdateKindName(UpdateKind kind);  // "software" or "firmware"

// The files of one package on the update server and in the download folder.
struct UpdatePackage {
  std::string archive;  // "Keyboard-Software-<version>.zip"
  std::string program;  // the one file taken out of it: "Keyboard-Software-<version>.exe"
  std::string digest;   // its published SHA-256: "Keyboard-Software-<version>.zip.sha256"
};

// `version` must be a sanitized server version (SanitizeServerVersion).
UpdatePackage PackageFor(UpdateKind kind, const std::string& version);

// The base address is used as configured: the version file follows it directly, a package after
// two slashes (so a base ending in '/' gives three; web servers read them as one).
std::string VersionUrl(const std::string& base_url);
std::string PackageUrl(const std::string& base_url, const std::string& file);

/*
 * Finds out whether the update server offers a newer software or firmware version, then downloads,
 * verifies, unpacks and starts its package. CheckForUpdate reads the server's version file,
 * sanitizes it and compares it with the current version. DownloadUpdate checks the version again,
 * fetches the published digest before the archive, compares the two digests and passes the archive
 * to UnpackProgram. Updater keeps a source and the last server version for each kind under one
 * mutex, and copies them out before any network call, so the lock is never held during a fetch.
 * Download uses what the last successful Check stored.
 */
#include "app/update/Updater.h"

#include <cctype>

#include "app/model/Configuration.h"
#include "app/model/DeviceInfo.h"
#include "app/update/PackageUnpacker.h"
#include "app/update/VersionRules.h"
#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace {

// Version and digest files are a few bytes; anything much longer is not one.
constexpr size_t kMaxSmallFile = 4096;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digest from a "<package>.sha256" file: 64 hexadecimal digits, optionally followed by white
// space and the file's name as sha256sum writes it. Lower case; empty when there is none.
std::string ParseDigest(std::string_view text) {
  // Only spaces and tabs are skipped before the digits; any other leading white space makes the
  // text unreadable as a digest.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  constexpr size_t kDigits = 64;
  // Text too short for 64 digits gives an empty result, which DownloadUpdate reports as not
  // holding a SHA-256.
  if (text.size() < kDigits) return {};
  std::string digest;
  for (size_t i = 0; i < kDigits; ++i) {
    if (!IsHexDigit(text[i])) return {};
    // Upper-case digits are folded to lower case, so "AB…" and "ab…" give the same digest.
    digest += static_cast<char>(text[i] >= 'A' && text[i] <= 'F' ? text[i] - 'A' + 'a' : text[i]);
  }
  // A 65th character must be white space, as before sha256sum's file name; a longer run of hex
  // digits is refused rather than cut at 64.
  if (text.size() > kDigits && !std::isspace(static_cast<unsigned char>(text[kDigits]))) return {};
  return digest;
}

// Firmware texts compare as hexadecimal numbers, so "10a" (0x10a, 266) is newer than "105" (0x105,
// 261).
bool IsNewer(UpdateKind kind, const std::string& current, const std::string& server) {
  if (kind == UpdateKind::Software) return IsNewerSoftwareVersion(current, server);
  return ParseFirmwareVersion(current) < ParseFirmwareVersion(server);
}

}  // namespace

UpdateSource SoftwareSource(const Configuration& configuration) {
  return {platform::ToUtf8(configuration.software.upgrade),
          platform::ToUtf8(configuration.software.version)};
}

// Without a keyboard version the current version stays empty; CheckForUpdate still reads the
// server's version, then stops with a reason.
UpdateSource FirmwareSource(const FirmwareInfo& firmware, std::optional<int> keyboard_version) {
  return {platform::ToUtf8(firmware.url),
          keyboard_version ? FirmwareVersionText(*keyboard_version) : std::string()};
}

// Each failure returns early with a reason; server_version is set only once the text sanitizes,
// and newer only after a comparison.
UpdateCheck CheckForUpdate(UpdateKind kind, const UpdateSource& source, const StopFlag* stop) {
  UpdateCheck check;
  check.kind = kind;
  check.current_version = source.current_version;
  if (source.base_url.empty()) {
    check.reason = std::string("no ") + UpdateKindName(kind) + " update address is configured";
    return check;
  }
  std::string text;
  const auto fetched = FetchText(VersionUrl(source.base_url), kMaxSmallFile, text, stop);
  if (!fetched.ok) {
    check.reason = fetched.reason;
    return check;
  }
  const auto version = SanitizeServerVersion(text);
  if (!version) {
    check.reason = VersionUrl(source.base_url) +
                   " holds no usable version (1 to 10 characters of 0-9, A-Z, a-z, '.' and '-')";
    return check;
  }
  check.server_version = *version;
  // Without the keyboard's own version there is nothing to compare with.
  if (kind == UpdateKind::Firmware && source.current_version.empty()) {
    check.reason = "the keyboard's firmware version is not known";
    return check;
  }
  check.newer = IsNewer(kind, source.current_version, check.server_version);
  return check;
}

// The steps run in this order: version, address, folder, old program removed, digest, archive,
// verification, unpacking.
DownloadOutcome DownloadUpdate(UpdateKind kind, const std::string& base_url,
                               const std::string& server_version,
                               const std::filesystem::path& folder,
                               const std::function<void(int)>& progress_report,
                               const StopFlag* stop) {
  DownloadOutcome outcome;
  const auto version = SanitizeServerVersion(server_version);
  // The version must already be in sanitized form: " 1.2" sanitizes to "1.2" but differs from it,
  // so it is refused; unchecked text never reaches file names or addresses.
  if (!version || *version != server_version) {
    outcome.reason = "no usable server version is known; check for updates first";
    return outcome;
  }
  if (base_url.empty()) {
    outcome.reason = std::string("no ") + UpdateKindName(kind) + " update address is configured";
    return outcome;
  }
  if (!platform::EnsureFolder(folder)) {
    outcome.reason = "cannot create the folder " + folder.string();
    return outcome;
  }
  const UpdatePackage package = PackageFor(kind, *version);
  DownloadProgress progress(progress_report);
  progress.Started();
  // The stop flag is read once here, before anything is deleted; after that it is only passed on
  // to the fetches.
  if (stop && stop->load()) {
    outcome.reason = "stopped";
    return outcome;
  }
  // A program left by an earlier download must never be taken for this one's.
  std::error_code error;
  std::filesystem::remove(folder / package.program, error);
  // remove reports no error when the file is absent, so only a program that exists and cannot be
  // deleted stops the download.
  if (error) {
    outcome.reason = "cannot replace " + (folder / package.program).string();
    return outcome;
  }

  // The digest comes first: a package that cannot be verified is not worth downloading.
  const std::string digest_url = PackageUrl(base_url, package.digest);
  std::string digest_text;
  const auto digest_fetch = FetchText(digest_url, kMaxSmallFile, digest_text, stop);
  if (!digest_fetch.ok) {
    outcome.reason =
        "cannot verify " + package.archive + ": " +
        (digest_fetch.status == 404 ? "the server publishes no SHA-256 for it (" + digest_url + ")"
                                    : digest_fetch.reason);
    return outcome;
  }
  const std::string expected = ParseDigest(digest_text);
  if (expected.empty()) {
    outcome.reason =
        "cannot verify " + package.archive + ": " + digest_url + " does not hold a SHA-256";
    return outcome;
  }

  const auto archive = folder / package.archive;
  std::string actual;
  // FetchFile writes the archive and fills actual, which must equal the parsed lower-case digest
  // character for character.
  const auto fetched =
      FetchFile(PackageUrl(base_url, package.archive), archive, progress, actual, stop);
  if (!fetched.ok) {
    outcome.reason = fetched.reason;
    return outcome;
  }
  if (actual != expected) {
    std::filesystem::remove(archive, error);
    outcome.reason = package.archive + " does not match its published SHA-256; it was deleted";
    return outcome;
  }
  // Progress is marked finished only after verification, so a refused archive never reports
  // completion.
  progress.Finished();

  const UnpackOutcome unpacked = UnpackProgram(archive, package.program, folder);
  // The archive is deleted whether or not unpacking succeeded; an error from this removal is
  // ignored.
  std::filesystem::remove(archive, error);
  if (!unpacked.ok) {
    outcome.reason = unpacked.reason;
    return outcome;
  }
  outcome.ok = true;
  outcome.program = unpacked.program;
  return outcome;
}

bool StartInstaller(const DownloadOutcome& download, std::string& reason) {
  reason.clear();
  if (!download.ok || download.program.empty()) {
    reason = "nothing was downloaded to start";
    return false;
  }
  std::error_code error;
  // symlink_status does not follow links, so the program must itself be a regular file, and one
  // removed since the download is caught here.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(download.program, error))) {
    reason = download.program.string() + " is gone";
    return false;
  }
  if (!platform::Get<platform::Shell>().Launch(download.program, {}, false)) {
    reason = "cannot start " + download.program.string();
    return false;
  }
  return true;
}

void Updater::SetSource(UpdateKind kind, UpdateSource source) {
  std::lock_guard lock(mutex_);
  StateOf(kind).source = std::move(source);
}

// The source is copied under the lock and the check runs unlocked, so a slow server never blocks
// UpdateAvailable or ServerVersion.
UpdateCheck Updater::Check(UpdateKind kind, const StopFlag* stop) {
  UpdateSource source;
  {
    std::lock_guard lock(mutex_);
    source = StateOf(kind).source;
  }
  UpdateCheck check = CheckForUpdate(kind, source, stop);
  std::lock_guard lock(mutex_);
  auto& state = StateOf(kind);
  // A failed check keeps what an earlier one found.
  if (!check.server_version.empty()) {
    state.server_version = check.server_version;
    state.newer = check.newer;
  }
  return check;
}

bool Updater::UpdateAvailable(UpdateKind kind) const {
  std::lock_guard lock(mutex_);
  return StateOf(kind).newer;
}

std::string Updater::ServerVersion(UpdateKind kind) const {
  std::lock_guard lock(mutex_);
  return StateOf(kind).server_version;
}

// The whole state is copied under the lock; before a successful Check the server version is empty,
// so DownloadUpdate refuses with its reason.
DownloadOutcome Updater::Download(UpdateKind kind, const std::filesystem::path& folder,
                                  const std::function<void(int)>& progress, const StopFlag* stop) {
  State state;
  {
    std::lock_guard lock(mutex_);
    state = StateOf(kind);
  }
  return DownloadUpdate(kind, state.source.base_url, state.server_version, folder, progress, stop);
}

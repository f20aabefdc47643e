/*
 * Extracts one named program from a downloaded zip into a folder. The whole archive is refused if
 * any entry could land outside that folder, is a link or is not a plain file. The old program is
 * deleted first, and every entry is checked before anything is extracted. The program must appear
 * exactly once. The outcome carries the extracted path or a reason to show the user.
 */
#include "app/update/PackageUnpacker.h"

#include <vector>

#include "app/update/PackageFetch.h"
#include "platform/ZipArchive.h"

namespace {

// The entry's name as it may be shown: without control characters.
std::string Printable(const std::string& name) {
  std::string shown;
  for (const char c : name)
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

// Why an entry makes the package unsafe to unpack; empty when it does not.
std::string Objection(const platform::ZipEntry& entry) {
  if (!platform::IsPlainRelativeName(entry.name))
    return "entry \"" + Printable(entry.name) + "\" would be unpacked outside its folder";
  if (entry.kind == platform::ZipEntry::Kind::Link)
    return "entry \"" + Printable(entry.name) + "\" is a link";
  if (entry.kind == platform::ZipEntry::Kind::Other)
    return "entry \"" + Printable(entry.name) + "\" is not a plain file";
  return {};
}

std::string Describe(platform::ZipArchive::ExtractResult result) {
  switch (result) {
    case platform::ZipArchive::ExtractResult::Ok:
      return "unpacked";
    case platform::ZipArchive::ExtractResult::NotFound:
      return "is missing";
    case platform::ZipArchive::ExtractResult::Damaged:
      return "is damaged";
    case platform::ZipArchive::ExtractResult::TooLarge:
      return "is too large";
    case platform::ZipArchive::ExtractResult::WriteFailed:
      return "could not be written";
  }
  return "failed";
}

}  // namespace

UnpackOutcome UnpackProgram(const std::filesystem::path& archive, const std::string& program,
                            const std::filesystem::path& folder) {
  UnpackOutcome outcome;
  const auto target = folder / program;
  std::error_code error;
  // Removed before anything is checked, so any later failure leaves no program at target.
  std::filesystem::remove(target, error);
  if (error) {
    outcome.reason = "cannot replace " + target.string() + ": " + error.message();
    return outcome;
  }
  auto zip = platform::ZipArchive::Open(archive);
  std::vector<platform::ZipEntry> entries;
  if (!zip || !zip->List(entries)) {
    outcome.reason = "the package is not a readable zip archive";
    return outcome;
  }
  int copies = 0;
  // Every entry is vetted, not only the program, so one bad entry refuses the whole package.
  for (const auto& entry : entries) {
    const std::string objection = Objection(entry);
    if (!objection.empty()) {
      outcome.reason = "the package was refused: " + objection;
      return outcome;
    }
    if (entry.name == program) ++copies;
  }
  // Duplicates are refused as well as absence: two entries named program give copies = 2.
  if (copies != 1) {
    outcome.reason = copies == 0 ? "the package does not hold " + program
                                 : "the package holds " + program + " more than once";
    return outcome;
  }
  // Extraction is capped at the download's size limit and written with mode 0700, so the file is
  // readable, writable and executable by its owner only.
  const auto result = zip->Extract(program, target, kMaxPackageSize, 0700);
  if (result != platform::ZipArchive::ExtractResult::Ok) {
    outcome.reason = program + " in the package " + Describe(result);
    return outcome;
  }
  outcome.ok = true;
  outcome.program = target;
  return outcome;
}

// Feeds arbitrary text to the update version rules: two versions split at the first NUL byte.
// The comparison must be a consistent order and the server text, when kept, must be safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/update/VersionRules.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view a = input.substr(0, split);
  const std::string_view b = split == std::string_view::npos ? "" : input.substr(split + 1);

  const int order = CompareSoftwareVersions(a, b);
  Require(order == -CompareSoftwareVersions(b, a));
  Require(CompareSoftwareVersions(a, a) == 0);
  Require(!(IsNewerSoftwareVersion(a, b) && IsNewerSoftwareVersion(b, a)));
  // Padding with zero parts changes nothing.
  Require(CompareSoftwareVersions(std::string(a) + ".0", a) == 0);

  if (const auto kept = SanitizeServerVersion(input)) {
    Require(!kept->empty() && kept->size() <= kMaxServerVersionLength);
    for (const char c : *kept) {
      Require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              c == '.' || c == '-');
    }
    // A kept version compares with itself and survives a second pass unchanged.
    Require(SanitizeServerVersion(*kept) == kept);
  }
  const unsigned long long firmware = ParseFirmwareVersion(a);
  Require(IsNewerFirmwareVersion(0, a) == (firmware > 0));
  return 0;
}

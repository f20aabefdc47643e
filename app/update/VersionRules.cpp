/*
 * Cleans the server's version text and compares versions: software versions part by part, firmware
 * versions as hexadecimal numbers. SanitizeServerVersion drops a UTF-8 byte order mark and
 * surrounding white space before checking length and characters; CompareSoftwareVersions walks
 * both texts with NextPart and compares each part's digits through NumberOf and CompareNumbers.
 */
#include "app/update/VersionRules.h"

#include <cstdio>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsVersionCharacter(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leading digits of one version part without its leading zeros ("007" gives "7", "x" gives
// ""), so parts of any length compare as numbers without overflowing.
std::string_view NumberOf(std::string_view part) {
  while (!part.empty() && IsSpace(part.front()))
    part.remove_prefix(1);
  size_t digits = 0;
  while (digits < part.size() && IsDigit(part[digits]))
    ++digits;
  part = part.substr(0, digits);
  while (!part.empty() && part.front() == '0')
    part.remove_prefix(1);
  return part;
}

int CompareNumbers(std::string_view a, std::string_view b) {
  // Digits without leading zeros compare first by length, then as text: "10" beats "9" because it
  // is longer, "12" beats "11" by character.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Takes the next '.'-separated part off `text`; an exhausted text gives empty parts (zeros).
std::string_view NextPart(std::string_view& text) {
  const size_t dot = text.find('.');
  const std::string_view part = text.substr(0, dot);
  // Without a dot the whole text is the part and text becomes empty; the comparison loop ends once
  // both texts are used up.
  text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  return part;
}

}  // namespace

std::optional<std::string> SanitizeServerVersion(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxServerVersionLength) return std::nullopt;
  for (const char c : text) {
    if (!IsVersionCharacter(c)) return std::nullopt;
  }
  return std::string(text);
}

int CompareSoftwareVersions(std::string_view a, std::string_view b) {
  // "1.2" has two parts; so does "1.2." (its last one empty, a zero).
  while (!a.empty() || !b.empty()) {
    // "1.10" against "1.9": parts 1 and 1 tie, then "10" is longer than "9", giving 1.
    const int order = CompareNumbers(NumberOf(NextPart(a)), NumberOf(NextPart(b)));
    if (order != 0) return order;
  }
  return 0;
}

bool IsNewerSoftwareVersion(std::string_view current, std::string_view server) {
  return CompareSoftwareVersions(server, current) > 0;
}

std::string FirmwareVersionText(int keyboard_version) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(keyboard_version));
  return text;
}

unsigned long long ParseFirmwareVersion(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  // A "0x" prefix is dropped only when something follows it; "0x" alone reads its 0, stops at x
  // and gives 0.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  unsigned long long value = 0;
  // kCeiling is the largest value that can still take another digit: kCeiling * 16 + 15 equals
  // ~0ULL.
  constexpr unsigned long long kCeiling = ~0ULL >> 4;
  for (const char c : text) {
    const int digit = HexValue(c);
    // Reading stops at the first character that is not hexadecimal, so "105-beta" reads as 0x105.
    if (digit < 0) break;
    // Clamped rather than wrapped, so a long text can never come out small.
    value = value > kCeiling ? ~0ULL : value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

bool IsNewerFirmwareVersion(int keyboard_version, std::string_view server) {
  // The version goes through unsigned before widening, so a negative keyboard version compares as
  // its large unsigned value.
  return static_cast<unsigned long long>(static_cast<unsigned>(keyboard_version)) <
         ParseFirmwareVersion(server);
}

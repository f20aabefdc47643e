#pragma once

#include <optional>
#include <string>
#include <string_view>

// The longest version text the update server may send.
constexpr size_t kMaxServerVersionLength = 10;

// The update server's version text, made safe to become part of file names, addresses and the
// path of a program that is started: white space around it removed; nothing when what is left is
// empty, longer than kMaxServerVersionLength, or holds anything but 0-9, A-Z, a-z, '.' and '-'.
std::optional<std::string> SanitizeServerVersion(std::string_view text);

// Compares program versions part by part ("1.0.10"): parts are split at '.', read as whole
// numbers from their leading digits (none is 0), and a version with fewer parts is padded with
// zeros, so "1.1" equals "1.1.0". Negative when `a` is older, 0 when equal, positive when newer.
int CompareSoftwareVersions(std::string_view a, std::string_view b);

// Only a strictly greater version is an update; an equal or older one never is.
bool IsNewerSoftwareVersion(std::string_view current, std::string_view server);

// The keyboard reports its firmware version as a number that is written in hexadecimal digits
// (0x0105 is "105"); the server's text is read the same way, from its leading hexadecimal digits.
std::string FirmwareVersionText(int keyboard_version);
unsigned long long ParseFirmwareVersion(std::string_view text);
bool IsNewerFirmwareVersion(int keyboard_version, std::string_view server);

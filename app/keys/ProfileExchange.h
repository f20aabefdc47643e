#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/keys/ExchangeResult.h"
#include "app/store/DataStore.h"

// Exporting a profile to an exchange file and importing one, as the key page's buttons and
// keyvanectl do. Neither changes which profile is current: after a done import the caller makes
// result.profile current and active (ProfileBook::Select), which also applies its assignments.

// Writes the profile's layer 0 assignments and the macros they play to `file`, named as the
// profile list shows it in `language`. A key whose macro no longer exists is written without a
// "macroinfo", so an import leaves it unassigned.
ExchangeResult ExportProfileFile(DataStore& store, int profile, int language,
                                 const std::filesystem::path& file);

// Adds the profile of `file`, named after the file up to its first ".", with its assignments,
// in one transaction. Macros that exist with the same name and id are played as they are; the
// others are made anew and the keys point at the new ones. A file the program cannot take
// (damaged, too large, out of its limits) or a failed write changes nothing.
ExchangeResult ImportProfileFile(DataStore& store, const std::filesystem::path& file);

// The same for a document already read, with the name the profile gets.
ExchangeResult ImportProfileDocument(DataStore& store, std::string_view bytes,
                                     const std::wstring& profile_name,
                                     const std::string& system_code_page = "");

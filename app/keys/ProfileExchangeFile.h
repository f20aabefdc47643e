#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/keys/ExchangeResult.h"
#include "app/store/StoreRecords.h"

// A profile exchange file: a profile's layer 0 key assignments with the macros they play, as
// XML. The root "profile" holds one "profileinfo" (name), one "keyitems" with an "item" per
// assignment, then one "macroinfo" per assignment of kind 3, in the order of those assignments
// (a macro played by two keys is there twice), each with its "macroitems".
struct ExchangeMacro {
  MacroInfo info;                // macro_id, name, play_times, delay_type, delay_time
  std::vector<MacroItem> items;  // desc, type, value, delay_time; record_index is the position
};

struct ProfileExchangeFile {
  std::wstring name;                // the profile's name as the list shows it
  std::vector<KeyAssignment> keys;  // fn_layer to macro_desc
  std::vector<ExchangeMacro> macros;
};

// A profile file is far smaller than this; anything larger is refused unread.
constexpr size_t kMaxProfileFileBytes = 16 * 1024 * 1024;

// The document as UTF-8, starting with <?xml version="1.0" encoding="UTF-8"?> and CR LF.
std::string WriteProfileExchangeFile(const ProfileExchangeFile& file);

// Reads a document in any encoding the XML reader takes. Numbers are read by their leading
// digits, 0 when absent; texts empty when absent. NotAProfileFile when it is not well-formed or
// has no "profile" root; ValueOutOfRange for a number that does not fit.
// `system_code_page` as XmlDocument::Parse takes it.
ExchangeResult ReadProfileExchangeFile(std::string_view bytes, ProfileExchangeFile& file,
                                       const std::string& system_code_page = "");

// Whether the program takes the file as a profile: the rules the key page and the macro page
// apply. Keys are keys of the key map other than Fn, on layer 0, with kinds and values the
// program knows; at most 64 counted assignments; macros with a name, 1 to 99 plays, a delay
// mode 1 to 3 and delays of 0 to 31000 ms.
ExchangeResult CheckProfileExchangeFile(const ProfileExchangeFile& file);

// The profile name a file gives: its name up to the first "." ("Fast.combo.xml" gives "Fast").
std::wstring ProfileNameOfFile(const std::wstring& file_name);

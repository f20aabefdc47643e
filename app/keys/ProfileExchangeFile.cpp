/*
 * Writes a profile exchange document as XML and reads one back, then checks what was read against
 * the program's limits. Reading only collects: the key items, each macroinfo with its steps, and
 * the first numeric attribute that does not fit an int, which refuses the file once the whole read
 * is done. CheckProfileExchangeFile then tests the keys and each macro, stopping at the first
 * refusal. The attribute names WriteProfileExchangeFile sets are the ones the reader looks for.
 */
#include "app/keys/ProfileExchangeFile.h"

#include <cwctype>
#include <limits>
#include <map>
#include <optional>

#include "app/keys/AssignmentKind.h"
#include "app/keys/BlockedWords.h"
#include "app/keys/KeyFunctions.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlWriter.h"

namespace {

using Status = ExchangeResult::Status;

// Upper bound in milliseconds for a macro's fixed delay and for each step's wait.
constexpr int kLongestDelayMs = 31000;
constexpr int kMinPlayTimes = 1;
constexpr int kMaxPlayTimes = 99;
constexpr int kFirstDelayType = 1;  // recorded delays
constexpr int kLastDelayType = 3;   // a fixed delay
// Key codes are HID usages below the key map's empty cell 0xFF.
constexpr int kLastKeyCode = 254;
// Recorded key events carry a virtual-key code.
constexpr int kLastVirtualKey = 255;
// Wide codes travel as 16 bits.
constexpr int kLastWideCode = 0xFFFF;
// Copies of copies get names longer than the editor's 10 characters ("Macro 1 - 1 - 1"), so a
// macro name is only held to this.
constexpr size_t kMaxMacroNameLength = 64;

// --- Reading ---

// The leading digits of a text (after blanks and a sign), 0 when there are none; nothing when
// the number does not fit an int.
std::optional<int> LeadingNumber(const std::wstring& text) {
  // Examples: "  -12ab" gives -12, "abc" and "" give 0, and "3000000000" gives nothing.
  size_t at = 0;
  while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  long long value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    value = value * 10 + (text[at] - L'0');
    // Digits stop being added once the value passes INT_MAX + 1, so long digit runs cannot
    // overflow the long long. INT_MAX + 1 itself is let through so that "-2147483648" can become
    // INT_MIN.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Only a positive 2147483648 gets here above the int range, and it is refused.
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Reads the numeric attributes of the element the cursor found; the first that does not fit
// is named in `bad`.
class AttributeReader {
 public:
  explicit AttributeReader(const XmlDocument& document) : document_(document) {}

  // A value that does not fit leaves `value` as it was, and only the first such attribute is
  // named.
  void Number(const wchar_t* name, int& value) {
    const auto number = LeadingNumber(document_.GetAttrib(name));
    if (number) {
      value = *number;
    } else if (bad.empty()) {
      bad = name;
    }
  }
  std::wstring Text(const wchar_t* name) const { return document_.GetAttrib(name); }

  std::wstring bad;

 private:
  const XmlDocument& document_;
};

// Each read comes from the element the document's cursor last found.
KeyAssignment ReadKeyItem(AttributeReader& read) {
  KeyAssignment key;
  read.Number(L"fn_layer", key.fn_layer);
  read.Number(L"key_code", key.key_code);
  read.Number(L"layout_value", key.layout_value);
  key.layout_desc = read.Text(L"layout_desc");
  read.Number(L"macro_type", key.macro_type);
  read.Number(L"macro_value", key.macro_value);
  read.Number(L"macro_value2", key.macro_value2);
  read.Number(L"macro_value3", key.macro_value3);
  key.macro_desc = read.Text(L"macro_desc");
  return key;
}

void ReadMacroItems(XmlDocument& document, AttributeReader& read, ExchangeMacro& macro) {
  // Without a macroitems element, or with one that cannot be entered, the macro keeps no steps.
  if (!document.FindElem(L"macroitems") || !document.IntoElem()) return;
  while (document.FindElem(L"item")) {
    MacroItem item;
    item.desc = read.Text(L"desc");
    read.Number(L"type", item.type);
    read.Number(L"value", item.value);
    read.Number(L"delay_time", item.delay_time);
    // record_index is the step's 0-based position in the file.
    item.record_index = static_cast<int>(macro.items.size());
    macro.items.push_back(std::move(item));
  }
  document.OutOfElem();
}

ExchangeResult Refused(Status status, std::string detail) {
  ExchangeResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

// --- Checking ---

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// Whether the program knows the kind and takes the value for it.
bool IsKnownFunction(int kind, int value) {
  // Example: kKindDisabled with value 1 is known, and with 0 it is not. A macro kind takes any
  // positive id; whether that macro exists is settled at import.
  switch (kind) {
    case kKindFactory:
      return value == 0;  // no function: the key keeps its own
    case kKindDisabled:
      return value == 1;
    case kKindKey:
      return InRange(value, kFirstKeyboardUsage, kLastKeyboardUsage) ||
             FindMediaFunction(value) != nullptr;
    case kKindMacro:
      return value > 0;
    case kKindMouseButton:
      return FindMouseButton(value) != nullptr;
    case kKindShortcut:
      return IsShortcut(value);
    case kKindWideKey:
      return InRange(value, kFirstWideCode, kLastWideCode);
    case kKindImported6:
    case kKindImported8:
    case kKindImported9:
    case kKindImported10:
    case kKindImported11:
      return true;  // kept as they stand; they have no action
    default:
      return false;
  }
}

ExchangeResult CheckKeys(const std::vector<KeyAssignment>& keys) {
  // Every item is checked, but the map keeps one kind per key code, so a key listed twice counts
  // once, with its last kind. Example: key 4 listed first as a macro and then as factory counts
  // only as factory.
  std::map<int, int> kind_of_key;  // a later item for the same key replaces an earlier one
  for (const KeyAssignment& key : keys) {
    const std::string which = "key " + std::to_string(key.key_code);
    if (key.fn_layer != kKeyLayer)
      return Refused(Status::ValueOutOfRange,
                     which + " is on Fn layer " + std::to_string(key.fn_layer) + ", not 0");
    // Codes run from 1 to kLastKeyCode, so 0 and anything from 255 up are refused.
    if (!InRange(key.key_code, 1, kLastKeyCode))
      return Refused(Status::ValueOutOfRange,
                     "key code " + std::to_string(key.key_code) + " is not a key of the keyboard");
    if (key.key_code == kFnKeyCode)
      return Refused(Status::ValueOutOfRange, "the Fn key cannot be reassigned");
    if (!IsKnownFunction(key.macro_type, key.macro_value))
      return Refused(Status::ValueOutOfRange,
                     which + " has function " + std::to_string(key.macro_type) + ":" +
                         std::to_string(key.macro_value) + ", which the program does not know");
    kind_of_key[key.key_code] = key.macro_type;
  }
  int counted = 0;
  for (const auto& [key_code, kind] : kind_of_key)
    counted += CountsTowardLimit(kind) ? 1 : 0;
  if (counted > kMaxCountedAssignments)
    return Refused(Status::TooManyAssignments, std::to_string(counted) +
                                                   " keys are assigned; a profile holds at most " +
                                                   std::to_string(kMaxCountedAssignments));
  return {};
}

// The checks run in order and the first failure is returned, so a macro with several bad values
// reports only the first.
ExchangeResult CheckMacro(const ExchangeMacro& macro) {
  const MacroInfo& info = macro.info;
  const std::string which = "macro " + std::to_string(info.macro_id);
  if (info.macro_id <= 0) return Refused(Status::ValueOutOfRange, which + " has no valid id");
  if (info.name.empty() || ContainsBlockedWord(info.name))
    return Refused(Status::MacroNameRefused, which + " has an empty or blocked name");
  if (info.name.size() > kMaxMacroNameLength)
    return Refused(
        Status::ValueOutOfRange,
        which + " has a name longer than " + std::to_string(kMaxMacroNameLength) + " characters");
  if (!InRange(info.play_times, kMinPlayTimes, kMaxPlayTimes))
    return Refused(Status::ValueOutOfRange,
                   which + " plays " + std::to_string(info.play_times) + " times, not 1 to 99");
  if (!InRange(info.delay_type, kFirstDelayType, kLastDelayType))
    return Refused(Status::ValueOutOfRange,
                   which + " has delay mode " + std::to_string(info.delay_type) + ", not 1 to 3");
  if (!InRange(info.delay_time, 0, kLongestDelayMs))
    return Refused(
        Status::ValueOutOfRange,
        which + " has a fixed delay of " + std::to_string(info.delay_time) + " ms, not 0 to 31000");
  for (const MacroItem& item : macro.items) {
    // Step numbers in messages count from 1, while record_index counts from 0.
    const std::string step = which + " step " + std::to_string(item.record_index + 1);
    if (!InRange(item.delay_time, 0, kLongestDelayMs))
      return Refused(Status::ValueOutOfRange,
                     step + " waits " + std::to_string(item.delay_time) + " ms, not 0 to 31000");
    // Other item types are kept as they stand and are not key events.
    const bool key_event = item.type == 2 || item.type == 3;
    // Key events must carry 0 to 255; other step types may carry any value.
    if (key_event && !InRange(item.value, 0, kLastVirtualKey))
      return Refused(Status::ValueOutOfRange,
                     step + " has key code " + std::to_string(item.value) + ", not 0 to 255");
  }
  return {};
}

}  // namespace

std::string WriteProfileExchangeFile(const ProfileExchangeFile& file) {
  XmlWriter writer;
  // The document is a profile element holding profileinfo with the name, then keyitems with one
  // item per key, then one macroinfo per macro, each with its macroitems.
  writer.StartElement(L"profile");
  writer.StartElement(L"profileinfo");
  writer.SetAttribute(L"name", file.name);
  writer.EndElement();
  writer.StartElement(L"keyitems");
  for (const KeyAssignment& key : file.keys) {
    writer.StartElement(L"item");
    writer.SetAttribute(L"fn_layer", key.fn_layer);
    writer.SetAttribute(L"key_code", key.key_code);
    writer.SetAttribute(L"layout_value", key.layout_value);
    writer.SetAttribute(L"layout_desc", key.layout_desc);
    writer.SetAttribute(L"macro_type", key.macro_type);
    writer.SetAttribute(L"macro_value", key.macro_value);
    writer.SetAttribute(L"macro_value2", key.macro_value2);
    writer.SetAttribute(L"macro_value3", key.macro_value3);
    writer.SetAttribute(L"macro_desc", key.macro_desc);
    writer.EndElement();
  }
  writer.EndElement();
  for (const ExchangeMacro& macro : file.macros) {
    writer.StartElement(L"macroinfo");
    writer.SetAttribute(L"name", macro.info.name);
    writer.SetAttribute(L"macro_id", macro.info.macro_id);
    // Play times, delay mode and fixed delay are written as "times", "type" and "delaytime", the
    // names ReadProfileExchangeFile reads back.
    writer.SetAttribute(L"times", macro.info.play_times);
    writer.SetAttribute(L"type", macro.info.delay_type);
    writer.SetAttribute(L"delaytime", macro.info.delay_time);
    writer.StartElement(L"macroitems");
    // record_index is not written; the reader rebuilds it from the order of the items.
    for (const MacroItem& item : macro.items) {
      writer.StartElement(L"item");
      writer.SetAttribute(L"desc", item.desc);
      writer.SetAttribute(L"type", item.type);
      writer.SetAttribute(L"value", item.value);
      writer.SetAttribute(L"delay_time", item.delay_time);
      writer.EndElement();
    }
    writer.EndElement();
    writer.EndElement();
  }
  writer.EndElement();
  return writer.ToUtf8();
}

ExchangeResult ReadProfileExchangeFile(std::string_view bytes, ProfileExchangeFile& file,
                                       const std::string& system_code_page) {
  // The output is cleared first. After a refusal it may still hold what was read before the
  // refusal.
  file = {};
  // Checked before parsing, so an oversized input is refused without being parsed.
  if (bytes.size() > kMaxProfileFileBytes)
    return Refused(Status::FileUnreadable, "the file is larger than a profile file can be");
  XmlDocument document;
  if (document.Parse(bytes, system_code_page) != XmlDocument::LoadResult::Ok)
    return Refused(Status::NotAProfileFile, document.Error());
  if (!document.FindElem(L"profile") || !document.IntoElem())
    return Refused(Status::NotAProfileFile, "the file has no \"profile\" element");

  AttributeReader read(document);
  // A missing profileinfo leaves the name empty; ImportProfileDocument names the profile from its
  // own argument anyway.
  if (document.FindElem(L"profileinfo")) file.name = read.Text(L"name");
  // The cursor goes back to the start of profile, so keyitems and macroinfo are found in any order
  // among the children.
  document.ResetMainPos();
  if (document.FindElem(L"keyitems") && document.IntoElem()) {
    while (document.FindElem(L"item"))
      file.keys.push_back(ReadKeyItem(read));
    document.OutOfElem();
  }
  document.ResetMainPos();
  // Every macroinfo child is read, including ones that no key plays.
  while (document.FindElem(L"macroinfo")) {
    ExchangeMacro macro;
    macro.info.name = read.Text(L"name");
    read.Number(L"macro_id", macro.info.macro_id);
    read.Number(L"times", macro.info.play_times);
    read.Number(L"type", macro.info.delay_type);
    read.Number(L"delaytime", macro.info.delay_time);
    if (document.IntoElem()) {
      ReadMacroItems(document, read, macro);
      document.OutOfElem();
    }
    file.macros.push_back(std::move(macro));
  }
  // Too-large numbers are reported only after everything is read, naming the first bad attribute.
  if (!read.bad.empty()) {
    std::string name(read.bad.begin(), read.bad.end());
    return Refused(Status::ValueOutOfRange, "a \"" + name + "\" value is too large");
  }
  return {};
}

ExchangeResult CheckProfileExchangeFile(const ProfileExchangeFile& file) {
  ExchangeResult keys = CheckKeys(file.keys);
  if (!keys.Done()) return keys;
  // The number of macros is bounded by kMaxCountedAssignments before any single macro is checked.
  if (file.macros.size() > static_cast<size_t>(kMaxCountedAssignments))
    return Refused(Status::ValueOutOfRange,
                   "the file holds more macros than a profile's keys can play");
  for (const ExchangeMacro& macro : file.macros) {
    ExchangeResult checked = CheckMacro(macro);
    if (!checked.Done()) return checked;
  }
  return {};
}

std::wstring ProfileNameOfFile(const std::wstring& file_name) {
  // find gives npos when there is no dot, so the whole name is kept. Example: "Work.v2.xml" and
  // "Work" both give "Work", and ".xml" gives "", which CheckName refuses.
  return file_name.substr(0, file_name.find(L'.'));
}

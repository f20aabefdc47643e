/*
 * Gives each import or export outcome the text and caption numbers of its message, plus a warning
 * text for a done import that left macros or keys out. MessageText and CaptionText look up the
 * same pair through MessageOf, so they always agree.
 */
#include "app/keys/ExchangeResult.h"

#include "app/shell/DefaultNames.h"

namespace {

// Texts of the language files.
constexpr int kTextExportCaption = 152;
constexpr int kTextSelectProfileToExport = 154;
constexpr int kTextTooManyProfiles = 295;
constexpr int kTextMacroNameBlocked = 621;
constexpr int kTextImportCaption = 910;
constexpr int kTextImported = 911;
constexpr int kTextFileUnreadable = 912;
constexpr int kTextNotAProfileFile = 913;
constexpr int kTextValueOutOfRange = 914;
constexpr int kTextTooManyAssignments = 915;
constexpr int kTextFileNameTooLong = 916;
constexpr int kTextImportNotStored = 917;
constexpr int kTextExportNotWritten = 918;
constexpr int kTextImportLeftOut = 919;
constexpr int kTextFileNameRefused = 920;

struct Message {
  int text;
  int caption;
};

Message MessageOf(ExchangeResult::Status status) {
  using Status = ExchangeResult::Status;
  switch (status) {
    case Status::Done:
      return {kTextImported, kTextImportCaption};
    case Status::NoSuchProfile:
      return {kTextSelectProfileToExport, kTextExportCaption};
    case Status::FileNotWritten:
      return {kTextExportNotWritten, kTextExportCaption};
    case Status::FileUnreadable:
      return {kTextFileUnreadable, kTextImportCaption};
    case Status::NotAProfileFile:
      return {kTextNotAProfileFile, kTextImportCaption};
    case Status::ValueOutOfRange:
      return {kTextValueOutOfRange, kTextImportCaption};
    case Status::TooManyAssignments:
      return {kTextTooManyAssignments, kTextImportCaption};
    case Status::TooManyProfiles:
      // This is the same text and caption pair that ChangeResult gives its TooManyProfiles
      // refusal.
      return {kTextTooManyProfiles, kTextProfileWord};
    case Status::NameRefused:
      return {kTextFileNameRefused, kTextImportCaption};
    case Status::NameTooLong:
      return {kTextFileNameTooLong, kTextImportCaption};
    case Status::MacroNameRefused:
      return {kTextMacroNameBlocked, kTextImportCaption};
    case Status::StoreFailed:
      return {kTextImportNotStored, kTextImportCaption};
  }
  // The switch names every status, so this fallback is reached only by a value outside the
  // enumeration.
  return {0, 0};
}

}  // namespace

int ExchangeResult::MessageText() const {
  return MessageOf(status).text;
}

int ExchangeResult::CaptionText() const {
  return MessageOf(status).caption;
}

int ExchangeResult::WarningText() const {
  // A refused or failed import gives 0 here even when its lists are filled; only a done import
  // warns.
  return Done() && LeftSomethingOut() ? kTextImportLeftOut : 0;
}

#pragma once

#include <string>
#include <vector>

// The outcome of exporting a profile to a file or importing one. A refusal or failure changes
// nothing; it names the message the program shows (a text number and a caption number) and says
// in English what was wrong, for the command line.
struct ExchangeResult {
  enum class Status {
    Done,
    NoSuchProfile,       // export: no profile selected, or it no longer exists
    FileNotWritten,      // export: the file could not be written
    FileUnreadable,      // import: missing, unreadable or too large
    NotAProfileFile,     // import: not well-formed, or no "profile" root
    ValueOutOfRange,     // import: a key, function, macro setting or delay the program refuses
    TooManyAssignments,  // import: more assigned keys than a profile may hold
    TooManyProfiles,     // import: the most profiles there may be exist already
    NameRefused,         // import: the file's name gives no profile name, or a blocked one
    NameTooLong,         // import: the file's name gives a profile name that is too long
    MacroNameRefused,    // import: a macro name is empty or blocked
    StoreFailed,         // import: the database did not take it; it holds what it held
  };

  Status status = Status::Done;
  std::string detail;  // what exactly was refused (English); empty when done
  int profile = 0;     // the exported or the imported profile

  // Import only: the macros made for it, and what it left out.
  std::vector<int> created_macros;
  std::vector<std::wstring> macros_not_imported;  // their names: the database refused them
  std::vector<int> keys_without_macro;  // key codes imported unassigned: their macro is missing

  bool Done() const { return status == Status::Done; }
  // A done import that left something out: the program says so (WarningText()).
  bool LeftSomethingOut() const {
    return !macros_not_imported.empty() || !keys_without_macro.empty();
  }
  // The message and caption the program shows; a done import shows text 911 (an export that is
  // done shows nothing).
  int MessageText() const;
  int CaptionText() const;
  // The text saying what a done import left out; 0 when it left out nothing.
  int WarningText() const;
};

// keyvanectl profile: the profiles of the current model, as the key assignment page keeps them.
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/ctl/commands/ProfileVerbs.h"
#include "app/keys/ProfileBook.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"

namespace {

// A function-local static is built on its first call. Registrations in other files run during
// static initialisation, in an order C++ leaves open across files, and this way they always find
// the table constructed before they push into it.
std::vector<ProfileVerb>& VerbTable() {
  static std::vector<ProfileVerb> table;
  return table;
}

// Opens the database and reads the profiles as the program does at start, which makes the first
// three when there are none.
struct OpenBook {
  // Filled by CtlOpenModelStore when the model's database is opened.
  CtlModel model;
  // Declared before book, so it is destroyed after the book that was constructed with it.
  AssignmentObserver observer;  // the running program picks the change up itself
  std::unique_ptr<ProfileBook> book;

  // Opening can change the database, because Load makes the first profiles when there are none, so
  // even list may write. On either failure a message is already printed and false comes back;
  // every caller then exits with 1.
  bool Open() {
    if (!CtlOpenModelStore(model)) return false;
    book = std::make_unique<ProfileBook>(DataStore::Instance(), observer, CtlLanguage());
    if (!book->Load()) {
      CtlFail("the database holds no profile and none could be made");
      return false;
    }
    return true;
  }
};

// Exit code 2 marks a mistake in the command line, while 1 marks a failure during the work.
int Usage(const std::string& message) {
  CtlFail(message);
  return 2;
}

// Also rejects 0, so "profile delete 0" is a usage error rather than a refused change.
bool ParseProfileId(const std::string& word, int& id) {
  return CtlParseId(word, id) && id > 0;
}

// Prints what a change did, or why it was refused.
int Report(const ChangeResult& result, const ProfileBook& book, const char* done) {
  // Only a Done result prints `done`, followed by the profile's shown name; if the id has no row
  // in the book, the name prints as empty quotes. Every other status goes through CtlRefuse with
  // its own message, and a status not listed gets the general one.
  switch (result.status) {
    case ChangeResult::Status::Done: {
      const int row = book.RowOf(result.id);
      const std::string name =
          row < 0 ? "" : platform::ToUtf8(book.Rows()[static_cast<size_t>(row)].shown);
      std::printf("%s profile %d \"%s\"\n", done, result.id, name.c_str());
      return 0;
    }
    case ChangeResult::Status::NameTooLong:
      return CtlRefuse(result, "a profile name has at most " +
                                   std::to_string(kMaxProfileNameLength) + " characters");
    case ChangeResult::Status::LastProfile:
      return CtlRefuse(result, "the last profile cannot be deleted");
    case ChangeResult::Status::NoSuchProfile:
      return CtlRefuse(result, "there is no such profile");
    case ChangeResult::Status::StoreFailed:
      return CtlRefuse(result, "the database did not take the change");
    default:
      return CtlRefuse(result, "the change was refused");
  }
}

// The JSON form lists the raw database records, with status, app and type included. The text form
// lists the book's rows and marks the active one with "*"; for example, active profile 1 prints as
// "*       1  " followed by its name.
int RunList(const CtlOptions& options, const std::vector<std::string>& words) {
  if (!words.empty()) return Usage("profile list takes no arguments");
  OpenBook open;
  if (!open.Open()) return 1;
  std::vector<ProfileRecord> records;
  DataStore::Instance().GetAllProfiles(records);
  if (options.json) {
    JsonWriter json;
    json.BeginArray();
    for (const ProfileRecord& record : records) {
      json.BeginObject();
      json.Key("profile");
      json.Number(static_cast<long long>(record.profile));
      json.Key("name");
      json.String(record.name);
      json.Key("status");
      json.Number(static_cast<long long>(record.status));
      json.Key("app");
      json.String(record.app);
      json.Key("type");
      json.Number(static_cast<long long>(record.type));
      json.EndObject();
    }
    json.EndArray();
    std::fputs(json.Text().c_str(), stdout);
    return 0;
  }
  std::printf("  profile  name\n");
  for (const ProfileRow& row : open.book->Rows()) {
    std::printf("%s %7d  %s\n", row.active ? "*" : " ", row.profile,
                platform::ToUtf8(row.shown).c_str());
  }
  return 0;
}

int RunAdd(const CtlOptions&, const std::vector<std::string>& words) {
  if (words.size() > 1) return Usage("profile add takes at most a NAME");
  OpenBook open;
  if (!open.Open()) return 1;
  // Without a NAME the book picks the name. With one, the UTF-8 word is converted to the book's
  // wide string.
  const ChangeResult result =
      words.empty() ? open.book->Add() : open.book->Add(platform::FromUtf8(words[0]));
  return Report(result, *open.book, "added");
}

int RunRename(const CtlOptions&, const std::vector<std::string>& words) {
  int id = 0;
  if (words.size() != 2 || !ParseProfileId(words[0], id))
    return Usage("profile rename takes an ID and a NAME");
  OpenBook open;
  if (!open.Open()) return 1;
  // The name's limits are checked by the book, and a refusal comes back as the result's status for
  // Report to explain.
  return Report(open.book->Rename(id, platform::FromUtf8(words[1])), *open.book, "renamed");
}

int RunDelete(const CtlOptions&, const std::vector<std::string>& words) {
  int id = 0;
  if (words.size() != 1 || !ParseProfileId(words[0], id))
    return Usage("profile delete takes an ID");
  OpenBook open;
  if (!open.Open()) return 1;
  const ChangeResult result = open.book->Delete(id);
  // On a refused delete, Report prints why and supplies the exit code.
  if (!result.Done()) return Report(result, *open.book, "");
  std::printf("deleted profile %d\n", id);
  // After a delete the book's current profile may have moved to another one, so the line after
  // "deleted" reports whichever profile is active now, through the same Done path of Report.
  return Report({ChangeResult::Status::Done, open.book->Current()}, *open.book, "active:");
}

int RunActivate(const CtlOptions&, const std::vector<std::string>& words) {
  int id = 0;
  if (words.size() != 1 || !ParseProfileId(words[0], id))
    return Usage("profile activate takes an ID");
  OpenBook open;
  if (!open.Open()) return 1;
  // Select's result goes through Report like the other changes, so an unknown id is refused with a
  // message and a nonzero exit.
  return Report(open.book->Select(id), *open.book, "activated");
}

// Within one translation unit C++ initialises these in declaration order, so list, add, rename,
// delete and activate enter the table in this order among themselves. Verbs from other files, such
// as write, take their places by the cross-file initialisation order.
const ProfileVerbRegistration list_verb({"list", "[--json]", "the profiles; * marks the active one",
                                         &RunList});
const ProfileVerbRegistration add_verb(
    {"add", "[NAME]", "add a profile and make it active; without NAME the first free \"Profile N\"",
     &RunAdd});
const ProfileVerbRegistration rename_verb({"rename", "ID NAME",
                                           "rename a profile: 1 to 10 characters, no blocked word",
                                           &RunRename});
const ProfileVerbRegistration delete_verb(
    {"delete", "ID",
     "delete a profile with its keys and lights; the one before takes over when it was active",
     &RunDelete});
const ProfileVerbRegistration activate_verb({"activate", "ID", "make a profile the active one",
                                             &RunActivate});

// The first argument picks the verb and the remaining words are passed on. The search matches the
// exact name over every registered verb, including those of other files, and runs the first match.
int RunProfile(const CtlOptions& options) {
  if (options.arguments.empty()) return Usage("profile needs a verb (see keyvanectl help)");
  const std::string& verb = options.arguments[0];
  const std::vector<std::string> words(options.arguments.begin() + 1, options.arguments.end());
  for (const ProfileVerb& candidate : ProfileVerbs()) {
    if (verb == candidate.name) return candidate.run(options, words);
  }
  return Usage("unknown profile verb '" + verb + "' (see keyvanectl help)");
}

// Builds the help lines as "profile NAME ARGUMENTS" padded to 24 columns, then the summary. For
// example, "profile list [--json]" is 21 characters and gets three spaces of padding; a line
// longer than 511 characters is cut by snprintf.
std::string ProfileDetails() {
  std::string text;
  for (const ProfileVerb& verb : ProfileVerbs()) {
    const std::string usage = std::string("profile ") + verb.name + " " + verb.arguments;
    char line[512];
    std::snprintf(line, sizeof line, "      %-24s %s\n", usage.c_str(), verb.summary);
    text += line;
  }
  return text;
}

const CtlCommandRegistration registration({"profile", "VERB [ARGS]",
                                           "list and change the profiles of the keyboard model",
                                           &RunProfile, &ProfileDetails});

}  // namespace

// Runs during static initialisation of each verb file and appends the verb, so the table keeps
// registration order.
ProfileVerbRegistration::ProfileVerbRegistration(const ProfileVerb& verb) {
  VerbTable().push_back(verb);
}

const std::vector<ProfileVerb>& ProfileVerbs() {
  return VerbTable();
}

// keyvanectl import: adds the profile of an exchange file, with its key assignments and macros,
// and makes it the current profile, as the key page's import button does.
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/ExchangeReport.h"
#include "app/keys/ProfileBook.h"
#include "app/keys/ProfileExchange.h"
#include "app/store/DataStore.h"

namespace {

// name is the profile's shown name and is empty when the profile was not found in the book; each
// of the three arrays may be empty.
void PrintJson(const ExchangeResult& result, const std::wstring& name) {
  JsonWriter json;
  json.BeginObject();
  json.Field("profile", result.profile);
  json.Field("name", std::wstring_view(name));
  json.Key("created_macros");
  json.BeginArray();
  for (int id : result.created_macros)
    json.Number(static_cast<long long>(id));
  json.EndArray();
  json.Key("macros_not_imported");
  json.BeginArray();
  for (const std::wstring& macro : result.macros_not_imported)
    json.String(std::wstring_view(macro));
  json.EndArray();
  json.Key("keys_without_macro");
  json.BeginArray();
  for (int key_code : result.keys_without_macro)
    json.Number(static_cast<long long>(key_code));
  json.EndArray();
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

// Prints one summary line with the new macro IDs, adding the plural s only for more than one. Only
// when something was left out does it follow with the program's warning text and one line for each
// skipped macro or key.
void PrintText(const ExchangeResult& result, const std::wstring& name) {
  std::printf("imported profile %d \"%s\"", result.profile, platform::ToUtf8(name).c_str());
  if (!result.created_macros.empty()) {
    std::printf(" with new macro%s", result.created_macros.size() > 1 ? "s" : "");
    for (int id : result.created_macros)
      std::printf(" %d", id);
  }
  std::printf("\n");
  if (!result.LeftSomethingOut()) return;
  std::printf("%s\n", platform::ToUtf8(TextIn(CtlLanguage(), result.WarningText())).c_str());
  for (const std::wstring& macro : result.macros_not_imported)
    std::printf("  macro \"%s\" was not imported\n", platform::ToUtf8(macro).c_str());
  for (int key_code : result.keys_without_macro)
    std::printf("  key %d was left unassigned: the file holds no macro for it\n", key_code);
}

// A wrong argument count is a usage error with exit code 2. The profile book is loaded before the
// import, and a failed load stops the command; the same book then selects the imported profile.
int RunImport(const CtlOptions& options) {
  if (options.arguments.size() != 1) {
    CtlFail("import takes a FILE");
    return 2;
  }
  CtlModel model;
  if (!CtlOpenModelStore(model)) return 1;
  AssignmentObserver observer;  // the running program picks the change up itself
  ProfileBook book(DataStore::Instance(), observer, CtlLanguage());
  if (!book.Load()) return CtlFail("the database holds no profile and none could be made");
  const ExchangeResult result =
      ImportProfileFile(DataStore::Instance(), std::filesystem::path(options.arguments[0]));
  // A refused import prints the program's reason and the detail, and exits with 1 before any
  // profile is selected.
  if (!result.Done()) return CtlRefuseExchange(result);
  // As the key page does: the new profile becomes current and active.
  book.Select(result.profile);
  // RowOf gives a negative row when the profile is not among the book's rows; the name then stays
  // empty instead of indexing out of range.
  const int row = book.RowOf(result.profile);
  const std::wstring name = row < 0 ? L"" : book.Rows()[static_cast<size_t>(row)].shown;
  if (options.json) {
    PrintJson(result, name);
  } else {
    PrintText(result, name);
  }
  return 0;
}

const CtlCommandRegistration registration({"import", "FILE [--json]",
                                           "add a profile file's profile, keys and macros",
                                           &RunImport});

}  // namespace

// keyvanectl macro list
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/ctl/commands/MacroVerbs.h"
#include "app/macros/MacroBook.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"

namespace {

// With --json the rows come straight from the store, one object per macro with its column-named
// fields. Otherwise the rows come from a MacroBook, which shows the names in the program's
// language.
int RunMacroList(const CtlOptions& options, const std::vector<std::string>& words) {
  if (!words.empty()) return MacroUsage("macro list takes no arguments");
  if (!OpenMacroStore()) return 1;
  std::vector<MacroInfo> macros;
  DataStore::Instance().GetAllMacros(macros);
  if (options.json) {
    JsonWriter json;
    json.BeginArray();
    for (const MacroInfo& info : macros) {
      json.BeginObject();
      WriteMacroFields(json, info);
      json.EndObject();
    }
    json.EndArray();
    std::fputs(json.Text().c_str(), stdout);
    return 0;
  }
  MacroBook book(DataStore::Instance(), CtlLanguage());
  // Rows is read only after Load has filled the book.
  book.Load();
  std::printf("  macro  steps  name\n");
  for (const MacroRow& row : book.Rows()) {
    std::vector<MacroItem> items;
    // The step count is GetMacroItems' return value, one store query per macro; the items
    // themselves are not used.
    const int steps = DataStore::Instance().GetMacroItems(row.macro_id, items);
    std::printf("%7d  %5d  %s\n", row.macro_id, steps, platform::ToUtf8(row.shown).c_str());
  }
  return 0;
}

const MacroVerbRegistration registration({"list", "[--json]", "the macros with their step counts",
                                          &RunMacroList});

}  // namespace

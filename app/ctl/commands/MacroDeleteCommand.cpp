// keyvanectl macro delete ID
#include <cstdio>

#include "app/ctl/commands/CtlModelStore.h"
#include "app/ctl/commands/MacroVerbs.h"
#include "app/macros/MacroBook.h"
#include "app/store/DataStore.h"

namespace {

// The id's form is checked first, which is a usage error with exit 2. Then the macro's existence
// is checked, so an unknown id gets "there is no macro ID" before any delete is tried.
int RunMacroDelete(const CtlOptions&, const std::vector<std::string>& words) {
  int id = 0;
  if (words.size() != 1 || !CtlParseId(words[0], id)) return MacroUsage("macro delete takes an ID");
  if (!OpenMacroStore()) return 1;
  MacroInfo info;
  if (!ReadMacroOrRefuse(id, info)) return 1;
  MacroBook book(DataStore::Instance(), CtlLanguage());
  // A false return from Delete is reported as a database failure with exit 1. Success prints what
  // was removed along with the macro.
  if (!book.Delete(id)) {
    CtlFail("the database did not take the change");
    return 1;
  }
  std::printf("deleted macro %d and the key assignments that played it\n", id);
  return 0;
}

const MacroVerbRegistration registration(
    {"delete", "ID", "delete a macro, its steps and every key assignment that plays it",
     &RunMacroDelete});

}  // namespace

#pragma once

#include <string>
#include <vector>

#include "app/ctl/CtlCommand.h"
#include "app/store/StoreRecords.h"

// The verbs of keyvanectl macro, each in its own file, added as the profile verbs are:
//   static const MacroVerbRegistration registration({"show", "ID", "...", &RunMacroShow});
struct MacroVerb {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(const CtlOptions& options, const std::vector<std::string>& words);
};

class MacroVerbRegistration {
 public:
  explicit MacroVerbRegistration(const MacroVerb& verb);
};

const std::vector<MacroVerb>& MacroVerbs();

// Opens the model's database as the program does; says why and returns false when it cannot.
bool OpenMacroStore();
// Reads one macro by its id; says "there is no macro ID" and returns false when there is none.
bool ReadMacroOrRefuse(int macro_id, MacroInfo& info);
// Prints a usage mistake and returns 2.
int MacroUsage(const std::string& message);
// Writes a macro's row as JSON fields named after the database's columns (no enclosing braces).
class JsonWriter;
void WriteMacroFields(JsonWriter& json, const MacroInfo& info);

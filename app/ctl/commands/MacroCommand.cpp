// keyvanectl macro: the macros of the current model, as the macro page keeps them.
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/ctl/commands/MacroVerbs.h"
#include "app/store/DataStore.h"

namespace {

// Dispatches the macro command to verbs that register themselves: each MacroVerbRegistration
// appends a verb to one shared table, RunMacro finds the first argument by name and runs that verb
// with the remaining words, and MacroDetails lists every verb for the help. The table is a
// function-local static, so registrations made during static initialisation in other translation
// units find it already built. Shared helpers open the model's store, read a macro or report it
// missing, and write a macro's fields into a JSON object the caller has already begun.
std::vector<MacroVerb>& VerbTable() {
  static std::vector<MacroVerb> table;
  return table;
}

int RunMacro(const CtlOptions& options) {
  if (options.arguments.empty()) return MacroUsage("macro needs a verb (see keyvanectl help)");
  const std::string& verb = options.arguments[0];
  const std::vector<std::string> words(options.arguments.begin() + 1, options.arguments.end());
  // The first verb whose name matches exactly, letter case included, is run, and its return value
  // becomes the command's result.
  for (const MacroVerb& candidate : MacroVerbs())
    if (verb == candidate.name) return candidate.run(options, words);
  return MacroUsage("unknown macro verb '" + verb + "' (see keyvanectl help)");
}

std::string MacroDetails() {
  std::string text;
  for (const MacroVerb& verb : MacroVerbs()) {
    const std::string usage = std::string("macro ") + verb.name + " " + verb.arguments;
    char line[512];
    std::snprintf(line, sizeof line, "      %-24s %s\n", usage.c_str(), verb.summary);
    text += line;
  }
  return text;
}

const CtlCommandRegistration registration({"macro", "VERB [ARGS]",
                                           "list, show and delete the macros of the keyboard model",
                                           &RunMacro, &MacroDetails});

}  // namespace

MacroVerbRegistration::MacroVerbRegistration(const MacroVerb& verb) {
  VerbTable().push_back(verb);
}

const std::vector<MacroVerb>& MacroVerbs() {
  return VerbTable();
}

bool OpenMacroStore() {
  CtlModel model;
  return CtlOpenModelStore(model);
}

bool ReadMacroOrRefuse(int macro_id, MacroInfo& info) {
  if (DataStore::Instance().GetMacro(macro_id, info)) return true;
  CtlFail("there is no macro " + std::to_string(macro_id));
  return false;
}

int MacroUsage(const std::string& message) {
  CtlFail(message);
  return 2;
}

void WriteMacroFields(JsonWriter& json, const MacroInfo& info) {
  const auto number = [&](const char* key, int value) {
    json.Key(key);
    json.Number(static_cast<long long>(value));
  };
  number("macro_id", info.macro_id);
  json.Key("name");
  json.String(info.name);
  number("play_times", info.play_times);
  number("delay_type", info.delay_type);
  number("delay_time", info.delay_time);
  number("link_count", info.link_count);
  number("loop_type", info.loop_type);
}

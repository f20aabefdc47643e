// keyvanectl macro show ID
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/ctl/commands/MacroVerbs.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"

namespace {

// Any type other than 2 and 3 is shown as "other", so a step kind this function does not name
// still prints.
const char* ActionName(int type) {
  if (type == 2) return "down";
  if (type == 3) return "up";
  return "other";
}

int RunMacroShow(const CtlOptions& options, const std::vector<std::string>& words) {
  int id = 0;
  if (words.size() != 1 || !CtlParseId(words[0], id)) return MacroUsage("macro show takes an ID");
  if (!OpenMacroStore()) return 1;
  MacroInfo info;
  // The macro's existence is checked here, so the items read next belong to a macro that exists.
  // An empty item list just prints no step lines.
  if (!ReadMacroOrRefuse(id, info)) return 1;
  std::vector<MacroItem> items;
  DataStore::Instance().GetMacroItems(id, items);
  if (options.json) {
    JsonWriter json;
    json.BeginObject();
    WriteMacroFields(json, info);
    json.Key("items");
    json.BeginArray();
    for (const MacroItem& item : items) {
      json.BeginObject();
      // Writes one key with its int value widened to long long, which is what Number is given
      // here.
      const auto number = [&](const char* key, int value) {
        json.Key(key);
        json.Number(static_cast<long long>(value));
      };
      number("record_id", item.record_id);
      number("macro_id", item.macro_id);
      number("type", item.type);
      number("record_index", item.record_index);
      json.Key("desc");
      json.String(item.desc);
      number("value", item.value);
      number("delay_time", item.delay_time);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    std::fputs(json.Text().c_str(), stdout);
    return 0;
  }
  // Prints a header line of the macro's settings, then one line per step in the order
  // GetMacroItems filled them. Each step line holds the index, down/up/other, the description
  // padded to 16 columns, the value and the delay in milliseconds.
  std::printf("macro %d \"%s\": play_times %d, delay_type %d, delay_time %d, loop_type %d\n",
              info.macro_id, platform::ToUtf8(info.name).c_str(), info.play_times, info.delay_type,
              info.delay_time, info.loop_type);
  for (const MacroItem& item : items)
    std::printf("%5d  %-5s %-16s %5d  %d ms\n", item.record_index, ActionName(item.type),
                platform::ToUtf8(item.desc).c_str(), item.value, item.delay_time);
  return 0;
}

const MacroVerbRegistration registration({"show", "ID [--json]",
                                          "a macro's settings and its steps in order",
                                          &RunMacroShow});

}  // namespace

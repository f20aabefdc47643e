// keyvanectl light show|set|keys: the light settings of the active profile, changed under the
// lighting page's rules and sent to the keyboard that is connected (or the simulated one).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/device/Discovery.h"
#include "app/keys/ProfileBook.h"
#include "app/light/KeyColours.h"
#include "app/light/LightJobs.h"
#include "app/light/LightModel.h"
#include "app/shell/Startup.h"
#include "platform/Text.h"
#include "sim/SimulatedKeyboard.h"

namespace {

// Implements the light command's show, set and keys verbs against the active profile of one
// keyboard model. RunLight checks the verb, then a LightSession opens the configuration, device
// file, model database, profile book, keyboard link, light model and jobs in one fixed order. Each
// verb then reads or changes the stored light data through LightModel or the key colour store and,
// when a keyboard was found, sends it with LightJobs. Changes are stored before they are sent, so
// a missing or unresponsive keyboard leaves the new values in the database. Output is JSON, which
// can include what a plugged simulated keyboard holds, or text.
int Usage(const std::string& message) {
  CtlFail(message);
  return 2;
}

// The model's database and device file, the keyboard and the active profile's light settings.
struct LightSession {
  Configuration configuration;
  const KeyboardModel* model = nullptr;
  int device_type = 0;
  DeviceFile device;
  AssignmentObserver observer;  // a running program picks the change up itself
  std::unique_ptr<ProfileBook> book;
  DeviceLink link;
  std::unique_ptr<KeyboardCommands> commands;
  bool connected = false;
  std::unique_ptr<LightModel> lights;
  std::unique_ptr<LightJobs> jobs;

  // Runs before any member is destroyed: it closes the link and the shared DataStore singleton, so
  // the store is open only for one session; the members then go in reverse order, jobs and lights
  // before commands and link.
  ~LightSession() {
    link.Close();
    DataStore::Instance().Close();
  }

  // Each step needs the ones before it: the model picks the device file and the database, the
  // store must be open with its device id set before the profile book loads, and the light model
  // is loaded from the profile the book names as current. Returns false after reporting the first
  // failure. A keyboard that is not found does not fail Open: commands, lights and jobs are still
  // built, and connected stays false.
  bool Open(const CtlOptions& options) {
    ReadConfigurationName(ConfigurationFile());
    if (!CtlLoadConfiguration(configuration)) return false;
    // A nonzero device type in the options takes precedence over the active one.
    device_type = options.device_type != 0 ? options.device_type : kActiveDeviceType;
    model = configuration.FindModel(device_type);
    if (!model) {
      CtlFail("light: config.xml has no keyboard of device type " + std::to_string(device_type));
      return false;
    }
    const auto file = DeviceFilePath(model->device_info);
    const auto loaded = device.Load(file);
    if (loaded != XmlDocument::LoadResult::Ok) {
      CtlFail("light: " + file.string() + ": " + DescribeLoadResult(loaded));
      return false;
    }
    DataStore& store = DataStore::Instance();
    if (!store.OpenStore(DataFolder(), model->name)) {
      CtlFail("light: cannot open the database " +
              DataStore::StoreFile(DataFolder(), model->name).string());
      return false;
    }
    store.SetDeviceId(model->device_type);
    book = std::make_unique<ProfileBook>(store, observer, CtlLanguage());
    if (!book->Load()) {
      CtlFail("light: the database holds no profile and none could be made");
      return false;
    }
    // Modes are registered on the link before discovery, and the connection mode discovery reports
    // goes to both the commands and the light model.
    RegisterSupportedModes(configuration, link);
    const DiscoveryResult found = DiscoverKeyboard(link, device_type);
    connected = found.Found();
    commands = std::make_unique<KeyboardCommands>(link);
    commands->SetKeyboard(device_type, found.connection_mode);
    lights = std::make_unique<LightModel>(store, device.Info().light, device_type,
                                          found.connection_mode);
    jobs = std::make_unique<LightJobs>(*commands, store);
    jobs->SetLayout(device.Layout());
    if (!lights->Load(book->Current())) {
      CtlFail("light: the keyboard model has no light modes");
      return false;
    }
    return true;
  }

  // Job 7 as the worker runs it; after a mode change family A takes the mode report first and
  // then the parameters.
  bool SendSetting(bool mode_changed) {
    if (mode_changed) commands->ForgetLightMode();
    if (!jobs->RunWriteLight()) return false;
    // Family A took the mode report: its parameters follow.
    if (mode_changed && FamilyOf(device_type) == CommandFamily::A) return jobs->RunWriteLight();
    return true;
  }
};

// RRGGBB as written by people, kept as 0x00BBGGRR.
std::optional<uint32_t> ParseColour(const std::string& text) {
  // Exactly six hex digits in either case are accepted; "#FF8000", "FFF" and "colourful" all give
  // nullopt.
  if (text.size() != 6) return std::nullopt;
  uint32_t rgb = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    rgb = rgb * 16 + static_cast<uint32_t>(std::stoi(std::string(1, c), nullptr, 16));
  }
  // Swaps the outer bytes: "FF8000" builds rgb 0xFF8000 and returns 0x0080FF, with red in the low
  // byte.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Reverses ParseColour by printing the low byte first, so 0x0080FF gives "FF8000"; the top byte is
// masked off and never printed.
std::string ColourText(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text;
}

// Allows one leading minus sign before what CtlParseId accepts, so "-1" gives -1, for example for
// a direction.
bool ParseNumber(const std::string& word, int& value) {
  const bool negative = !word.empty() && word[0] == '-';
  if (!CtlParseId(negative ? word.substr(1) : word, value)) return false;
  if (negative) value = -value;
  return true;
}

// A key of the layout by name (any letter case) or code (decimal, or hexadecimal after 0x). A
// code the layout lacks is taken too: it is stored, and sent once a layout has it.
bool ParseKey(const KeyLayout& layout, const std::string& word, int& code) {
  // Names are tried first, so a key whose name looks like a number is found by name before any
  // numeric reading.
  const std::wstring wide = platform::FromUtf8(word);
  for (const LayoutKey& key : layout.Keys()) {
    if (platform::AsciiLower(key.name) == platform::AsciiLower(wide)) {
      code = key.code;
      return true;
    }
  }
  // The hex form is 0x or 0X followed by one or two hex digits, so "0x1B" gives 27; longer words
  // and a bare "0x" fall through to CtlParseId, and a hex code of zero is refused.
  if (word.size() > 2 && (word.rfind("0x", 0) == 0 || word.rfind("0X", 0) == 0) &&
      word.size() <= 4) {
    for (char c : word.substr(2))
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    code = std::stoi(word.substr(2), nullptr, 16);
    return code > 0;
  }
  // Decimal codes must lie between 1 and 255.
  return CtlParseId(word, code) && code > 0 && code < 256;
}

// What the simulated keyboard holds of the light setting, in its family's terms.
void JsonKeyboardLight(JsonWriter& json, int device_type) {
  // Writes nothing without a plugged simulated keyboard, so the "keyboard" key is absent rather
  // than null.
  sim::SimulatedKeyboard* keyboard = sim::PluggedSimulatedKeyboard();
  if (!keyboard) return;
  const sim::SimulatedFirmware& firmware = keyboard->Firmware();
  json.Key("keyboard");
  json.BeginObject();
  // Family A packs its parameters into one flags byte: speed in bits 0-3, direction in bits 4-5
  // and colourful in bit 6; flags 0x53 gives speed 3, direction 1 and colorful 1.
  if (FamilyOf(device_type) == CommandFamily::A) {
    const auto light = firmware.GetParameterLight();
    json.Field("mode", light.mode);
    json.Field("direction", (light.flags >> 4) & 3);
    json.Field("colorful", (light.flags & 0x40) != 0 ? 1 : 0);
    json.Field("speed", light.flags & 0x0F);
    json.Field("color_value", light.colour);
    json.Field("brightness", light.brightness);
  } else {
    // Cable and receiver settings as the keyboard holds them: counted from 0.
    const auto cable = firmware.FeatureLight();
    const auto framed = firmware.FramedLight();
    // The cable bytes count as in use when any of the five is nonzero, and otherwise the
    // receiver's framed bytes are shown; direction sits at index 4 in the cable bytes but at index
    // 5 in the framed ones.
    const bool by_cable = cable != std::array<uint8_t, 5>{};
    json.Field("mode", (by_cable ? cable[0] : framed[0]) + 1);
    json.Field("brightness_byte", by_cable ? cable[1] : framed[1]);
    json.Field("speed_byte", by_cable ? cable[2] : framed[2]);
    json.Field("direction", by_cable ? cable[4] : framed[5]);
  }
  json.EndObject();
}

// Writes the stored light row only when the profile has one, then the mode numbers the model
// offers and each key colour; keyboard_rgb appears only with a plugged simulated keyboard and is
// -1 for a key code the layout gives no colour position.
void PrintJson(LightSession& session, const std::vector<KeyColour>& keys) {
  const auto row = session.lights->Current();
  JsonWriter json;
  json.BeginObject();
  json.Field("profile", session.lights->Profile());
  json.Field("device_type", session.device_type);
  if (row) {
    json.Field("light_id", row->light_id);
    json.Field("name", row->name);
    json.Field("mode", row->mode);
    json.Field("brightness", row->brightness);
    json.Field("speed", row->speed);
    json.Field("direction", row->direction);
    json.Field("colorful", row->colorful);
    json.Field("colorindex", row->colorindex);
    json.Field("color_value", row->color_value);
    json.Field("config_func", row->config_func);
    json.Field("status", row->status);
  }
  json.Key("modes");
  json.BeginArray();
  for (const LightRecord& mode : session.lights->Modes())
    json.Number(static_cast<long long>(mode.mode));
  json.EndArray();
  json.Key("keys");
  json.BeginArray();
  sim::SimulatedKeyboard* keyboard = sim::PluggedSimulatedKeyboard();
  for (const KeyColour& key : keys) {
    json.BeginObject();
    json.Field("key_code", key.key_code);
    json.Field("key_rgb", key.rgb);
    if (keyboard) {
      const int position = session.device.Layout().ColourPosition(key.key_code);
      json.Field(
          "keyboard_rgb",
          position < 0 ? -1 : static_cast<long long>(keyboard->Firmware().KeyColour(position)));
    }
    json.EndObject();
  }
  json.EndArray();
  JsonKeyboardLight(json, session.device_type);
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

void PrintText(LightSession& session, const std::vector<KeyColour>& keys) {
  const auto row = session.lights->Current();
  // With no current light row nothing is printed, not even the modes or key colours, and the
  // command still returns 0.
  if (!row) return;
  std::printf("Profile %d, light mode %d (text %s): brightness %d, speed %d, direction %d, %s\n",
              session.lights->Profile(), row->mode, platform::ToUtf8(row->name).c_str(),
              row->brightness, row->speed, row->direction,
              row->colorful
                  ? "colourful"
                  : ("colour " + ColourText(static_cast<uint32_t>(row->color_value))).c_str());
  std::printf("Modes:");
  for (const LightRecord& mode : session.lights->Modes())
    std::printf(" %d", mode.mode);
  std::printf("\n");
  for (const KeyColour& key : keys)
    std::printf("  key 0x%02X  %s\n", key.key_code, ColourText(key.rgb).c_str());
}

int Show(LightSession& session, const CtlOptions& options, const std::vector<KeyColour>& keys) {
  options.json ? PrintJson(session, keys) : PrintText(session, keys);
  return 0;
}

// Sends what is stored; the simulated keyboard then holds it for show to read back.
bool SendStored(LightSession& session) {
  // Always sends as a mode change, so family A gets both writes; the key colours are sent only if
  // the setting write succeeded.
  return session.SendSetting(true) && session.jobs->RunWriteKeyColours();
}

int RunShow(LightSession& session, const CtlOptions& options) {
  // With simulate set and a keyboard found, the stored setting is sent first; a failed send is not
  // reported and show still prints.
  if (options.simulate && session.connected) SendStored(session);
  return Show(session, options, LoadKeyColours(DataStore::Instance()));
}

int RunSet(LightSession& session, const CtlOptions& options,
           const std::vector<std::string>& words) {
  int mode = 0;
  if (words.size() < 2 || !CtlParseId(words[1], mode))
    return Usage("light set needs a mode number, e.g. light set 3 --brightness 2");
  // The map keeps the last value of a repeated option and visits options in key order
  // (--brightness, --colour, --direction, --speed), whatever their order on the command line.
  std::map<std::string, std::string> values;
  for (size_t i = 2; i < words.size(); i += 2) {
    const std::string& name = words[i];
    if (name != "--brightness" && name != "--speed" && name != "--direction" && name != "--colour")
      return Usage("light set: unknown argument " + name);
    if (i + 1 >= words.size()) return Usage("light set: " + name + " needs a value");
    values[name] = words[i + 1];
  }
  DataStore& store = DataStore::Instance();
  LightModel& lights = *session.lights;
  // Refused values change nothing: what was stored before is put back.
  const int active_before = store.GetActiveLightMode(lights.Profile());
  LightRecord before;
  const bool had_row = store.GetLight(lights.Profile(), mode, before);
  auto refuse = [&](const LightChange& change) {
    if (had_row) store.UpdateLight(before.profile, before.mode, before);
    if (active_before != 0) store.SetActiveLight(lights.Profile(), active_before);
    return CtlFail("light set: " + change.reason);
  };
  // The mode is selected first so the setters that follow act on it, and any refusal returns at
  // once through refuse.
  LightChange change = lights.SelectMode(mode);
  if (change.Refused()) return refuse(change);
  const bool mode_changed = change.mode_changed;
  // send collects NeedsSend from the mode change and from every setter, while mode_changed comes
  // only from the mode selection and decides whether family A gets its second write.
  bool send = change.NeedsSend();
  for (const auto& [name, value] : values) {
    int number = 0;
    if (name == "--colour") {
      if (value == "colourful") {
        change = lights.SetColourful(true);
      } else if (const auto colour = ParseColour(value)) {
        change = lights.SetColour(*colour);
      } else {
        change.reason = "a colour is RRGGBB in hexadecimal digits, or colourful";
      }
    } else if (!ParseNumber(value, number)) {
      change.reason = name.substr(2) + " takes a number, not " + value;
    } else if (name == "--brightness") {
      change = lights.SetBrightness(number);
    } else if (name == "--speed") {
      change = lights.SetSpeed(number);
    } else {
      change = lights.SetDirection(number);
    }
    if (change.Refused()) return refuse(change);
    send = send || change.NeedsSend();
  }
  // The music and screen modes are driven by their own streams: nothing to send for them.
  if (!send) return Show(session, options, LoadKeyColours(store));
  // Without a keyboard the change stays stored and the command still reports a failure.
  if (!session.connected)
    return CtlFail("light set: stored; no keyboard is connected to send it to");
  if (!session.SendSetting(mode_changed))
    return CtlFail("light set: stored, but the keyboard did not take it");
  return Show(session, options, LoadKeyColours(store));
}

int RunKeys(LightSession& session, const CtlOptions& options,
            const std::vector<std::string>& words) {
  if (words.size() < 2) return Usage("light keys needs KEY=RRGGBB, e.g. light keys Esc=FF0000");
  DataStore& store = DataStore::Instance();
  std::vector<KeyColour> keys = LoadKeyColours(store);
  for (size_t i = 1; i < words.size(); ++i) {
    const auto equals = words[i].find('=');
    int code = 0;
    if (equals == std::string::npos ||
        !ParseKey(session.device.Layout(), words[i].substr(0, equals), code))
      return CtlFail("light keys: the keyboard has no key '" + words[i].substr(0, equals) +
                     "' (see keyvanectl layout)");
    const auto colour = ParseColour(words[i].substr(equals + 1));
    if (!colour) return CtlFail("light keys: " + words[i] + ": a colour is RRGGBB");
    // An existing entry for the code is overwritten, so a key given twice keeps its last colour;
    // codes not yet stored are appended.
    auto same = std::find_if(keys.begin(), keys.end(),
                             [code](const KeyColour& key) { return key.key_code == code; });
    if (same == keys.end())
      keys.push_back({code, *colour});
    else
      same->rgb = *colour;
  }
  if (!SaveKeyColours(store, session.lights->Profile(), keys))
    return CtlFail("light keys: the key colours could not be stored");
  if (!session.connected)
    return CtlFail("light keys: stored; no keyboard is connected to send them to");
  if (!session.jobs->RunWriteKeyColours())
    return CtlFail("light keys: stored, but the keyboard did not take them");
  return Show(session, options, keys);
}

// The verb and show's argument count are checked before a session opens, so these usage errors
// return 2 without touching the configuration, database or keyboard; a failed Open returns 1.
int RunLight(const CtlOptions& options) {
  const auto& words = options.arguments;
  if (words.empty() || (words[0] != "show" && words[0] != "set" && words[0] != "keys"))
    return Usage("light takes show, set or keys (see keyvanectl help)");
  if (words[0] == "show" && words.size() > 1)
    return Usage("light show: unknown argument " + words[1]);
  LightSession session;
  if (!session.Open(options)) return 1;
  if (words[0] == "show") return RunShow(session, options);
  if (words[0] == "set") return RunSet(session, options, words);
  return RunKeys(session, options, words);
}

std::string Details() {
  return "  light show: the active profile's light mode and key colours; with --simulate the\n"
         "    stored setting is sent and what the simulated keyboard holds is shown beside it\n"
         "  light set MODE [--brightness N] [--speed N] [--direction N] [--colour "
         "RRGGBB|colourful]\n"
         "  light keys KEY=RRGGBB...: per-key colours (KEY by name or code)\n";
}

// Registers light during static initialisation, with Details supplying the per-verb usage lines.
const CtlCommandRegistration registration(
    {"light", "show|set|keys ...",
     "show or change the light settings of the active profile and send them to the keyboard",
     &RunLight, &Details});

}  // namespace

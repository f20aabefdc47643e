// keyvanectl profile write ID: writes a profile's key assignments, with the macros and shortcuts
// they play, into the keyboard's own memory; --verify reads the simulated keyboard's memory back.
#include <cstdio>

#include "app/ctl/Json.h"
#include "app/ctl/commands/ProfileVerbs.h"
#include "app/device/Discovery.h"
#include "app/device/KeyboardCommands.h"
#include "app/keys/KeyMemoryContent.h"
#include "app/keys/KeyMemoryWriter.h"
#include "app/model/Configuration.h"
#include "app/model/DeviceFile.h"
#include "app/shell/Startup.h"
#include "app/store/DataStore.h"
#include "sim/SimulatedKeyboard.h"

namespace {

// The profile's keys are read from layer 0 only.
constexpr int kLayer = 0;

// Gathers everything both output forms print.
struct WriteReport {
  int profile = 0;
  int device_type = 0;
  CommandFamily family = CommandFamily::None;
  KeyMemoryResult result;
  // The code sets this true only when --verify was given, the write came out Written and a
  // simulated keyboard was plugged in. The expected and memory fields are filled only in that
  // case.
  bool verified = false;  // --verify was asked for
  bool matches = false;
  std::vector<StoredKey> expected;
  std::vector<StoredKey> memory;
};

// None and any value not listed both print "none".
const char* FamilyName(CommandFamily family) {
  switch (family) {
    case CommandFamily::A:
      return "A";
    case CommandFamily::B:
      return "B";
    case CommandFamily::None:
      break;
  }
  return "none";
}

// An outcome not listed here gives an empty name.
const char* OutcomeName(KeyMemoryOutcome outcome) {
  switch (outcome) {
    case KeyMemoryOutcome::Written:
      return "written";
    case KeyMemoryOutcome::PartlyWritten:
      return "partly_written";
    case KeyMemoryOutcome::Refused:
      return "refused";
    case KeyMemoryOutcome::NoKeyboard:
      return "no_keyboard";
    case KeyMemoryOutcome::NotSupported:
      return "not_supported";
  }
  return "";
}

// Macro keys carry their loop count and their press and release events in order. Every other
// action carries a single code instead.
void JsonKeys(JsonWriter& json, const std::vector<StoredKey>& keys) {
  json.BeginArray();
  for (const StoredKey& key : keys) {
    json.BeginObject();
    json.Key("key_code");
    json.Number(static_cast<long long>(key.key_code));
    json.Key("action");
    json.String(std::string(ActionName(key.action)));
    json.Key("slot");
    json.Number(static_cast<long long>(key.slot));
    if (key.action == StoredKey::Action::Macro) {
      json.Key("loops");
      json.Number(static_cast<long long>(key.loops));
      json.Key("events");
      json.BeginArray();
      for (const KeyEvent& event : key.events) {
        json.BeginObject();
        json.Key("usage");
        json.Number(static_cast<long long>(event.usage));
        json.Key("up");
        json.Bool(event.up);
        json.Key("delay_ms");
        json.Number(static_cast<long long>(event.delay_ms));
        json.EndObject();
      }
      json.EndArray();
    } else {
      json.Key("code");
      json.Number(static_cast<long long>(key.code));
    }
    json.EndObject();
  }
  json.EndArray();
}

// The read-back memory appears only when verification ran. The expected keys are never part of the
// JSON.
void PrintJson(const WriteReport& report) {
  JsonWriter json;
  json.BeginObject();
  json.Key("profile");
  json.Number(static_cast<long long>(report.profile));
  json.Key("device_type");
  json.Number(static_cast<long long>(report.device_type));
  json.Key("family");
  json.String(std::string(FamilyName(report.family)));
  json.Key("outcome");
  json.String(std::string(OutcomeName(report.result.outcome)));
  json.Key("message");
  json.String(report.result.message);
  json.Key("left_out");
  json.BeginArray();
  for (const auto& left_out : report.result.left_out) {
    json.BeginObject();
    json.Key("key_code");
    json.Number(static_cast<long long>(left_out.key_code));
    json.Key("macro_type");
    json.Number(static_cast<long long>(left_out.macro_type));
    json.Key("reason");
    json.String(left_out.reason);
    json.EndObject();
  }
  json.EndArray();
  if (report.verified) {
    json.Key("memory_matches");
    json.Bool(report.matches);
    json.Key("memory");
    JsonKeys(json, report.memory);
  }
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

// A macro event prints as its usage, then "v" for down or "^" for up, then its delay. For example,
// a press of usage 0x04 with 10 ms becomes " 04v/10".
void PrintKeys(const std::vector<StoredKey>& keys) {
  for (const StoredKey& key : keys) {
    std::printf("  key 0x%02X  %-8s slot %2d", key.key_code, ActionName(key.action), key.slot);
    if (key.action != StoredKey::Action::Macro) {
      std::printf("  code 0x%02X\n", key.code);
      continue;
    }
    std::printf("  loops %d, %zu events:", key.loops, key.events.size());
    for (const KeyEvent& event : key.events)
      std::printf(" %02X%s/%d", event.usage, event.up ? "^" : "v", event.delay_ms);
    std::printf("\n");
  }
}

// The expected keys are printed only when they differ, so a mismatch can be compared line by line
// with the memory printed above.
void PrintText(const WriteReport& report) {
  std::printf("Profile %d, device type %d (family %s): %s\n", report.profile, report.device_type,
              FamilyName(report.family), DescribeKeyMemoryResult(report.result).c_str());
  if (!report.verified) return;
  std::printf("Keyboard memory (%zu keys) %s the profile:\n", report.memory.size(),
              report.matches ? "matches" : "DIFFERS FROM");
  PrintKeys(report.memory);
  if (!report.matches) {
    std::printf("Expected (%zu keys):\n", report.expected.size());
    PrintKeys(report.expected);
  }
}

// Allowing at most nine digits keeps std::stoi within int, since 999999999 is below 2147483647.
// Signs, spaces and 0 are all rejected.
bool ParseProfileId(const std::string& text, int& profile) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  profile = std::stoi(text);
  return profile > 0;
}

int RunWrite(const CtlOptions& options, const std::vector<std::string>& arguments) {
  WriteReport report;
  bool verify = false;
  bool have_id = false;
  // Arguments may come in any order. Once an id is taken, a second number counts as an unknown
  // argument, and so does "0".
  for (const auto& argument : arguments) {
    if (argument == "--verify") {
      verify = true;
    } else if (!have_id && ParseProfileId(argument, report.profile)) {
      have_id = true;
    } else {
      CtlFail("profile write: unknown argument " + argument);
      return 2;
    }
  }
  if (!have_id) {
    CtlFail("profile write needs a profile id, e.g. profile write 1");
    return 2;
  }
  // Verification reads the simulated keyboard's memory, which exists only under --simulate.
  if (verify && !options.simulate) {
    return CtlFail(
        "profile write: --verify reads the memory of the simulated keyboard; add "
        "--simulate");
  }

  // The device name from config.xml is read before the configuration is loaded, as at the
  // program's start.
  ReadConfigurationName(ConfigurationFile());
  Configuration configuration;
  if (!CtlLoadConfiguration(configuration)) return 1;
  // A device_type of 0 in the options means none was given, so the active device type is used.
  report.device_type = options.device_type != 0 ? options.device_type : kActiveDeviceType;
  report.family = FamilyOf(report.device_type);
  const KeyboardModel* model = configuration.FindModel(report.device_type);
  if (!model) {
    return CtlFail("profile write: config.xml has no keyboard of device type " +
                   std::to_string(report.device_type));
  }
  DeviceFile device;
  // The device file gives the key layout that both planning and decoding use.
  const auto device_file = DeviceFilePath(model->device_info);
  const auto loaded = device.Load(device_file);
  if (loaded != XmlDocument::LoadResult::Ok)
    return CtlFail("profile write: " + device_file.string() + ": " + DescribeLoadResult(loaded));

  DataStore& store = DataStore::Instance();
  if (!store.OpenStore(DataFolder(), model->name)) {
    return CtlFail("profile write: cannot open the database " +
                   DataStore::StoreFile(DataFolder(), model->name).string());
  }
  store.SetDeviceId(model->device_type);
  std::wstring name;
  // The profile's existence is checked through its name. The store is closed on this path too
  // before returning.
  if (!store.GetProfileName(report.profile, name)) {
    store.Close();
    return CtlFail("profile write: there is no profile " + std::to_string(report.profile));
  }
  // The keys are read into memory and the store is closed before any talk with the keyboard. This
  // way the database is not held open during discovery and the write.
  const ProfileKeys keys = ReadProfileKeys(store, report.profile, kLayer);
  store.Close();

  DeviceLink link;
  RegisterSupportedModes(configuration, link);
  // The connection mode found by discovery is the one the commands are set up with.
  const DiscoveryResult found = DiscoverKeyboard(link, report.device_type);
  KeyboardCommands commands(link);
  commands.SetKeyboard(report.device_type, found.connection_mode);
  // The plan is built from the family, the keys and the layout, then handed to WriteKeyMemory. The
  // link is closed straight after the write.
  const KeyMemoryPlan plan = PlanKeyMemory(report.family, keys, device.Layout());
  report.result = WriteKeyMemory(commands, plan);
  link.Close();

  // Only a fully Written result is checked. Both the image the plan expects and the firmware's
  // memory go through the same decoder, so the comparison is between decoded keys. If no simulated
  // keyboard is plugged in, verified stays false and no comparison is made.
  if (verify && report.result.outcome == KeyMemoryOutcome::Written) {
    sim::SimulatedKeyboard* keyboard = sim::PluggedSimulatedKeyboard();
    report.verified = keyboard != nullptr;
    if (keyboard) {
      report.expected = DecodeKeyMemory(report.family, ExpectedImage(plan), device.Layout());
      report.memory =
          DecodeKeyMemory(report.family, keyboard->Firmware().ReadKeyMemory(), device.Layout());
      report.matches = report.expected == report.memory;
    }
  }
  // The report prints before the exit code is chosen, so a failed or partial write still shows its
  // outcome and the keys left out.
  options.json ? PrintJson(report) : PrintText(report);
  // PartlyWritten counts as a failure here, just as Refused or NoKeyboard do.
  if (report.result.outcome != KeyMemoryOutcome::Written)
    return CtlFail("profile write: " + DescribeKeyMemoryResult(report.result));
  if (report.verified && !report.matches)
    return CtlFail("profile write: the keyboard's memory differs from the profile");
  return 0;
}

const ProfileVerbRegistration registration(
    {"write", "ID [--verify]",
     "write the profile's key assignments and macros into the keyboard's memory; --verify (with "
     "--simulate) reads the memory back and compares",
     &RunWrite});

}  // namespace

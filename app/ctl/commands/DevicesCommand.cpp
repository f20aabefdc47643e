// keyvanectl devices: the HID interfaces present and what the program makes of each.
#include <cstdio>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/device/Discovery.h"
#include "platform/Text.h"

namespace {

std::string U8(const std::wstring& text) {
  return platform::ToUtf8(text);
}

// Lists every interface the discovery looked at, with accepted true when the program would use it
// as its entry interface or as its side channel; chosen and side_channel are null when none was
// picked.
void PrintJson(const DiscoveryResult& result) {
  JsonWriter json;
  json.BeginObject();
  json.Key("interfaces");
  json.BeginArray();
  for (const auto& decision : result.decisions) {
    const auto& info = decision.info;
    json.BeginObject();
    json.Field("path", info.path);
    json.Field("node", info.node);
    json.Field("vid", info.vendor_id);
    json.Field("pid", info.product_id);
    json.Field("interface_number", info.interface_number);
    json.Field("usage_page", info.usage_page);
    json.Field("usage", info.usage);
    json.Field("accepted", decision.outcome == OpenDecision::Outcome::Entry ||
                               decision.outcome == OpenDecision::Outcome::SideChannel);
    json.Field("role", std::string(DescribeOutcome(decision.outcome)));
    json.EndObject();
  }
  json.EndArray();
  json.Key("chosen");
  result.chosen_path.empty() ? json.Null() : json.String(result.chosen_path);
  json.Key("side_channel");
  result.side_channel_path.empty() ? json.Null() : json.String(result.side_channel_path);
  json.Field("connection_mode", result.connection_mode);
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

void PrintText(const DiscoveryResult& result) {
  if (result.decisions.empty()) std::printf("No HID interfaces.\n");
  for (const auto& decision : result.decisions) {
    const auto& info = decision.info;
    // Each line shows the path, VID:PID and usage page:usage as four hex digits each, then the
    // role the discovery gave the interface.
    std::printf("%s  %04X:%04X usage %04X:%04X  %s\n", U8(info.path).c_str(), info.vendor_id,
                info.product_id, info.usage_page, info.usage, DescribeOutcome(decision.outcome));
  }
  std::printf("Chosen interface: %s\n",
              result.chosen_path.empty() ? "none" : U8(result.chosen_path).c_str());
  std::printf("Side channel: %s\n",
              result.side_channel_path.empty() ? "none" : U8(result.side_channel_path).c_str());
  std::printf("Connection mode: %d\n", result.connection_mode);
}

// --connected may be given more than once, and any other word is an error. The configuration's
// modes are registered on the link before discovery, which looks for the kActiveDeviceType model.
int RunDevices(const CtlOptions& options) {
  bool connected_only = false;
  for (const auto& argument : options.arguments) {
    if (argument != "--connected") return CtlFail("devices: unknown argument " + argument);
    connected_only = true;
  }
  Configuration configuration;
  if (!CtlLoadConfiguration(configuration)) return 1;
  DeviceLink link;
  RegisterSupportedModes(configuration, link);
  const DiscoveryResult result = DiscoverKeyboard(link, kActiveDeviceType);
  // With --connected only the chosen path is printed, and --json is ignored.
  if (connected_only) {
    // For scripts: exit status 0 when a supported keyboard is connected.
    if (!result.Found()) return 1;
    std::printf("%s\n", U8(result.chosen_path).c_str());
    return 0;
  }
  options.json ? PrintJson(result) : PrintText(result);
  return 0;
}

const CtlCommandRegistration registration(
    {"devices", "[--connected] [--json]",
     "list HID interfaces and the keyboard interfaces the program would use", &RunDevices});

}  // namespace

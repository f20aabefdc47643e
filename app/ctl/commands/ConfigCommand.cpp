// keyvanectl config: what the program reads from config.xml, and from where.
#include <cstdio>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/model/Configuration.h"
#include "platform/Text.h"

namespace {

std::string U8(const std::wstring& text) {
  return platform::ToUtf8(text);
}

// Four uppercase hex digits with leading zeros, as VID and PID are shown: 1 becomes 0001, while a
// value above 0xFFFF prints all of its digits.
std::string Hex4(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", value);
  return buffer;
}

// Writes one object: the config file's path, a keyboard array holding each model with its array of
// mode objects, and software as an object, or null when no software entry was found.
void PrintJson(const std::filesystem::path& file, const Configuration& configuration) {
  JsonWriter json;
  json.BeginObject();
  json.Field("file", file.string());
  json.Key("keyboard");
  json.BeginArray();
  for (const auto& model : configuration.models) {
    json.BeginObject();
    json.Field("name", model.name);
    json.Field("device_type", model.device_type);
    json.Field("device_info", model.device_info);
    json.Key("mode");
    json.BeginArray();
    for (const auto& mode : model.modes) {
      json.BeginObject();
      json.Field("value", mode.value);
      json.Field("desc", mode.desc);
      json.Field("vid", mode.vid);
      json.Field("pid", mode.pid);
      json.Field("product_name", mode.product_name);
      json.Field("hid_interface", mode.hid_interface);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("software");
  const auto& software = configuration.software;
  if (!software.found) {
    json.Null();
  } else {
    json.BeginObject();
    // Each pair holds a member name and a pointer to the matching string, so one loop writes all
    // six software fields in this fixed order.
    for (const auto& [key, value] :
         {std::pair{"name", &software.name}, std::pair{"version", &software.version},
          std::pair{"website", &software.website}, std::pair{"store", &software.store},
          std::pair{"upgrade", &software.upgrade}, std::pair{"copyright", &software.copyright}}) {
      json.Field(key, *value);
    }
    json.EndObject();
  }
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

// The text output follows the JSON: one line per model, an indented line per mode, then the
// software entry or a note that none was found.
void PrintText(const std::filesystem::path& file, const Configuration& configuration) {
  std::printf("File: %s\n", file.c_str());
  for (const auto& model : configuration.models) {
    std::printf("Keyboard \"%s\": device type %d, device file layouts/%s.xml\n",
                U8(model.name).c_str(), model.device_type, U8(model.device_info).c_str());
    for (const auto& mode : model.modes) {
      // A mode with a product name gets an extra clause marking it as one that never matches. The
      // temporary string behind that clause lives until the end of the printf statement, so its
      // c_str() is still valid while printing.
      std::printf("  mode %d (%s): VID %s PID %s, interface \"%s\"%s\n", mode.value,
                  U8(mode.desc).c_str(), Hex4(mode.vid).c_str(), Hex4(mode.pid).c_str(),
                  U8(mode.hid_interface).c_str(),
                  mode.product_name.empty()
                      ? ""
                      : (", product \"" + U8(mode.product_name) + "\" (never matches)").c_str());
    }
  }
  if (configuration.models.empty()) std::printf("No keyboard models.\n");
  const auto& software = configuration.software;
  if (!software.found) {
    std::printf("No software entry after device.info.\n");
    return;
  }
  std::printf("Software \"%s\" version %s\n", U8(software.name).c_str(),
              U8(software.version).c_str());
  std::printf("  website %s\n  store %s\n  upgrade %s\n  copyright %s\n",
              U8(software.website).c_str(), U8(software.store).c_str(),
              U8(software.upgrade).c_str(), U8(software.copyright).c_str());
}

int RunConfig(const CtlOptions& options) {
  if (!options.arguments.empty()) return CtlFail("config takes no arguments");
  // The path is only shown in the output; CtlLoadConfiguration is not given it and finds the file
  // itself.
  const auto file = ConfigurationFile();
  Configuration configuration;
  // CtlLoadConfiguration has already printed the reason, so only the exit code is returned.
  if (!CtlLoadConfiguration(configuration)) return 1;
  options.json ? PrintJson(file, configuration) : PrintText(file, configuration);
  return 0;
}

const CtlCommandRegistration registration({"config", "[--json]",
                                           "show what the program reads from config.xml",
                                           &RunConfig});

}  // namespace

// keyvanectl layout: what the program reads from a model's device file, with the problems a
// device file writer would want to know about.
#include <cstdio>
#include <string>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/model/Configuration.h"
#include "app/model/DeviceFile.h"
#include "app/model/LayoutWarnings.h"
#include "app/model/MenuFlags.h"
#include "app/text/Numbers.h"
#include "platform/Text.h"

namespace {

// Looks up a keyboard model by device type in the configuration, loads that model's device file,
// checks its key layout for warnings and prints what was read, either as one JSON object or as
// aligned text. RunLayout gathers everything into a LoadedModel and hands it to PrintJson or
// PrintText. Both printers read the same device info and layout in the same order: menu flags,
// sleep time, firmware, light modes, keyboard area, keys, matrix and warnings. Small helpers turn
// wide text into UTF-8, format hexadecimal and name the menu pages. A static object registers the
// command when the program starts.
std::string U8(const std::wstring& text) {
  return platform::ToUtf8(text);
}

// Pads with zeros to at least digits upper-case hexadecimal digits and never cuts a longer value,
// so Hex(10, 2) gives "0A" and Hex(0x1A5, 2) gives "1A5"; the value is printed as unsigned.
std::string Hex(int value, int digits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

// Joins the names of the four menu flags set in flags with ", ", always in this fixed order; a
// mask with only the macro and lighting bits gives "macro, lighting", one with none of the four
// gives "none", and bits outside the four are ignored.
std::string PageNames(int flags) {
  std::string names;
  for (const auto& [flag, name] :
       {std::pair{kMenuKeyAssignment, "key assignment"}, std::pair{kMenuMacro, "macro"},
        std::pair{kMenuLighting, "lighting"},
        std::pair{kMenuSettingsView, "settings keyboard view"}}) {
    if (flags & flag) names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names.empty() ? "none" : names;
}

// Everything RunLayout gathers for one model, passed whole to the printers; model points into the
// Configuration that RunLayout owns, so it is only valid while that object lives.
struct LoadedModel {
  std::filesystem::path file;
  const KeyboardModel* model = nullptr;
  DeviceFile device;
  std::vector<std::wstring> warnings;
};

// A key whose row_col text is empty gets null instead of the number, so JSON readers can tell a
// key outside the matrix from one at row 0 or column 0.
void JsonCell(JsonWriter& json, const char* key, const LayoutKey& item, int value) {
  json.Key(key);
  if (item.row_col.empty()) {
    json.Null();
  } else {
    json.Number(static_cast<long long>(value));
  }
}

// One JSON object per key, in the order Keys() returns them; only row and col can be null, and the
// other fields are written as stored.
void JsonKeys(JsonWriter& json, const KeyLayout& layout) {
  json.Key("keys");
  json.BeginArray();
  for (const LayoutKey& key : layout.Keys()) {
    json.BeginObject();
    json.Field("code", key.code);
    json.Field("name", key.name);
    json.Field("desc", key.desc);
    json.Field("key_index", key.key_index);
    json.Field("light_index", key.light_index);
    json.Field("icon", key.icon);
    JsonCell(json, "row", key, key.cell.row);
    JsonCell(json, "col", key, key.cell.col);
    json.Field("left", key.rect.left);
    json.Field("top", key.rect.top);
    json.Field("right", key.rect.right);
    json.Field("bottom", key.rect.bottom);
    json.EndObject();
  }
  json.EndArray();
}

// Writes the whole model as one JSON object on stdout without a trailing newline; light and
// keyboard are null when the device file lacked those elements, so readers must check for null
// before reading their fields.
void PrintJson(const LoadedModel& loaded) {
  const DeviceInfo& info = loaded.device.Info();
  const KeyLayout& layout = loaded.device.Layout();
  JsonWriter json;
  json.BeginObject();
  json.Field("file", loaded.file.string());
  json.Field("model", loaded.model->name);
  json.Field("device_type", loaded.model->device_type);

  json.Key("menu");
  json.BeginObject();
  json.Field("found", info.menu_found);
  json.Field("flags", loaded.device.MenuFlags());
  json.EndObject();
  json.Field("sleep_time", info.sleep_time);

  json.Key("firmware");
  json.BeginObject();
  json.Field("version", info.firmware.version);
  json.Field("file", info.firmware.file);
  json.Field("url", info.firmware.url);
  json.Field("offers_update", info.firmware.OffersUpdate());
  json.EndObject();

  json.Key("light");
  const LightInfo& light = info.light;
  if (!light.found) {
    json.Null();
  } else {
    json.BeginObject();
    json.Field("rgb_keyboard", light.rgb_keyboard);
    json.Field("default_mode", light.default_mode);
    json.Field("default_brightness", light.default_brightness);
    json.Field("default_speed", light.default_speed);
    json.Field("brightness_max", light.brightness_max);
    json.Field("speed_max", light.speed_max);
    json.Key("info");
    json.BeginArray();
    for (const LightModeInfo& mode : light.modes) {
      json.BeginObject();
      json.Field("name", mode.name);
      json.Field("mode", mode.mode);
      json.Field("attribute", mode.attribute);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }

  json.Key("keyboard");
  const KeyboardArea& area = layout.Keyboard();
  if (!area.found) {
    json.Null();
  } else {
    json.BeginObject();
    json.Field("xpos", area.xpos);
    json.Field("ypos", area.ypos);
    json.Field("width", area.width);
    json.Field("height", area.height);
    json.Field("image", area.image);
    json.Field("row_count", area.row_count);
    json.Field("col_count", area.col_count);
    json.EndObject();
  }

  JsonKeys(json, layout);

  // The used part of the matrix; 255 marks an empty cell.
  json.Key("matrix");
  json.BeginArray();
  // The bounds come from the layout's counts, so the matrix holds RowCount arrays of ColCount
  // numbers each, which may be smaller than the keyboard area's row_count and col_count.
  for (int row = 0; row < layout.RowCount(); ++row) {
    json.BeginArray();
    for (int col = 0; col < layout.ColCount(); ++col) {
      json.Number(static_cast<long long>(layout.MatrixCode(row, col)));
    }
    json.EndArray();
  }
  json.EndArray();

  json.Key("warnings");
  json.BeginArray();
  for (const auto& warning : loaded.warnings)
    json.String(warning);
  json.EndArray();
  json.EndObject();
  std::fputs(json.Text().c_str(), stdout);
}

// Prints the same content as PrintJson as readable lines, with codes and attributes in
// hexadecimal; the column widths in the key rows match the header printed before them.
void PrintText(const LoadedModel& loaded) {
  const DeviceInfo& info = loaded.device.Info();
  const KeyLayout& layout = loaded.device.Layout();
  std::printf("File: %s\n", loaded.file.c_str());
  std::printf("Model \"%s\", device type %d\n", U8(loaded.model->name).c_str(),
              loaded.model->device_type);
  const int flags = loaded.device.MenuFlags();
  // Prints the decoded page names next to the raw flags as two hex digits, and still prints the
  // flags when there is no menu element, adding a note.
  std::printf("Pages: %s (menu flags 0x%s%s)\n", PageNames(flags).c_str(), Hex(flags, 2).c_str(),
              info.menu_found ? "" : ", no menu element");
  std::printf("Sleep time: %s\n", info.sleep_time ? "yes" : "no");
  std::printf("Firmware: version \"%s\", tool \"%s\", from \"%s\"%s\n",
              U8(info.firmware.version).c_str(), U8(info.firmware.file).c_str(),
              U8(info.firmware.url).c_str(),
              info.firmware.OffersUpdate() ? "" : " (no update offered)");

  const LightInfo& light = info.light;
  if (!light.found) {
    std::printf("Light: no light element\n");
  } else {
    std::printf("Light: %s, default mode %d, brightness %d of %d, speed %d of %d, %zu modes\n",
                light.rgb_keyboard ? "RGB" : "single colour", light.default_mode,
                light.default_brightness, light.brightness_max, light.default_speed,
                light.speed_max, light.modes.size());
    for (const LightModeInfo& mode : light.modes) {
      std::printf("  mode %3d  name %-8s  attribute 0x%s\n", mode.mode, U8(mode.name).c_str(),
                  Hex(mode.attribute, 3).c_str());
    }
  }

  const KeyboardArea& area = layout.Keyboard();
  if (!area.found) {
    std::printf("Keyboard: no Keyboard element\n");
  } else {
    std::printf("Keyboard: at %d,%d, %d x %d, picture keyboard/%s, matrix %d x %d\n", area.xpos,
                area.ypos, area.width, area.height, U8(area.image).c_str(), area.row_count,
                area.col_count);
  }
  std::printf("Keys: %zu\n", layout.Keys().size());
  std::printf("  code  position  cell   left   top  right  bottom  name\n");
  for (const LayoutKey& key : layout.Keys()) {
    std::printf("  %4s  %8d  %-5s %5d %5d  %5d   %5d  %s\n", Hex(key.code, 2).c_str(),
                key.key_index, U8(key.row_col).c_str(), key.rect.left, key.rect.top, key.rect.right,
                key.rect.bottom, U8(key.name).c_str());
  }
  std::printf("Matrix: %d x %d (key codes, .. for an empty cell)\n", layout.RowCount(),
              layout.ColCount());
  for (int row = 0; row < layout.RowCount(); ++row) {
    std::printf("  %d:", row);
    for (int col = 0; col < layout.ColCount(); ++col) {
      const int code = layout.MatrixCode(row, col);
      // Cells equal to KeyLayout::kEmptyCell print as "..", which is two characters wide like a
      // two-digit code, so the matrix columns stay aligned.
      std::printf(" %s", code == KeyLayout::kEmptyCell ? ".." : Hex(code, 2).c_str());
    }
    std::printf("\n");
  }
  if (loaded.warnings.empty()) {
    std::printf("No warnings.\n");
  } else {
    std::printf("Warnings: %zu\n", loaded.warnings.size());
    for (const auto& warning : loaded.warnings)
      std::printf("  %s\n", U8(warning).c_str());
  }
}

// Takes zero or one argument, and without one uses the active device type; a malformed device type
// returns 2, a configuration that cannot be loaded returns 1, and the other failures return what
// CtlFail returns.
int RunLayout(const CtlOptions& options) {
  if (options.arguments.size() > 1) return CtlFail("layout takes at most a device type");
  int device_type = kActiveDeviceType;
  if (!options.arguments.empty()) {
    const std::wstring text = platform::FromUtf8(options.arguments[0]);
    device_type = LeadingDecimal(text);
    // The argument must be exactly the decimal text of the number LeadingDecimal read: "201"
    // passes, while "0201", "201x" and "+201" fail because to_wstring gives a different text, and
    // an empty argument is caught first.
    if (text.empty() || std::to_wstring(device_type) != text) {
      CtlFail("device type must be a number: " + options.arguments[0]);
      return 2;
    }
  }

  const auto config_file = ConfigurationFile();
  Configuration configuration;
  if (!CtlLoadConfiguration(configuration)) return 1;
  LoadedModel loaded;
  loaded.model = configuration.FindModel(device_type);
  if (!loaded.model) {
    return CtlFail(config_file.string() + " has no keyboard of device type " +
                   std::to_string(device_type));
  }
  // The device file path comes from the model's device_info entry; any load result other than Ok
  // stops the command with the path and a description of the result.
  loaded.file = DeviceFilePath(loaded.model->device_info);
  const auto result = loaded.device.Load(loaded.file);
  if (result != XmlDocument::LoadResult::Ok) {
    return CtlFail(loaded.file.string() + ": " + DescribeLoadResult(result));
  }
  // Warnings are computed only after a successful load, from the parsed layout, and are printed
  // last by both printers.
  loaded.warnings = CheckKeyLayout(loaded.device.Layout());
  options.json ? PrintJson(loaded) : PrintText(loaded);
  return 0;
}

// Built during static initialisation of this translation unit; the usage text matches RunLayout's
// checks of an optional --json and at most one device type.
const CtlCommandRegistration registration(
    {"layout", "[--json] [DEVICE_TYPE]",
     "show a model's device file: pages, firmware, light modes, keys and light matrix (201 by "
     "default)",
     &RunLayout});

}  // namespace

// keyvanectl settings: shows and changes what the settings page keeps (the language, starting
// with the desktop session, what the close button does), in the same store and with the same
// rules as the page.
#include <cstdio>
#include <string>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/model/Configuration.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/SessionAutostart.h"
#include "app/shell/Startup.h"
#include "app/shell/StoredExitMode.h"
#include "app/shell/StoredLanguage.h"
#include "platform/Text.h"

namespace {

// Any value other than the two named modes, 0 included, shows as "ask".
const char* ExitModeName(int mode) {
  switch (mode) {
    case kExitModeHideToTray:
      return "hide to the tray";
    case kExitModeExit:
      return "exit";
    default:
      return "ask";
  }
}

// A stored language of 0 means none has been chosen yet: the JSON gives null and the text explains
// what happens instead. In the text, any nonzero language other than Chinese is named English. The
// exit mode prints as its raw number next to its name.
int PrintSettings(bool json) {
  const int language = ReadStoredLanguage();
  const int exit_mode = ReadExitMode();
  const bool autostart = IsAutostartOn();
  if (json) {
    JsonWriter out;
    out.BeginObject();
    out.Key("language");
    language ? out.Number(static_cast<long long>(language)) : out.Null();
    out.Field("autostart", autostart);
    out.Field("autostart_program", AutostartProgram().string());
    out.Field("exit_mode", exit_mode);
    out.EndObject();
    std::fputs(out.Text().c_str(), stdout);
    return 0;
  }
  if (language)
    std::printf("Language: %d (%s)\n", language,
                language == kLanguageChinese ? "Simplified Chinese" : "English");
  else
    std::printf("Language: not chosen yet (the user's interface language at the next start)\n");
  std::printf("Start with the desktop session: %s\n", autostart ? "on" : "off");
  if (autostart) std::printf("  starts %s\n", AutostartProgram().c_str());
  std::printf("Close button: %d (%s)\n", exit_mode, ExitModeName(exit_mode));
  return 0;
}

// Accepts the numeric code or its lower-case name; anything else is a usage error with exit 2. The
// language is read back after writing, and only a matching value counts as stored.
int SetLanguage(const std::string& value) {
  int language = 0;
  if (value == "1033" || value == "english") language = kLanguageEnglish;
  if (value == "2052" || value == "chinese") language = kLanguageChinese;
  if (!language) {
    std::fputs("keyvanectl: language takes 1033 (english) or 2052 (chinese)\n", stderr);
    return 2;
  }
  WriteStoredLanguage(language);
  if (ReadStoredLanguage() != language) return CtlFail("the language could not be stored");
  return 0;
}

int SetAutostartValue(const std::string& value) {
  if (value != "on" && value != "off") {
    std::fputs("keyvanectl: autostart takes on or off\n", stderr);
    return 2;
  }
  const bool wanted = value == "on";
  // As the page's box: what counts is the entry read back afterwards.
  if (SetAutostart(wanted) != wanted) {
    // The message names the state the entry was left in, which is the opposite of the one asked
    // for.
    return CtlFail(std::string("the autostart entry could not be ") +
                   (wanted ? "written" : "removed") + "; it is " + (wanted ? "off" : "on"));
  }
  return 0;
}

// Only the single characters 0, 1 and 2 pass, so value[0] - '0' gives the mode directly; for
// example, "2" becomes 2. A failed write and a different value read back both count as failures.
int SetExitMode(const std::string& value) {
  if (value != "0" && value != "1" && value != "2") {
    std::fputs("keyvanectl: exit_mode takes 0 (ask), 1 (hide to the tray) or 2 (exit)\n", stderr);
    return 2;
  }
  const int mode = value[0] - '0';
  if (!WriteExitMode(mode) || ReadExitMode() != mode)
    return CtlFail("the close behaviour could not be stored");
  return 0;
}

int RunSettings(const CtlOptions& options) {
  const auto& arguments = options.arguments;
  // The device name names the settings key and the autostart entry, as at the program's start.
  ReadConfigurationName(ConfigurationFile());
  // "settings" alone and "settings show" both print the settings. "show" followed by more words
  // falls through to the usage message.
  if (arguments.empty() || (arguments[0] == "show" && arguments.size() == 1))
    return PrintSettings(options.json);
  if (arguments[0] == "set" && arguments.size() == 3) {
    const std::string& name = arguments[1];
    const std::string& value = arguments[2];
    // Every known name replaces this value, and an unknown name returns 2 before the value is
    // used.
    int result = 2;
    if (name == "language") {
      result = SetLanguage(value);
    } else if (name == "autostart") {
      result = SetAutostartValue(value);
    } else if (name == "exit_mode") {
      result = SetExitMode(value);
    } else {
      std::fprintf(stderr, "keyvanectl: unknown setting %s (language, autostart, exit_mode)\n",
                   name.c_str());
      return 2;
    }
    // After a successful change the settings print again, so the output shows the values as read
    // back from the store.
    return result == 0 ? PrintSettings(options.json) : result;
  }
  std::fputs("keyvanectl: settings takes show, or set language|autostart|exit_mode VALUE\n",
             stderr);
  return 2;
}

std::string SettingsDetails() {
  return "  settings set language 1033|2052    english or chinese\n"
         "  settings set autostart on|off      start with the desktop session\n"
         "  settings set exit_mode 0|1|2       close button: ask, hide to the tray, exit\n";
}

const CtlCommandRegistration registration({"settings", "[show | set NAME VALUE] [--json]",
                                           "show or change the settings page's settings",
                                           &RunSettings, &SettingsDetails});

}  // namespace

/*
 * Keeps a session autostart entry in the platform settings store, keyed by the device name from
 * the UI manager, whose command is the program file in the program folder. SetAutostart returns
 * the state it reads back afterwards, not the state it tried to set.
 */
#include "app/shell/SessionAutostart.h"

#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "ui/core/Manager.h"

std::filesystem::path AutostartProgram() {
  return platform::Get<platform::Folders>().ProgramFolder() / "Keyvane";
}

bool IsAutostartOn() {
  return platform::Get<platform::Settings>()
      .ReadAutostart(LumoUI::Manager::GetDeviceName())
      .has_value();
}

bool SetAutostart(bool on) {
  auto& settings = platform::Get<platform::Settings>();
  const std::wstring name = LumoUI::Manager::GetDeviceName();
  if (on) {
    // The narrow path text is converted as UTF-8 into the wide string that the settings store
    // writes.
    settings.WriteAutostart(name, platform::FromUtf8(AutostartProgram().string()));
  } else if (settings.ReadAutostart(name)) {
    // Nothing to remove when there is no entry.
    settings.DeleteAutostart(name);
  }
  return IsAutostartOn();
}

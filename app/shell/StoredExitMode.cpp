/*
 * Reads and writes the close behaviour as decimal text in the program's settings key. A missing
 * key, a missing value or an unreadable store all read as 0.
 */
#include "app/shell/StoredExitMode.h"

#include "app/shell/StoredLanguage.h"
#include "app/text/Numbers.h"
#include "platform/Backend.h"
#include "platform/Settings.h"

int ReadExitMode() {
  auto& settings = platform::Get<platform::Settings>();
  if (settings.OpenKey(ProgramSettingsKey()) != platform::Settings::KeyStatus::Opened) return 0;
  const auto value = settings.ReadValue(ProgramSettingsKey(), L"exit_mode");
  // LeadingDecimal turns the stored text into the mode number.
  return value ? LeadingDecimal(*value) : 0;
}

bool WriteExitMode(int mode) {
  return platform::Get<platform::Settings>().WriteValue(ProgramSettingsKey(), L"exit_mode",
                                                        std::to_wstring(mode));
}

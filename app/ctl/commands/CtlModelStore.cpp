// Shared by the profile and key commands; registers no command of its own.
#include "app/ctl/commands/CtlModelStore.h"

#include "app/ctl/CtlCommand.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/LanguageText.h"
#include "app/shell/Startup.h"
#include "app/shell/StoredLanguage.h"
#include "app/store/DataStore.h"
#include "app/text/Numbers.h"
#include "platform/Backend.h"
#include "platform/Settings.h"
#include "platform/Text.h"

// The steps run in order: the configuration name is read before DataFolder() and the store are
// used, then the kActiveDeviceType model is found, its database is opened and the store is given
// the model's device type. Every failure prints one line through CtlFail and returns false.
bool CtlOpenModelStore(CtlModel& model) {
  const auto file = ConfigurationFile();
  // The device name names the data folder and the settings key, as at the program's start.
  ReadConfigurationName(file);
  if (!CtlLoadConfiguration(model.configuration)) return false;
  model.model = model.configuration.FindModel(kActiveDeviceType);
  if (!model.model) {
    CtlFail(file.string() + ": no keyboard model of device type " +
            std::to_string(kActiveDeviceType));
    return false;
  }
  DataStore& store = DataStore::Instance();
  const auto data_folder = DataFolder();
  if (!store.OpenStore(data_folder, model.model->name)) {
    CtlFail("cannot open the database " +
            DataStore::StoreFile(data_folder, model.model->name).string());
    return false;
  }
  store.SetDeviceId(model.model->device_type);
  return true;
}

// Needs a model already found by CtlOpenModelStore, because model.model is dereferenced here.
bool CtlLoadDeviceFile(CtlModel& model) {
  const auto file = DeviceFilePath(model.model->device_info);
  const auto result = model.device.Load(file);
  if (result == XmlDocument::LoadResult::Ok) return true;
  CtlFail(file.string() + ": " + DescribeLoadResult(result));
  return false;
}

// A stored LCID whose leading decimal number is the Chinese code picks Chinese; a missing value or
// any other number gives English.
int CtlLanguage() {
  // Read only: keyvanectl does not store a language choice of its own.
  const auto stored = platform::Get<platform::Settings>().ReadValue(ProgramSettingsKey(), L"LCID");
  return stored && LeadingDecimal(*stored) == kLanguageChinese ? kLanguageChinese
                                                               : kLanguageEnglish;
}

// A message number of 0 means the program has no text for the result, so `otherwise` is printed;
// an empty translated text falls back the same way.
int CtlRefuse(const ChangeResult& result, const std::string& otherwise) {
  const int number = result.MessageText();
  const std::wstring text = number ? TextIn(CtlLanguage(), number) : std::wstring();
  return CtlFail(text.empty() ? otherwise : platform::ToUtf8(text));
}

// Allowing at most 9 digits keeps std::stoi inside int range, since 999999999 fits. Empty words,
// signs and spaces are rejected, but leading zeros are accepted, so 007 gives 7.
bool CtlParseId(const std::string& word, int& id) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  id = std::stoi(word);
  return true;
}

#pragma once

#include <string>

#include "app/keys/ChangeResult.h"
#include "app/model/Configuration.h"
#include "app/model/DeviceFile.h"

struct CtlOptions;

// What the profile and key commands share: the current model's database and device file, opened
// as the program opens them, and the program's own messages for refused changes.
struct CtlModel {
  Configuration configuration;
  const KeyboardModel* model = nullptr;
  DeviceFile device;  // filled by CtlLoadDeviceFile
};

// Reads config.xml and opens DataStore::Instance() on the model's database (creating it when
// missing). When it cannot, says why on one line and returns false.
bool CtlOpenModelStore(CtlModel& model);
// Reads the model's device file, for its key names. Says why on failure.
bool CtlLoadDeviceFile(CtlModel& model);

// The language the program shows its messages in: the stored one, English when none is stored.
int CtlLanguage();

// Prints a refused or failed change as the program words it (its message text in CtlLanguage(),
// or `otherwise` when the program has none) and returns 1.
int CtlRefuse(const ChangeResult& result, const std::string& otherwise);

// A decimal number of up to 9 digits.
bool CtlParseId(const std::string& word, int& id);

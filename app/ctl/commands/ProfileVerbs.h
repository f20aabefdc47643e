#pragma once

#include <string>
#include <vector>

#include "app/ctl/CtlCommand.h"

// The verbs of keyvanectl profile. Each adds itself to the table from its own file, the way
// commands do:
//   static const ProfileVerbRegistration registration(
//       {"write", "ID", "write the profile's key map into the keyboard", &RunProfileWrite});
// `words` are the words after the verb; `run` returns the exit code as a command's does.
struct ProfileVerb {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(const CtlOptions& options, const std::vector<std::string>& words);
};

class ProfileVerbRegistration {
 public:
  explicit ProfileVerbRegistration(const ProfileVerb& verb);
};

// In the order they registered: a file's verbs in the order written.
const std::vector<ProfileVerb>& ProfileVerbs();

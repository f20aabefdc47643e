#pragma once

#include <string>
#include <vector>

#include "app/ctl/CtlCommand.h"

// keyvanectl profile SUBCOMMAND: each subcommand adds itself from its own file, as the commands
// do:
//   static const ProfileSubcommandRegistration registration({"write", "ID", "...", &RunWrite});
// `arguments` holds the words after the subcommand's name.
struct ProfileSubcommand {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(const CtlOptions& options, const std::vector<std::string>& arguments);
};

class ProfileSubcommandRegistration {
 public:
  explicit ProfileSubcommandRegistration(const ProfileSubcommand& subcommand);
};

// keyvanectl profile: hands its words to the profile subcommand they name.
#include "app/ctl/commands/ProfileCommand.h"

#include <algorithm>
#include <cstdio>

namespace {

std::vector<ProfileSubcommand>& Subcommands() {
  static std::vector<ProfileSubcommand> table;
  return table;
}

void PrintSubcommands(FILE* out) {
  std::fprintf(out, "Usage: keyvanectl profile SUBCOMMAND [ARGS]\n\nSubcommands:\n");
  for (const auto& subcommand : Subcommands()) {
    const std::string usage = std::string(subcommand.name) + " " + subcommand.arguments;
    std::fprintf(out, "  %-28s %s\n", usage.c_str(), subcommand.summary);
  }
}

int RunProfile(const CtlOptions& options) {
  if (options.arguments.empty()) {
    PrintSubcommands(stderr);
    return 2;
  }
  const std::string& name = options.arguments.front();
  if (name == "help") {
    PrintSubcommands(stdout);
    return 0;
  }
  for (const auto& subcommand : Subcommands()) {
    if (name == subcommand.name) {
      return subcommand.run(options, std::vector<std::string>(options.arguments.begin() + 1,
                                                              options.arguments.end()));
    }
  }
  CtlFail("profile: unknown subcommand '" + name + "' (see keyvanectl profile help)");
  return 2;
}

const CtlCommandRegistration registration(
    {"profile", "SUBCOMMAND [ARGS]",
     "work with the model's profiles: 'profile write ID' writes one into the keyboard ('profile "
     "help' lists all)",
     &RunProfile});

}  // namespace

ProfileSubcommandRegistration::ProfileSubcommandRegistration(const ProfileSubcommand& subcommand) {
  auto& table = Subcommands();
  table.push_back(subcommand);
  std::sort(table.begin(), table.end(), [](const ProfileSubcommand& a, const ProfileSubcommand& b) {
    return std::string(a.name) < b.name;
  });
}

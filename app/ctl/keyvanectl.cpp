// keyvanectl: the command-line companion of Keyvane, for scripting the keyboard and for support.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/ctl/CtlCommand.h"
#include "app/device/TracingHid.h"
#include "app/model/Configuration.h"
#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Hid.h"
#include "sim/SimulatedKeyboard.h"

namespace {

// --dir: the program's data files come from another folder; the user's folders stay as they are.
class DataFolderOverride final : public platform::Folders {
 public:
  // real_ is the folders back end from before the override. Every folder except the program folder
  // is still asked of it.
  DataFolderOverride(std::filesystem::path dir, std::shared_ptr<platform::Folders> real)
      : dir_(std::move(dir)), real_(std::move(real)) {}
  std::filesystem::path ProgramFolder() override { return dir_; }
  std::filesystem::path LocalDataFolder() override { return real_->LocalDataFolder(); }
  std::filesystem::path ConfigFolder() override { return real_->ConfigFolder(); }
  std::filesystem::path RuntimeFolder() override { return real_->RuntimeFolder(); }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<platform::Folders> real_;
};

// --trace: every HID transfer goes through a tracing back end wrapped around the real or simulated
// one. Trace lines go to standard error so that --json output stays machine-readable.
void TraceHidTransfers() {
  // Installing nullptr hands back the back end installed so far, e.g. the simulated keyboard after
  // --simulate. The real one is made only when none was installed, so tracing wraps whichever is
  // in use.
  std::shared_ptr<platform::Hid> inner = platform::Install<platform::Hid>(nullptr);
  if (!inner) inner = platform::MakeRealBackend<platform::Hid>();
  platform::Install<platform::Hid>(std::make_shared<TracingHid>(
      std::move(inner),
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }));
}

// --simulate with --device-type: the simulated keyboard takes the USB identity of that model in
// config.xml, so that it can stand for a model of either key family.
bool SimulatedIdentityOf(int device_type, sim::SimulatedIdentity& identity) {
  Configuration configuration;
  if (!CtlLoadConfiguration(configuration)) return false;
  const KeyboardModel* model = configuration.FindModel(device_type);
  if (!model) {
    CtlFail("config.xml has no keyboard of device type " + std::to_string(device_type));
    return false;
  }
  // All three product ids start at 0, so a mode the model lacks keeps 0; e.g. modes 0 and 2 give
  // {pid0, 0, pid2}. Modes outside 0 to 2 are skipped, which keeps the index inside the array. The
  // vendor id comes from the last mode in range.
  identity.product_ids = {0, 0, 0};
  for (const ConnectionMode& mode : model->modes) {
    if (mode.value < 0 || mode.value > 2) continue;
    identity.vendor_id = static_cast<uint16_t>(mode.vid);
    identity.product_ids[mode.value] = static_cast<uint16_t>(mode.pid);
  }
  return true;
}

void PrintUsage(FILE* out) {
  std::fprintf(
      out,
      "Usage: keyvanectl [--simulate] [--trace] [--json] [--dir FOLDER] [--device-type N]\n"
      "                  COMMAND [ARGS]\n"
      "\n"
      "  --simulate[=MODES]  use the simulated keyboard instead of hardware, plugged\n"
      "                in by cable and both receivers, or in the listed modes\n"
      "                (0 cable, 1 and 2 the receivers: --simulate=1,2)\n"
      "  --trace       print every HID transfer (time since the previous one, direction,\n"
      "                channel, report bytes) on standard error\n"
      "  --json        print machine-readable JSON\n"
      "  --dir FOLDER  read the program's data files (config.xml, layouts, language)\n"
      "                from FOLDER instead of the program folder\n"
      "  --device-type N  work with the keyboard model of device type N in config.xml\n"
      "                (201 unless given); the simulated keyboard then takes its identity\n"
      "\nCommands:\n");
  // Each command prints as its name and arguments, padded to 28 columns, then its summary, then
  // its details when it has any.
  for (const auto& command : CtlCommands()) {
    const std::string usage = std::string(command.name) + " " + command.arguments;
    std::fprintf(out, "  %-28s %s\n", usage.c_str(), command.summary);
    if (command.details) std::fputs(command.details().c_str(), out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CtlOptions options;
  const CtlCommand* command = nullptr;
  // Common options may stand before or after the command's name.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // "--simulate=" is 11 characters long, so substr(11) is the mode list; a bare --simulate
    // passes an empty list.
    if (arg == "--simulate" || arg.rfind("--simulate=", 0) == 0) {
      options.simulate = true;
      const std::string modes = arg.size() > 11 ? arg.substr(11) : "";
      if (!sim::ParseSimulatedModes(modes, options.simulated_modes)) {
        CtlFail("--simulate takes connection modes 0, 1 and 2, e.g. --simulate=1,2");
        return 2;
      }
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--dir") {
      if (i + 1 >= argc) return CtlFail("--dir needs a folder");
      options.dir = argv[++i];
    } else if (arg == "--device-type") {
      if (i + 1 >= argc) return CtlFail("--device-type needs a number");
      const std::string text = argv[++i];
      // At most six digits keeps std::stoi from overflowing. Zero is refused because a device type
      // of 0 means none was given (see the simulate step below); "-5" and "201x" fail the digit
      // test.
      if (text.empty() || text.size() > 6 ||
          text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) == 0) {
        CtlFail("--device-type needs a number, e.g. --device-type 101");
        return 2;
      }
      options.device_type = std::stoi(text);
    } else if (arg == "--help" || arg == "-h" || (!command && arg == "help")) {
      PrintUsage(stdout);
      return 0;
    } else if (!command) {
      // The first word that is not a common option picks the command; later words become its
      // arguments. If two commands share a name, the later one in the list wins.
      for (const auto& candidate : CtlCommands()) {
        if (arg == candidate.name) command = &candidate;
      }
      if (!command) {
        CtlFail("unknown command '" + arg + "' (see keyvanectl --help)");
        return 2;
      }
    } else {
      options.arguments.push_back(arg);
    }
  }
  if (!command) {
    PrintUsage(stderr);
    return 2;
  }
  // The override is installed before the simulated identity is looked up, so that the lookup loads
  // config.xml from FOLDER.
  if (!options.dir.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.dir, error)) {
      return CtlFail("cannot read folder " + options.dir.string());
    }
    // The path is made absolute so that later reads do not depend on the current directory.
    options.dir = std::filesystem::absolute(options.dir, error);
    platform::Install<platform::Folders>(std::make_shared<DataFolderOverride>(
        options.dir, platform::MakeRealBackend<platform::Folders>()));
  }
  if (options.simulate) {
    sim::SimulatedIdentity identity;
    // Without --device-type the simulated keyboard keeps the identity SimulatedIdentity starts
    // with, and config.xml is not loaded here.
    if (options.device_type != 0 && !SimulatedIdentityOf(options.device_type, identity)) return 1;
    sim::PlugSimulatedKeyboard(options.simulated_modes, identity);
  }
  // Tracing is installed last so that it wraps the simulated back end when one was plugged in.
  if (options.trace) TraceHidTransfers();
  // The command's return value becomes the exit status.
  return command->run(options);
}

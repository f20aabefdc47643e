#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

// The programs the Pulse tests use, from Debian's pulseaudio, pulseaudio-utils and sox.
constexpr const char* kPulseAudio = "/usr/bin/pulseaudio";
constexpr const char* kPaplay = "/usr/bin/paplay";
constexpr const char* kPactl = "/usr/bin/pactl";
constexpr const char* kSox = "/usr/bin/sox";

// A private sound server: its own runtime folder and home, one null sink "vsink" as the default.
class PulseServer {
 public:
  PulseServer() {
    std::filesystem::create_directories(scratch_ / "home");
    std::filesystem::create_directories(scratch_ / "run");
    chmod((scratch_ / "run").c_str(), 0700);
    environment_ = {"XDG_RUNTIME_DIR=" + (scratch_ / "run").string(),
                    "HOME=" + (scratch_ / "home").string()};
    // The client library in this process finds the server through the same variables.
    for (const auto& entry : environment_) {
      const auto equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    unsetenv("PULSE_SERVER");
    daemon_.emplace(
        kPulseAudio,
        std::vector<std::string>{"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                 "--log-target=stderr", "--load=module-native-protocol-unix",
                                 "--load=module-null-sink sink_name=vsink"},
        environment_);
  }

  bool Ready() {
    const auto socket = scratch_ / "run" / "pulse" / "native";
    if (!WaitUntil([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(10)))
      return false;
    // An idle sink is not suspended without the module, but the default sink is set explicitly.
    return Run(kPactl, {"set-default-sink", "vsink"}) == 0;
  }

  int Run(const char* program, const std::vector<std::string>& arguments,
          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    ChildProcess child(program, arguments, environment_);
    return child.Wait(limit);
  }

  std::unique_ptr<ChildProcess> Start(const char* program,
                                      const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(program, arguments, environment_);
  }

  const ScratchFolder& Folder() const { return scratch_; }
  // XDG_RUNTIME_DIR and HOME of the server, for its clients.
  const std::vector<std::string>& Environment() const { return environment_; }

 private:
  ScratchFolder scratch_;
  std::vector<std::string> environment_;
  std::optional<ChildProcess> daemon_;
};

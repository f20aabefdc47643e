/*
 * Implements the X11Desktop fixture. SetUp ends the whole test program with the skip code when
 * Xvfb is missing, asserts that the display started, and makes the config, data and run folders in
 * the scratch folder. Every helper runs xdotool or ImageMagick's import through RunProgram,
 * passing only the display's environment. The two waiting helpers retry until a steady-clock
 * deadline, sleeping between tries, and report failure as an empty string or a null picture.
 */
#include "tests/ui/support/X11Desktop.h"

#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/RunProgram.h"

namespace uitest {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

}  // namespace

void X11Desktop::SetUp() {
  // std::exit ends the process, so the runner sees kSkipCode instead of a failed assertion.
  if (!XvfbDisplay::Available()) std::exit(XvfbDisplay::kSkipCode);
  ASSERT_TRUE(x_.Ready()) << "Xvfb did not start";
  for (const char* folder : {"config", "data", "run"})
    std::filesystem::create_directories(scratch_.Path() / folder);
  // Replaces the folder's permissions with owner read, write and execute only, the mode the XDG
  // base directory rules ask of XDG_RUNTIME_DIR.
  std::filesystem::permissions(scratch_.Path() / "run", std::filesystem::perms::owner_all);
}

std::map<std::string, int> X11Desktop::Geometry(const std::string& window) {
  std::map<std::string, int> values;
  // --shell prints KEY=value lines: "WIDTH=640" stores values["WIDTH"] = 640. Lines without '='
  // are skipped, and atoi gives 0 for a value that is not a number.
  std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", window}));
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
  }
  return values;
}

std::vector<std::string> X11Desktop::ProgramEnvironment() const {
  // The display's own entry comes first, then the three XDG folders that SetUp created.
  return {x_.Environment(), "XDG_CONFIG_HOME=" + (scratch_.Path() / "config").string(),
          "XDG_DATA_HOME=" + (scratch_.Path() / "data").string(),
          "XDG_RUNTIME_DIR=" + (scratch_.Path() / "run").string()};
}

std::string X11Desktop::Xdotool(const std::vector<std::string>& arguments) {
  // Only the printed output is returned; the exit status of xdotool is dropped.
  return RunProgram("/usr/bin/xdotool", arguments, {x_.Environment()}).output;
}

std::string X11Desktop::WaitForWindow(const std::vector<std::string>& search,
                                      std::chrono::milliseconds timeout) {
  std::vector<std::string> arguments{"search"};
  arguments.insert(arguments.end(), search.begin(), search.end());
  // The deadline is checked before each try and a 50 ms sleep follows each miss, so a zero timeout
  // returns empty without searching.
  for (auto deadline = SteadyClock::now() + timeout; SteadyClock::now() < deadline;
       std::this_thread::sleep_for(50ms)) {
    std::istringstream found(Xdotool(arguments));
    std::string id;
    // Takes the first whitespace-separated token, which is the first window id listed.
    if (found >> id) return id;
  }
  return {};
}

std::shared_ptr<platform::Image> X11Desktop::Screenshot(const std::string& window,
                                                        const std::filesystem::path& file) {
  RunProgram("/usr/bin/import", {"-window", window, file.string()}, {x_.Environment()});
  return platform::Image::LoadFile(file);
}

std::shared_ptr<platform::Image> X11Desktop::ScreenshotWhen(
    const std::string& window, const std::filesystem::path& file,
    const std::function<bool(const platform::Image&)>& ready, std::chrono::milliseconds timeout) {
  std::shared_ptr<platform::Image> shot;
  for (auto deadline = SteadyClock::now() + timeout; SteadyClock::now() < deadline;
       std::this_thread::sleep_for(100ms)) {
    // A failed shot leaves the earlier one in place, so the last good picture is returned even
    // when `ready` never held.
    if (auto taken = Screenshot(window, file)) {
      shot = taken;
      if (ready(*shot)) break;
    }
  }
  return shot;
}

void X11Desktop::Click(const std::string& window, int x, int y, int button) {
  // One xdotool run chains mousemove and click, so the click lands at the window-relative point
  // just reached.
  Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
           std::to_string(button)});
}

}  // namespace uitest

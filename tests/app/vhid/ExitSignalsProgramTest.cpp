// The program ends by its own exit path on SIGTERM, SIGINT and SIGHUP (releasing every key on the
// way) and says so by its exit code, 128 + the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;

class ExitSignalsProgramTest : public testing::TestWithParam<int> {};

TEST_P(ExitSignalsProgramTest, ProgramEndsThroughItsExitPathWithTheSignalsCode) {
  if (!XvfbDisplay::Available() || !std::filesystem::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  XvfbDisplay x;
  ASSERT_TRUE(x.Ready());
  ScratchFolder scratch;
  for (const char* folder : {"config", "data", "run"})
    std::filesystem::create_directories(scratch / folder);
  std::filesystem::permissions(scratch / "run", std::filesystem::perms::owner_all);
  const std::vector<std::string> environment = {x.Environment(),
                                                "XDG_CONFIG_HOME=" + (scratch / "config").string(),
                                                "XDG_DATA_HOME=" + (scratch / "data").string(),
                                                "XDG_RUNTIME_DIR=" + (scratch / "run").string()};
  ChildProcess program("Keyvane", {"--simulate"}, environment);
  ASSERT_TRUE(program.Started());
  // The window is up once xdotool finds it; only then is the signal watcher surely running.
  bool window = false;
  for (int attempt = 0; attempt < 200 && !window; ++attempt) {
    window = RunProgram("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^Keyvane$"},
                        {x.Environment()})
                 .exit_code == 0;
    if (!window) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(window) << "the main window did not come up";
  ASSERT_EQ(kill(program.Pid(), GetParam()), 0);
  EXPECT_EQ(program.Wait(15s), 128 + GetParam()) << "the program did not end by its exit path";
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitSignalsProgramTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace

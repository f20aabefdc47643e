// The main window's worker, cycle by cycle against a recording runner: which jobs run with and
// without a keyboard, the first refresh that runs once, the busy signal around keyboard jobs and
// the pause after the jobs that close the busy dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/JobCodes.h"
#include "app/shell/MainWindowWorker.h"
#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"

namespace {

using namespace std::chrono_literals;

// Logs every call the worker makes as a string, so a test can compare the whole sequence of runs
// and busy signals; `keyboard` alone decides what KeyboardReady answers.
class RecordingRunner : public JobRunner {
 public:
  void RunJobWithoutKeyboard(int code) override { log.push_back("free " + std::to_string(code)); }
  bool KeyboardReady() const override { return keyboard; }
  void RunKeyboardJob(int code) override { log.push_back("keyboard " + std::to_string(code)); }
  void SetBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }

  bool keyboard = false;
  std::vector<std::string> log;
};

class MainWindowWorkerTest : public testing::Test {
 protected:
  // Queues `codes` and runs one cycle per job.
  void Run(std::initializer_list<int> codes) {
    for (int code : codes)
      worker_.Queue(code);
    for (size_t i = 0; i < codes.size(); ++i)
      worker_.Cycle();
    EXPECT_TRUE(worker_.Jobs().Empty());
  }

  std::shared_ptr<platform::FakeClock> clock_ = std::make_shared<platform::FakeClock>();
  // The fake clock serves as the Clock backend while the fixture lives, so the worker's pauses
  // show up in Sleeps.
  platform::ScopedBackend<platform::Clock> installed_clock_{clock_};
  RecordingRunner runner_;
  // Declared after runner_, so the runner exists before the worker is built with it.
  MainWindowWorker worker_{runner_};
};

TEST_F(MainWindowWorkerTest, WithoutAKeyboardOnlyTheRefreshesAndTheUpdateCheckRun) {
  Run({kJobFirstRefresh, kJobDeviceArrived, kJobSelectorChanged, kJobReloadPages, kJobWriteKeyMap,
       kJobDeviceRemoved, kJobFactoryReset, kJobSoftwareCheck});
  // With `keyboard` false, only four of the eight codes reach RunJobWithoutKeyboard, and
  // RunKeyboardJob is never called.
  EXPECT_EQ(runner_.log, (std::vector<std::string>{"free 1", "free 2", "free 3", "free 12"}));
}

TEST_F(MainWindowWorkerTest, TheFirstRefreshRunsOncePerProcess) {
  // Three first-refresh codes are queued, but only the first is logged.
  Run({kJobFirstRefresh, kJobFirstRefresh, kJobDeviceArrived, kJobFirstRefresh});
  EXPECT_EQ(runner_.log, (std::vector<std::string>{"free 1", "free 2"}));
}

TEST_F(MainWindowWorkerTest, KeyboardJobsRunInQueueOrderBetweenBusyAndIdle) {
  runner_.keyboard = true;
  // Each keyboard job gets its own busy and idle pair, and neither of these two jobs pauses.
  Run({kJobReloadPages, kJobFirmwareCheck});
  EXPECT_EQ(runner_.log, (std::vector<std::string>{"busy", "keyboard 5", "idle", "busy",
                                                   "keyboard 13", "idle"}));
  EXPECT_TRUE(clock_->Sleeps().empty());
}

TEST_F(MainWindowWorkerTest, JobsThatCloseTheBusyDialogPauseBeforeTheWindowIsEnabled) {
  runner_.keyboard = true;
  // Each of these four codes yields exactly one pause of kBusyDialogCloseWait, and idle is still
  // the last entry logged.
  for (int code : {kJobWriteKeyMap, kJobWriteLight, kJobWriteKeyColours, kJobFactoryReset}) {
    clock_->ClearSleeps();
    runner_.log.clear();
    Run({code});
    EXPECT_EQ(clock_->Sleeps(),
              (std::vector<platform::Clock::Duration>{MainWindowWorker::kBusyDialogCloseWait}))
        << code;
    EXPECT_EQ(runner_.log.back(), "idle") << code;
  }
}

}  // namespace

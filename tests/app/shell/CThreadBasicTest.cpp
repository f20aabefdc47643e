// The worker thread base on the real clock: it cycles until stopped, and its stop is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "app/shell/CThreadBasic.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "tests/support/BoundedWait.h"

namespace {

using namespace std::chrono_literals;

class CountingThread : public CThreadBasic {
 public:
  ~CountingThread() override {
    Stop();
    Join();
  }
  std::atomic<int> runs{0};
  std::shared_future<void> hold;  // when set, the first Run waits for it (at most 10 s)

 protected:
  void Run() override {
    if (runs++ == 0 && hold.valid()) hold.wait_for(10s);
  }
};

class CThreadBasicTest : public testing::Test {
 protected:
  platform::ScopedBackend<platform::Clock> clock_{platform::MakeRealBackend<platform::Clock>()};
};

TEST_F(CThreadBasicTest, LoopsUntilStoppedAndStartsOnlyOnce) {
  CountingThread thread;
  EXPECT_EQ(thread.Start(), 1);
  EXPECT_EQ(thread.Start(), 0);
  ASSERT_TRUE(WaitUntil([&] { return thread.runs >= 3; })) << "ran " << thread.runs << " times";
  EXPECT_TRUE(thread.Stop());
  EXPECT_FALSE(thread.IsRunning());
  const int runs = thread.runs;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(thread.runs, runs);
}

TEST_F(CThreadBasicTest, WithoutLoopRunsOnce) {
  CountingThread thread;
  thread.Start(CThreadBasic::kDefaultPeriodMs, false);
  ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); })) << "the single run did not end";
  thread.Join();
  EXPECT_EQ(thread.runs, 1);
  EXPECT_FALSE(thread.IsRunning());
}

TEST_F(CThreadBasicTest, StopGivesUpOnAHungRunAfterItsBound) {
  std::promise<void> release;
  CountingThread thread;
  thread.hold = release.get_future().share();
  thread.Start();
  ASSERT_TRUE(WaitUntil([&] { return thread.runs >= 1; })) << "the thread never ran";
  EXPECT_FALSE(thread.Stop(CThreadBasic::kStopWait));
  release.set_value();
  thread.Join();              // bounded: the held run gives up waiting after 10 s
  EXPECT_EQ(thread.runs, 1);  // the loop ended after the hung run
}

}  // namespace

/*
 * Checks the clock and timer back ends in two ways: the real ones against wall time, with only
 * lower bounds and generous waits, and the fake ones by moving time by hand and checking exactly
 * what slept, woke or fired. WaitUntil lets the tests that run real threads give up after five
 * seconds rather than hang. The default FakeClock moves its own time forward on each Sleep, while
 * in WaitForAdvance mode a sleeping thread blocks until another thread calls Advance far enough.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTimers.h"

namespace {

using namespace std::chrono_literals;

// Waits (sleeping between looks) until `done` holds; false when it does not within five seconds.
template <typename Done>
bool WaitUntil(Done done) {
  // Looks about once a millisecond; the last call after the deadline still counts a condition that
  // turned true during the final sleep.
  for (auto deadline = std::chrono::steady_clock::now() + 5s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
    if (done()) return true;
  }
  return done();
}

TEST(ClockTest, RealSleepLastsAtLeastItsDuration) {
  auto clock = platform::MakeRealBackend<platform::Clock>();
  const auto start = clock->Now();
  clock->Sleep(5ms);
  EXPECT_GE(clock->Now() - start, 5ms);
  clock->Sleep(-1ms);  // nothing to wait for
}

TEST(ClockTest, FakeSleepsMoveTimeAndAreRecorded) {
  platform::FakeClock clock;
  clock.Sleep(3ms);
  clock.Sleep(0ms);
  clock.Sleep(20ms);
  // Sleeps add up, 3 + 0 + 20 = 23 ms, and TickMs gives the same time in whole milliseconds; the
  // zero sleep is still recorded.
  EXPECT_EQ(clock.Now(), 23ms);
  EXPECT_EQ(clock.TickMs(), 23u);
  EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Clock::Duration>{3ms, 0ms, 20ms}));
}

TEST(ClockTest, FakeSleeperWaitsUntilTimeIsAdvanced) {
  platform::FakeClock clock(platform::FakeClock::Mode::WaitForAdvance);
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    clock.Sleep(16ms);
    woke = true;
  });
  // A sleep is recorded as it starts waiting.
  const bool asleep = WaitUntil([&] { return !clock.Sleeps().empty(); });
  EXPECT_TRUE(asleep) << "the sleeper never went to sleep";
  // 15 ms is one short of the 16 ms sleep, so the sleeper must still be waiting; the next 1 ms
  // reaches its time.
  clock.Advance(15ms);
  EXPECT_FALSE(woke);
  clock.Advance(1ms);
  const bool woke_in_time = WaitUntil([&] { return woke.load(); });
  if (!woke_in_time) clock.Advance(1h);  // let it go, so the test fails instead of hanging
  sleeper.join();
  EXPECT_TRUE(asleep && woke_in_time) << "the sleeper did not wake when its time came";
}

TEST(TimersTest, RealTimerTicksUntilDestroyed) {
  auto timers = platform::MakeRealBackend<platform::Timers>();
  std::atomic<int> ticks{0};
  auto timer = timers->StartPeriodic(1ms, [&] { ++ticks; });
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; })) << "the timer ticked " << ticks << " times";
  timer.reset();
  const int after_stop = ticks;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks, after_stop);
}

TEST(TimersTest, RealTimerMayBeDestroyedFromItsOwnTick) {
  auto timers = platform::MakeRealBackend<platform::Timers>();
  std::unique_ptr<platform::Timers::Timer> timer;
  std::atomic<int> ticks{0};
  std::mutex mutex;
  {
    // The lock is held while timer is assigned; the tick takes the same lock, so it cannot reset
    // timer before the result of StartPeriodic is stored.
    std::lock_guard lock(mutex);
    timer = timers->StartPeriodic(1ms, [&] {
      std::lock_guard lock(mutex);
      ++ticks;
      timer.reset();
    });
  }
  ASSERT_TRUE(WaitUntil([&] { return ticks > 0; })) << "the timer never ticked";
  std::this_thread::sleep_for(10ms);
  // One tick, still one after 10 ms more, shows the timer stopped once reset from inside its own
  // callback.
  EXPECT_EQ(ticks, 1);
}

TEST(TimersTest, FakeTimersFireInTimeOrder) {
  platform::FakeTimers timers;
  std::string order;
  auto fast = timers.StartPeriodic(10ms, [&] { order += 'f'; });
  auto slow = timers.StartPeriodic(25ms, [&] { order += 's'; });
  timers.Advance(50ms);
  // fast is due at 10, 20, 30, 40 and 50 ms and slow at 25 and 50; at 50 both are due and the
  // expected order puts fast first.
  EXPECT_EQ(order, "ffsfffs");
  slow.reset();
  EXPECT_EQ(timers.ActiveCount(), 1);
  order.clear();
  // Time goes from 50 to 70 ms with only fast left, so it fires at 60 and 70.
  timers.Advance(20ms);
  EXPECT_EQ(order, "ff");
}

}  // namespace

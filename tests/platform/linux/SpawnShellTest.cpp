#include <gtest/gtest.h>
#include <signal.h>

#include "platform/Backend.h"
#include "platform/Shell.h"

namespace {

// The program blocks its exit signals for a thread of its own to take; a program it starts (the
// access script through pkexec, an installer) must still answer them.
TEST(SpawnShellTest, LaunchedProgramsBlockNoSignal) {
  sigset_t exit_signals;
  sigemptyset(&exit_signals);
  sigaddset(&exit_signals, SIGTERM);
  sigaddset(&exit_signals, SIGHUP);
  sigset_t previous;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &exit_signals, &previous), 0);
  auto shell = platform::MakeRealBackend<platform::Shell>();
  const auto code = shell->Launch(
      "/bin/sh", {"-c", "grep -Eq '^SigBlk:[[:space:]]*0+$' /proc/self/status"}, true);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0) << "the launched program inherited blocked signals";
}

}  // namespace

#include "app/vhid/ExitSignals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<int> received{0};

sigset_t ExitSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void BlockExitSignals() {
  const sigset_t set = ExitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void WatchExitSignals(std::function<void()> release, std::function<void(int signal)> on_signal) {
  std::thread([release = std::move(release), on_signal = std::move(on_signal)] {
    const sigset_t set = ExitSignalSet();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    received = signal;
    release();
    std::fprintf(stderr, "Keyvane: signal %d: every key released, ending\n", signal);
    on_signal(signal);
    // The program should be gone within the grace period; a second signal cuts it short.
    timespec grace{static_cast<time_t>(kExitSignalGrace.count()), 0};
    // Ending the process closes the devices, which releases whatever is still held.
    sigtimedwait(&set, nullptr, &grace);
    std::_Exit(128 + signal);
  }).detach();
}

int ExitSignalReceived() {
  return received;
}

#pragma once

#include <chrono>
#include <functional>

// SIGTERM, SIGINT and SIGHUP end the program without leaving a key pressed or the keyboard held:
// a thread of their own takes them (no work in a signal handler), releases every key and ends the
// filter, then asks the program to end through `on_signal`. A second signal, or the program still
// running after kExitSignalGrace, ends the process at once.

constexpr std::chrono::seconds kExitSignalGrace{5};

// Blocks the three signals in the calling thread, and so in every thread it starts afterwards.
// Call first thing in main.
void BlockExitSignals();

// Starts the thread that waits for them. `release` runs first (every key up, the filter ended),
// then `on_signal` with the signal's number.
void WatchExitSignals(std::function<void()> release, std::function<void(int signal)> on_signal);

// The signal that ended the program; 0 when none did.
int ExitSignalReceived();

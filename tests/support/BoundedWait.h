#pragma once

#include <chrono>
#include <thread>

// Polls `done` until it holds or `limit` has passed; false when time ran out. For tests that wait
// on another thread: report a false result with a message instead of waiting for ever.
template <class Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/Windows.h"
#include "tests/support/BoundedWait.h"

// Does `action`, which may bring up the program's message box, and answers the box from another
// thread as a person would (1 OK, 2 cancel). True when a box came up while `action` ran.
template <class Action>
bool AnswerMessageBox(Action action, int answer = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  std::atomic<bool> done{false};
  std::atomic<bool> seen{false};
  std::thread user([&] {
    auto& windows = platform::Get<platform::Windows>();
    platform::WindowId box = 0;
    WaitUntil([&] { return done || (box = windows.FindWindow(L"", L"MessageBox")) != 0; }, limit);
    if (box == 0) return;
    seen = true;
    windows.Post(box, platform::WM_CLOSE, static_cast<platform::WParam>(answer), 0);
  });
  action();
  done = true;
  user.join();
  return seen;
}

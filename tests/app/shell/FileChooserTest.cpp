/*
 * Tests the file chooser against fake dialogs and a headless window system. In the first test the
 * dialog is held open while a worker thread posts a message to the owner window. That message must
 * be handled before the dialog is released, the owner must be disabled while it is handled, and
 * the owner must be enabled again once ChooseFile returns the chosen path. The second test shows
 * that a cancelled dialog gives an empty path, whether or not it has an owner, and that each call
 * makes exactly one request.
 */
#include "app/shell/FileChooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/WindowMessages.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/HeadlessWindows.h"

namespace {

using namespace std::chrono_literals;
// A private message number above WM_USER, so nothing else in the window system sends it.
constexpr uint32_t kFromWorker = platform::WM_USER + 5;

// Records a message from "the worker" and whether the window took input then.
class Owner : public platform::WindowHandler {
 public:
  // Reads the owner's enabled state at the moment the worker's message arrives, which is while the
  // chooser is still open.
  platform::LParam OnWindowMessage(platform::WindowId window, uint32_t message, platform::WParam,
                                   platform::LParam) override {
    if (message == kFromWorker) {
      enabled_then = platform::Get<platform::Windows>().IsEnabled(window);
      handled = true;
    }
    return 0;
  }
  std::atomic<bool> handled{false};
  std::atomic<bool> enabled_then{true};
};

// Polls every 5 ms and returns false once 10 s have passed without the condition holding.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class FileChooserTest : public testing::Test {
 protected:
  FileChooserTest() {
    platform::WindowParams params;
    params.title = L"Owner";
    params.style = platform::WS_VISIBLE;
    params.rect = {0, 0, 200, 100};
    params.handler = &owner_;
    window_ = windows_->Create(params);
  }
  ~FileChooserTest() override { windows_->Destroy(window_); }

  std::shared_ptr<platform::FakeFileDialogs> dialogs_ =
      std::make_shared<platform::FakeFileDialogs>();
  platform::ScopedBackend<platform::FileDialogs> installed_{dialogs_};
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
  Owner owner_;
  platform::WindowId window_ = 0;
};

// While the desktop's chooser is up, the program's windows go on handling their messages, and
// the owner takes no input until it is answered.
TEST_F(FileChooserTest, TheWindowKeepsHandlingMessagesWhileTheChooserIsOpen) {
  ASSERT_NE(window_, 0u);
  // Held, the fake dialog keeps its answer back until Release, so ChooseFile stays inside the
  // chooser.
  dialogs_->Hold();
  dialogs_->Choose("/home/ann/Game.xml");
  std::thread worker([&] {
    // Posting only after the request has been seen makes the message arrive while the chooser is
    // open.
    if (WaitUntil([&] { return dialogs_->Requests().size() == 1; }))
      windows_->Post(window_, kFromWorker, 0, 0);
    WaitUntil([&] { return owner_.handled.load(); });
    // Release runs even if a wait timed out, so ChooseFile always returns and the join below ends.
    dialogs_->Release();
  });
  platform::FileDialogRequest request;
  request.owner = window_;
  const std::filesystem::path chosen = ChooseFile(request);
  worker.join();
  EXPECT_EQ(chosen, std::filesystem::path("/home/ann/Game.xml"));
  EXPECT_TRUE(owner_.handled) << "the window's messages waited for the chooser";
  EXPECT_FALSE(owner_.enabled_then) << "the owner took input while the chooser was open";
  EXPECT_TRUE(windows_->IsEnabled(window_));
}

TEST_F(FileChooserTest, ACancelledChooserChoosesNothing) {
  dialogs_->Cancel();
  platform::FileDialogRequest request;
  request.owner = window_;
  EXPECT_TRUE(ChooseFile(request).empty());
  dialogs_->Cancel();
  // With no owner, no window is disabled; the dialog still answers from the queued cancel.
  request.owner = 0;  // asked on this thread
  EXPECT_TRUE(ChooseFile(request).empty());
  EXPECT_EQ(dialogs_->Requests().size(), 2u);
}

}  // namespace

#include "app/shell/FileChooser.h"

#include <atomic>
#include <thread>

#include "app/shell/FilePathDlg.h"
#include "platform/Backend.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

namespace {

// Asks the desktop's chooser (another process's window) on a thread of its own, while this
// thread goes on handling its windows' messages, so the program keeps drawing and the worker's
// messages are answered; the owner takes no input meanwhile, as under a modal dialog. Without
// an owner window the question is asked on this thread.
platform::FileDialogAnswer AskDesktop(const platform::FileDialogRequest& request) {
  auto& dialogs = platform::Get<platform::FileDialogs>();
  auto& windows = platform::Get<platform::Windows>();
  if (!request.owner || !windows.IsWindow(request.owner)) return dialogs.Ask(request);

  std::atomic<bool> answered{false};
  platform::FileDialogAnswer answer;
  std::thread asker([&] {
    answer = dialogs.Ask(request);
    answered = true;
    windows.Post(request.owner, platform::WM_NULL, 0, 0);  // wakes the loop below
  });
  const bool was_enabled = windows.IsEnabled(request.owner);
  windows.Enable(request.owner, false);
  platform::WindowMessage message;
  bool quit = false;
  while (!answered) {
    if (!windows.GetMessage(message)) {
      quit = true;
      break;
    }
    windows.Dispatch(message);
  }
  asker.join();
  windows.Enable(request.owner, was_enabled);
  // A quit that came meanwhile is for the loop that called us.
  if (quit) windows.PostQuit(static_cast<int>(message.wparam));
  return answer;
}

}  // namespace

std::filesystem::path ChooseFile(const platform::FileDialogRequest& request) {
  using Outcome = platform::FileDialogAnswer::Outcome;
  const platform::FileDialogAnswer answer = AskDesktop(request);
  if (answer.outcome == Outcome::Chosen) return answer.path;
  if (answer.outcome == Outcome::Cancelled) return {};
  return AskFilePath(request);
}

/*
 * Answers file dialogs from a queue of scripted answers, in order, and records each request; Hold
 * and Release block Ask on a condition variable so a test can look at a dialog that is still open.
 */
#include "platform/fake/FakeFileDialogs.h"

namespace platform {

void FakeFileDialogs::Script(FileDialogAnswer answer) {
  std::lock_guard lock(mutex_);
  script_.push_back(std::move(answer));
}

std::vector<FileDialogRequest> FakeFileDialogs::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeFileDialogs::Hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void FakeFileDialogs::Release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

FileDialogAnswer FakeFileDialogs::Ask(const FileDialogRequest& request) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request);
  // The request is already recorded, so Requests shows it while Ask is still held here.
  released_.wait(lock, [this] { return !held_; });
  // With the script used up, a default-constructed answer is returned.
  if (script_.empty()) return {};
  FileDialogAnswer answer = std::move(script_.front());
  script_.pop_front();
  return answer;
}

}  // namespace platform

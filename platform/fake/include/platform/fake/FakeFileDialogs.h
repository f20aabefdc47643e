#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/FileDialogs.h"

namespace platform {

// Answers file dialogs from a script, in order, and records every request. With the script
// used up it answers NoChooser, as a desktop without a chooser does.
class FakeFileDialogs final : public FileDialogs {
 public:
  void Script(FileDialogAnswer answer);
  void Choose(const std::filesystem::path& path) {
    Script({FileDialogAnswer::Outcome::Chosen, path});
  }
  void Cancel() { Script({FileDialogAnswer::Outcome::Cancelled, {}}); }
  std::vector<FileDialogRequest> Requests();
  // While held, Ask waits (as a user looking at the dialog) until Release.
  void Hold();
  void Release();

  FileDialogAnswer Ask(const FileDialogRequest& request) override;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::deque<FileDialogAnswer> script_;
  std::vector<FileDialogRequest> requests_;
};

}  // namespace platform

#pragma once

#include <filesystem>
#include <string>

#include "platform/FileDialogs.h"
#include "ui/core/MDialog.h"

namespace LumoUI {
class MEdit;
class MText;
}  // namespace LumoUI

// The program's own file dialog, for desktops without a file chooser: a path field with OK and
// Cancel. Opening takes only an existing file; saving over an existing file asks first, and a
// path whose folder is missing is refused. A relative path is taken from the request's folder,
// "~/" from the home folder.
class FilePathDlg : public LumoUI::MDialog {
 public:
  static constexpr unsigned kTitleId = 41;
  static constexpr unsigned kLabelId = 42;
  static constexpr unsigned kPathId = 43;
  static constexpr unsigned kProblemId = 44;
  static constexpr unsigned kOkId = 45;
  static constexpr unsigned kCancelId = 46;
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 220;
  static constexpr wchar_t kWindowTitle[] = L"FilePathDlg";

  explicit FilePathDlg(platform::FileDialogRequest request);

  // Creates the window over the request's owner, centred on the screen; false when no window
  // can be made.
  bool CreateDlg();
  // The path the field shows when the dialog opens.
  std::wstring StartText() const;
  // What an OK with `text` in the field leads to: the path taken, or the text number of the
  // problem shown instead (0 with an empty path: a save over an existing file not confirmed).
  struct Check {
    std::filesystem::path path;
    int problem = 0;
  };
  Check CheckPath(const std::wstring& text) const;
  const std::filesystem::path& Chosen() const { return chosen_; }

  int OnInitDialog() override;
  void InitUI(LumoUI::CRect client) override;
  void UISize(LumoUI::CRect) override {}
  long OnMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;

 private:
  void TryOk();

  platform::FileDialogRequest request_;
  LumoUI::MEdit* path_ = nullptr;
  LumoUI::MText* problem_ = nullptr;
  std::filesystem::path chosen_;
};

// Shows the program's own file dialog and waits: the path chosen, or empty when cancelled or no
// window could be shown.
std::filesystem::path AskFilePath(const platform::FileDialogRequest& request);

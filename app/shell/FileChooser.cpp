#include "app/shell/FileChooser.h"

#include "app/shell/FilePathDlg.h"
#include "platform/Backend.h"

std::filesystem::path ChooseFile(const platform::FileDialogRequest& request) {
  using Outcome = platform::FileDialogAnswer::Outcome;
  const platform::FileDialogAnswer answer = platform::Get<platform::FileDialogs>().Ask(request);
  if (answer.outcome == Outcome::Chosen) return answer.path;
  if (answer.outcome == Outcome::Cancelled) return {};
  return AskFilePath(request);
}

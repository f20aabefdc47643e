// The desktop's file dialogs: the XDG desktop portal where one answers, else zenity or kdialog
// where installed. KEYVANE_FILE_CHOOSER=portal|zenity|kdialog|none picks one (none: the
// program's own dialog).
#include <cstdlib>
#include <string>

#include "platform/Backend.h"
#include "platform/FileDialogs.h"
#include "platform/linux/PortalFileChooser.h"
#include "platform/linux/ProgramFileChooser.h"

namespace platform {
namespace {

class DesktopFileDialogs final : public FileDialogs {
 public:
  FileDialogAnswer Ask(const FileDialogRequest& request) override {
    const char* forced = std::getenv("KEYVANE_FILE_CHOOSER");
    const std::string only = forced ? forced : "";
    using Chooser = FileDialogAnswer (*)(const FileDialogRequest&);
    const struct {
      const char* name;
      Chooser ask;
    } choosers[] = {{"portal", &AskPortal}, {"zenity", &AskZenity}, {"kdialog", &AskKdialog}};
    for (const auto& chooser : choosers) {
      if (!only.empty() && only != chooser.name) continue;
      FileDialogAnswer answer = chooser.ask(request);
      if (answer.outcome != FileDialogAnswer::Outcome::NoChooser) return answer;
    }
    return {};
  }
};

}  // namespace

template <>
std::shared_ptr<FileDialogs> MakeRealBackend<FileDialogs>() {
  return std::make_shared<DesktopFileDialogs>();
}

}  // namespace platform

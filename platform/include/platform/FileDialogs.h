#pragma once

#include <filesystem>
#include <string>

#include "platform/Windows.h"

namespace platform {

// What a file dialog is asked for.
struct FileDialogRequest {
  enum class Purpose { Open, Save };
  Purpose purpose = Purpose::Open;
  WindowId owner = 0;
  std::wstring title;
  // The filter shown ("Profile (*.xml)") and its pattern.
  std::wstring filter_name;
  std::wstring pattern = L"*.xml";
  // Save: the file name offered. Both: the folder the dialog starts in (empty: the user's
  // home folder).
  std::wstring suggested_name;
  std::filesystem::path folder;
};

struct FileDialogAnswer {
  enum class Outcome {
    Chosen,
    Cancelled,
    // No chooser of the desktop could be shown: the caller shows its own.
    NoChooser,
  };
  Outcome outcome = Outcome::NoChooser;
  std::filesystem::path path;
};

// The desktop's own open and save dialogs. Ask blocks until the user answers. A save dialog asks
// before an existing file is replaced; an open dialog answers with an existing file.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual FileDialogAnswer Ask(const FileDialogRequest& request) = 0;
};

}  // namespace platform

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/keys/ExchangeResult.h"
#include "app/keys/ProfileBook.h"
#include "app/store/DataStore.h"
#include "platform/FileDialogs.h"

// The export and import buttons of the profile list: ask for the file (the desktop's chooser, or
// the program's own dialog), export or import it, and tell the user what came of it.
class ProfileExchangeActions {
 public:
  // How a message reaches the user: a caption and a message text number. The window's own
  // (the default) is the skinned message box over the window.
  using ShowMessage = std::function<void(int caption_text, int message_text)>;
  // How the file is asked for; the default is ChooseFile.
  using AskFile = std::function<std::filesystem::path(const platform::FileDialogRequest&)>;

  // The filters of the two dialogs.
  static constexpr wchar_t kExportFilter[] = L"Profile (*.xml)";
  static constexpr wchar_t kImportFilter[] = L"Custom Key (*.xml)";

  ProfileExchangeActions(platform::WindowId window, DataStore& store, ProfileBook& book,
                         int language, ShowMessage show = {}, AskFile ask = {});

  // Exports the current profile to a file the user names (offered: its shown name + ".xml").
  // Nothing when the user cancels; a failure is shown. A done export shows nothing.
  std::optional<ExchangeResult> ExportCurrentProfile();
  // Imports a file the user picks; when done, the new profile is current and active and its
  // assignments applied (through the book), and the user is told, with what was left out.
  // Nothing when the user cancels or the file does not exist.
  std::optional<ExchangeResult> ImportProfile();

  // The folder the dialogs start in: the last one used, else the user's home folder.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Tell(const ExchangeResult& result);

  platform::WindowId window_;
  DataStore& store_;
  ProfileBook& book_;
  int language_;
  ShowMessage show_;
  AskFile ask_;
  std::filesystem::path folder_;
};

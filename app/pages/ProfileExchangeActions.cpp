/*
 * Drives the export and import of profiles from the profile list. Each action asks ask_ for a
 * path, runs the store's export or import on it, and reports the ExchangeResult through show_. The
 * constructor fills in a default for any empty callback, so show_ and ask_ can always be called
 * afterwards. folder_ starts empty and is set to the parent of each chosen file, so the next
 * dialog opens there. Tell shows one text: a done result's warning when it has one, otherwise the
 * message, and nothing when neither is set.
 */
#include "app/pages/ProfileExchangeActions.h"

#include <system_error>

#include "app/keys/ProfileExchange.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/FileChooser.h"
#include "app/shell/LanguageText.h"

namespace {

// Texts of the language files.
constexpr int kTextExportTitle = 152;
constexpr int kTextImportTitle = 910;

}  // namespace

ProfileExchangeActions::ProfileExchangeActions(platform::WindowId window, DataStore& store,
                                               ProfileBook& book, int language, ShowMessage show,
                                               AskFile ask)
    : window_(window),
      store_(store),
      book_(book),
      language_(language),
      show_(std::move(show)),
      ask_(std::move(ask)) {
  if (!show_) {
    // The default lambda captures this, so it reads window_ and language_ of this object when it
    // is called.
    show_ = [this](int caption, int message) {
      ShowMessageBox(window_, TextIn(language_, caption), TextIn(language_, message),
                     CUIMessageBox::kOneButton);
    };
  }
  if (!ask_) ask_ = &ChooseFile;
}

void ProfileExchangeActions::Tell(const ExchangeResult& result) {
  if (result.Done() && result.WarningText()) {
    show_(result.CaptionText(), result.WarningText());
  } else if (result.MessageText()) {
    show_(result.CaptionText(), result.MessageText());
  }
}

std::optional<ExchangeResult> ProfileExchangeActions::ExportCurrentProfile() {
  const int profile = book_.Current();
  const int row = book_.RowOf(profile);
  // A profile id of 0 or less, or one the book has no row for, is refused before any dialog opens;
  // the refusal is shown and also returned, not nullopt.
  if (profile <= 0 || row < 0) {
    ExchangeResult refused;
    refused.status = ExchangeResult::Status::NoSuchProfile;
    Tell(refused);
    return refused;
  }
  platform::FileDialogRequest request;
  request.purpose = platform::FileDialogRequest::Purpose::Save;
  request.owner = window_;
  request.title = TextIn(language_, kTextExportTitle);
  request.filter_name = kExportFilter;
  request.suggested_name = book_.Rows()[row].shown + L".xml";
  request.folder = folder_;
  const std::filesystem::path file = ask_(request);
  // An empty path means the dialog was cancelled: nullopt is returned and folder_ keeps its value.
  if (file.empty()) return std::nullopt;
  folder_ = file.parent_path();
  ExchangeResult result = ExportProfileFile(store_, profile, language_, file);
  // A done export says nothing; a failed one says why.
  if (!result.Done()) Tell(result);
  return result;
}

std::optional<ExchangeResult> ProfileExchangeActions::ImportProfile() {
  platform::FileDialogRequest request;
  request.purpose = platform::FileDialogRequest::Purpose::Open;
  request.owner = window_;
  request.title = TextIn(language_, kTextImportTitle);
  request.filter_name = kImportFilter;
  request.folder = folder_;
  const std::filesystem::path file = ask_(request);
  std::error_code error;
  // is_regular_file fills error instead of throwing, and a failed check counts as "not a file", so
  // it returns nullopt like a cancel.
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  folder_ = file.parent_path();
  ExchangeResult result = ImportProfileFile(store_, file);
  if (result.Done()) {
    // Only when the imported profile is also selected does the import's own result reach Tell.
    const ChangeResult selected = book_.Select(result.profile);
    if (!selected.Done()) {
      // Imported, but it could not be made current: the list still shows it.
      show_(selected.CaptionText(), selected.MessageText());
      return result;
    }
  }
  Tell(result);
  return result;
}

/*
 * Implements the program's own path dialog. CreateDlg makes the window over the request's owner
 * and centres it; InitUI builds the title, the filter label, a path field prefilled by StartText,
 * an initially empty problem line and OK and Cancel buttons; OnInitDialog puts the field into
 * editing. An OK click goes through TryOk, which has CheckPath turn the typed text into an
 * absolute, normalised path and test it for the request's purpose: a problem is written into the
 * problem line and the dialog stays open, while success stores the path in chosen_ and closes it.
 * AskFilePath runs the dialog modally and returns Chosen, which is empty unless an OK succeeded.
 */
#include "app/shell/FilePathDlg.h"

#include <cstdlib>
#include <system_error>

#include "app/shell/CUIMessageBox.h"
#include "app/shell/LanguageText.h"
#include "platform/Backend.h"
#include "platform/Text.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MButton.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MText.h"

namespace {

constexpr uint32_t kToolWindow = 0x80;
constexpr LumoUI::Color kTitleColour = 0xFFFFFFFF;
constexpr LumoUI::Color kLabelColour = 0xFFD6DEE8;
constexpr LumoUI::Color kProblemColour = 0xFFFF8A80;
// Longest text the path field accepts, passed to SetLimitText.
constexpr int kPathLimit = 4096;

// Texts of the language files.
constexpr int kTextOk = 23;
constexpr int kTextCancel = 25;
constexpr int kTextReplace = 921;
constexpr int kTextNoSuchFile = 922;
constexpr int kTextNoSuchFolder = 923;

// HOME unset or empty falls back to the root folder.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

// Strips spaces, tabs and line breaks at both ends: for " ab " first is 1 and the last non-blank
// is 2, giving substr(1, 2) = "ab"; an all-blank text gives empty.
std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

}  // namespace

FilePathDlg::FilePathDlg(platform::FileDialogRequest request) : request_(std::move(request)) {}

bool FilePathDlg::CreateDlg() {
  LoadBKImage(L"bk_prompt.png");
  SetBackMode(LumoUI::BackModeNinePart, 30);
  if (!Create(request_.owner, kWindowTitle, LumoUI::kAppWindowStyle, kToolWindow,
              {0, 0, kWidth, kHeight}))
    return false;
  auto& windows = platform::Get<platform::Windows>();
  const platform::Rect screen = windows.ScreenRect();
  const int x = screen.left + (screen.Width() - kWidth) / 2;
  const int y = screen.top + (screen.Height() - kHeight) / 2;
  windows.Move(GetSafeHwnd(), {x, y, x + kWidth, y + kHeight});
  return true;
}

std::wstring FilePathDlg::StartText() const {
  // Saving starts from folder/suggested name; opening from the folder with a trailing separator
  // (path / "" adds one), so only a file name needs typing.
  const std::filesystem::path folder = request_.folder.empty() ? HomeFolder() : request_.folder;
  if (request_.purpose == platform::FileDialogRequest::Purpose::Save)
    return platform::FromUtf8((folder / platform::ToUtf8(request_.suggested_name)).string());
  return platform::FromUtf8((folder / "").string());
}

FilePathDlg::Check FilePathDlg::CheckPath(const std::wstring& text) const {
  const std::wstring typed = Trimmed(text);
  // An empty or all-blank field is reported as a missing file.
  if (typed.empty()) return {{}, kTextNoSuchFile};
  std::filesystem::path path(platform::ToUtf8(typed));
  // Only a leading "~/" is expanded: "~/a.txt" becomes HOME/a.txt, while "~" alone or "~name" is
  // treated as a relative path.
  if (typed.rfind(L"~/", 0) == 0) path = HomeFolder() / platform::ToUtf8(typed.substr(2));
  if (path.is_relative()) path = (request_.folder.empty() ? HomeFolder() : request_.folder) / path;
  // Resolves "." and ".." by text alone, without touching the disk: "/a/b/../c.txt" becomes
  // "/a/c.txt".
  path = path.lexically_normal();
  std::error_code error;
  if (request_.purpose == platform::FileDialogRequest::Purpose::Open) {
    // The error_code overloads turn failures such as unreadable folders into false instead of
    // exceptions, so they also count as no such file.
    if (!std::filesystem::is_regular_file(path, error)) return {{}, kTextNoSuchFile};
    return {path, 0};
  }
  // A path ending in a separator has an empty file name, e.g. "/tmp/", and is refused like an
  // existing folder.
  if (path.filename().empty() || std::filesystem::is_directory(path, error))
    return {{}, kTextNoSuchFile};
  // The parent must already be a folder; whether the file itself exists is only asked about later,
  // in TryOk.
  if (!std::filesystem::is_directory(path.parent_path(), error)) return {{}, kTextNoSuchFolder};
  return {path, 0};
}

int FilePathDlg::OnInitDialog() {
  MDialog::OnInitDialog();
  BringToTop();
  // Ready for typing at once.
  if (path_) path_->OpenEdit();
  return 1;
}

void FilePathDlg::InitUI(LumoUI::CRect client) {
  SetLayeredWindow(1);
  const int w = client.Width();
  const int h = client.Height();
  if (auto* title = static_cast<LumoUI::MText*>(
          CreateControl(L"MText", kTitleId, {20, 15, w - 20, 40}, request_.title.c_str()))) {
    title->SetFontWidth(16);
    title->SetTextColor(kTitleColour);
    title->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  }
  if (auto* label = static_cast<LumoUI::MText*>(
          CreateControl(L"MText", kLabelId, {30, 52, w - 30, 72}, request_.filter_name.c_str()))) {
    label->SetFontWidth(13);
    label->SetTextColor(kLabelColour);
  }
  path_ = static_cast<LumoUI::MEdit*>(
      CreateControl(L"MEdit", kPathId, {30, 76, w - 30, 108}, StartText().c_str()));
  if (path_) {
    path_->SetImage(L"img_edit.png", 4);
    path_->SetTextColor(kTitleColour);
    path_->SetFontWidth(14);
    path_->SetLimitText(kPathLimit);
  }
  problem_ =
      static_cast<LumoUI::MText*>(CreateControl(L"MText", kProblemId, {30, 114, w - 30, 134}, L""));
  if (problem_) {
    problem_->SetFontWidth(13);
    problem_->SetTextColor(kProblemColour);
  }
  const auto add_button = [this](unsigned id, LumoUI::CRect rect, const std::wstring& text) {
    auto* button = static_cast<LumoUI::MButton*>(CreateControl(L"MButton", id, rect, text.c_str()));
    if (!button) return;
    button->SetImage(L"btn_apply.png", 4);
    button->SetFontWidth(14);
    button->SetTextColor(kTitleColour);
    button->SetAlignment(LumoUI::AlignCenter, LumoUI::VAlignCenter);
  };
  // Button places are taken from the message box's two-button layout so both dialogs line up
  // alike.
  add_button(kOkId, CUIMessageBox::OkRect(CUIMessageBox::kTwoButtons, w, h), Text(kTextOk));
  add_button(kCancelId, CUIMessageBox::CancelRect(w, h), Text(kTextCancel));
}

void FilePathDlg::TryOk() {
  const Check check = CheckPath(path_ ? path_->GetEditText() : L"");
  if (check.problem) {
    // The dialog stays open with the reason shown, so the user can correct the text.
    problem_->SetTitle(Text(check.problem).c_str());
    problem_->UpdateControl(0, 0);
    return;
  }
  std::error_code error;
  // Only a save over an existing path asks; any answer other than 1 keeps the dialog open with
  // nothing chosen.
  if (request_.purpose == platform::FileDialogRequest::Purpose::Save &&
      std::filesystem::exists(check.path, error) &&
      ShowMessageBox(GetSafeHwnd(), request_.title, Text(kTextReplace),
                     CUIMessageBox::kTwoButtons) != 1)
    return;
  chosen_ = check.path;
  DoOK();
}

long FilePathDlg::OnMessage(unsigned id, unsigned code, unsigned, long) {
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  if (id == kOkId) TryOk();
  if (id == kCancelId) DoCancel();
  // Every message, handled or not, returns 0.
  return 0;
}

std::filesystem::path AskFilePath(const platform::FileDialogRequest& request) {
  FilePathDlg dialog(request);
  // When no window can be made the result is an empty path, the same as a cancel.
  if (!dialog.CreateDlg()) return {};
  dialog.ShowModal(platform::SW_SHOWNORMAL);
  return dialog.Chosen();
}

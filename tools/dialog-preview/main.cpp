// dialog-preview: shows the program's message box, busy dialog or keyboard view on their own, to
// check their look and behaviour on a real display. Exits with the message box's result (1 OK,
// 2 Cancel), 0 after the busy dialog or the keyboard view, 3 when no window can be shown, 2 on a
// usage error. "export" and "import" run the profile list's export and import buttons on a
// database of their own (its file dialog, its messages) and exit with 0 when done, 1 otherwise.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/keys/ProfileBook.h"
#include "app/model/DeviceFile.h"
#include "app/pages/ProfileExchangeActions.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/KeyboardCtrlView.h"
#include "app/shell/LanguageText.h"
#include "app/shell/WaitDlg.h"
#include "app/vhid/StartAssignedKeys.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

// A window standing in for the main window, with the busy dialog over it for `seconds`.
class BusyPreview : public LumoUI::MDialog {
 public:
  explicit BusyPreview(int seconds) : seconds_(seconds) {}

  void InitUI(LumoUI::CRect) override {
    LoadBKImage(L"main_bkg.png");
    SetBackMode(LumoUI::BackModeNatural, 0);
  }

  long OnWindowMessage(unsigned message, platform::WParam wparam,
                       platform::LParam lparam) override {
    if (message == kShowBusy) {
      WaitDlg busy;
      if (busy.CreateOver(GetSafeHwnd())) {
        // The job runs on another thread and closes the dialog by posting, as the worker does.
        std::thread job([&busy, this] {
          std::this_thread::sleep_for(std::chrono::seconds(seconds_));
          busy.Close();
        });
        busy.Run();
        job.join();
      }
      DoOK();
      return 0;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
  }

  static constexpr uint32_t kShowBusy = platform::WM_APP + 1;

 private:
  int seconds_;
};

// A window with the key assignment page's keyboard view, filled from a model's device file.
// Every notification of the view is written to the log file, one "code wParam lParam" line each.
class KeyboardPreview : public LumoUI::MDialog {
 public:
  // The key assignment page's size, so the view sits where the device file puts it on the page.
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 670;
  static constexpr unsigned kViewId = 67;

  KeyboardPreview(std::wstring model, std::string log)
      : model_(std::move(model)), log_(std::move(log)) {}

  void InitUI(LumoUI::CRect) override {
    auto* view = static_cast<LumoUI::KeyboardCtrl*>(
        CreateControl(L"KeyboardCtrl", kViewId, {0, 0, kWidth, kHeight}, L"Default"));
    if (!view) return;
    view->SetTitle(L"Default");
    view->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeAssignment);
    view->EnableKBTips(true);
    view->EnableFrameSelect(1);
    KeyboardCtrlView adapter(*view);
    KeyboardViews views;
    views.key_assignment = &adapter;
    DeviceFile device;
    if (device.Load(DeviceFilePath(model_), views) != XmlDocument::LoadResult::Ok) {
      std::fprintf(stderr, "dialog-preview: no device file for %s\n",
                   platform::ToUtf8(model_).c_str());
    }
  }

  long OnMessage(unsigned, unsigned code, unsigned wparam, long lparam) override {
    if (std::FILE* file = log_.empty() ? nullptr : std::fopen(log_.c_str(), "a")) {
      std::fprintf(file, "%u %d %ld\n", code, static_cast<int>(wparam), lparam);
      std::fclose(file);
    }
    return 0;
  }

 private:
  std::wstring model_;
  std::string log_;
};

int Usage() {
  std::fprintf(stderr,
               "Usage: dialog-preview message [--lang 1033|2052] [--one-button]\n"
               "       dialog-preview access [--lang 1033|2052]\n"
               "       dialog-preview busy [--seconds N]\n"
               "       dialog-preview keyboard [--model K104|T87] [--log FILE]\n"
               "       dialog-preview export|import --db FOLDER [--lang 1033|2052]\n");
  return 2;
}

// The export or import button on the database in `folder`; prints what came of it.
int RunExchange(const std::string& what, const std::filesystem::path& folder, int language) {
  DataStore store;
  if (folder.empty() || !store.OpenStore(folder, L"Preview")) return Usage();
  AssignmentObserver observer;
  ProfileBook book(store, observer, language);
  if (!book.Load()) return 1;
  ProfileExchangeActions actions(0, store, book, language);
  const auto result = what == "export" ? actions.ExportCurrentProfile() : actions.ImportProfile();
  if (!result) {
    std::printf("dialog-preview: cancelled\n");
    return 1;
  }
  if (!result->Done()) {
    std::printf("dialog-preview: refused: %s\n", result->detail.c_str());
    return 1;
  }
  const int row = book.RowOf(book.Current());
  std::printf("dialog-preview: %s profile %s\n", what == "export" ? "exported" : "imported",
              platform::ToUtf8(row < 0 ? L"" : book.Rows()[row].name).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string what = argv[1];
  int language = kLanguageEnglish;
  int type = CUIMessageBox::kTwoButtons;
  int seconds = 5;
  std::wstring model = L"K104";
  std::string log;
  std::filesystem::path database;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lang" && i + 1 < argc) {
      language = std::atoi(argv[++i]) == kLanguageChinese ? kLanguageChinese : kLanguageEnglish;
    } else if (arg == "--one-button") {
      type = CUIMessageBox::kOneButton;
    } else if (arg == "--model" && i + 1 < argc) {
      model = platform::FromUtf8(argv[++i]);
    } else if (arg == "--log" && i + 1 < argc) {
      log = argv[++i];
    } else if (arg == "--db" && i + 1 < argc) {
      database = argv[++i];
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(0, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  SetCurrentLanguage(language);

  if (what == "message") {
    // Texts of the settings page's confirmation, so both languages show real wording.
    const int result = ShowMessageBox(0, Text(168), Text(167), type);
    std::printf("dialog-preview: message box closed with %d\n", result);
    return result < 0 ? 3 : result;
  }
  if (what == "access") {
    // The offer to install access for the virtual device, with the devices a desktop typically
    // lacks.
    const int result = ShowMessageBox(
        0, Text(960),
        AccessOfferText({"/dev/uhid: Permission denied", "/dev/uinput: Permission denied",
                         "/dev/input/event5: Permission denied"}),
        CUIMessageBox::kTwoButtons);
    std::printf("dialog-preview: access offer closed with %d\n", result);
    return result < 0 ? 3 : result;
  }
  if (what == "export" || what == "import") return RunExchange(what, database, language);
  if (what == "busy") {
    BusyPreview preview(seconds);
    if (!preview.Create(0, L"Busy preview", LumoUI::kAppWindowStyle, 0, {0, 0, 1280, 720})) {
      return 3;
    }
    preview.CenterWindow();
    preview.PostMessageW(BusyPreview::kShowBusy, 0, 0);
    preview.ShowModal(platform::SW_SHOW);
    std::printf("dialog-preview: busy dialog closed\n");
    return 0;
  }
  if (what == "keyboard") {
    KeyboardPreview preview(model, log);
    if (!preview.Create(0, L"Keyboard preview", LumoUI::kAppWindowStyle, 0,
                        {0, 0, KeyboardPreview::kWidth, KeyboardPreview::kHeight})) {
      return 3;
    }
    preview.CenterWindow();
    preview.ShowModal(platform::SW_SHOW);
    return 0;
  }
  return Usage();
}

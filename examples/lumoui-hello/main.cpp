// lumoui-hello: the smallest program on LumoUI, a window with a title and a button that closes
// it. With --close-after MS it closes itself that long after showing (exit code 0); it prints a
// line when the window is up.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/core/MDialog.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CArea.h"
#include "ui/widgets/CTextButton.h"
#include "ui/widgets/MText.h"

namespace {

// A dialog that ends through DoOK, either when the Close button reports a click or when
// kCloseTimer fires; a close_after_ of zero sets no timer, so only the button closes it.
class HelloDialog : public LumoUI::MDialog {
 public:
  // The control ids must differ from one another, since OnMessage tells the button's click apart
  // by kClose alone; kCloseTimer is the id OnTimer matches.
  static constexpr unsigned kTitle = 1;
  static constexpr unsigned kClose = 2;
  static constexpr unsigned kCloseFace = 3;
  static constexpr uint64_t kCloseTimer = 1;

  explicit HelloDialog(unsigned close_after) : close_after_(close_after) {}

  void InitUI(LumoUI::CRect) override {
    SetBackColor(LumoUI::RGB(32, 40, 56), LumoUI::RGB(64, 128, 200));
    auto* title = static_cast<LumoUI::MText*>(
        CreateControl(L"MText", kTitle, {20, 20, 380, 60}, L"Hello from LumoUI"));
    title->SetFontWidth(22);
    title->SetTextColor(0xFFFFFFFF);
    // A text button on a framed area.
    const LumoUI::CRect button{150, 110, 250, 142};
    // The area and the text button are given the same rectangle, `button`, with the area created
    // first.
    auto* face = static_cast<LumoUI::CArea*>(CreateArea(L"CArea", kCloseFace, button));
    face->SetColor(LumoUI::RGB(40, 90, 160));
    face->SetFrame(1, LumoUI::RGB(120, 180, 240));
    auto* close =
        static_cast<LumoUI::CTextButton*>(CreateControl(L"CTextButton", kClose, button, L"Close"));
    close->SetTextButtonColor(0xFFFFFFFF, 0xFFFFE080, 0xFFC0C0C0, 0xFF808080);
  }

  int OnInitDialog() override {
    // The base class runs first and its result is passed back unchanged; stdout is flushed so a
    // reader on a pipe sees the line as soon as the window is up.
    const int result = MDialog::OnInitDialog();
    std::printf("lumoui-hello: window shown\n");
    std::fflush(stdout);
    if (close_after_ > 0) SetTimer(kCloseTimer, close_after_);
    return result;
  }

  long OnTimer(unsigned id) override {
    if (id == kCloseTimer) DoOK();
    return 0;
  }

  long OnMessage(unsigned id, unsigned code, unsigned, long) override {
    if (id == kClose && code == LumoUI::NOTIFY_CLICKED) DoOK();
    return 0;
  }

 private:
  unsigned close_after_;
};

}  // namespace

int main(int argc, char** argv) {
  unsigned close_after = 0;
  // Only zero or exactly two arguments are accepted; a value strtoul cannot read gives 0, so
  // `--close-after abc` leaves the window open until the button is clicked.
  if (argc == 3 && std::strcmp(argv[1], "--close-after") == 0) {
    close_after = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  } else if (argc != 1) {
    std::fprintf(stderr, "Usage: lumoui-hello [--close-after MS]\n");
    return 2;
  }
  HelloDialog dialog(close_after);
  // Usage errors exit with 2, a failed Create with 3, and a finished dialog with 0 or 1.
  if (!dialog.Create(0, L"LumoUI Hello", LumoUI::kAppWindowStyle, 0, {0, 0, 400, 170})) {
    std::fprintf(stderr, "lumoui-hello: no window can be shown (is DISPLAY set?)\n");
    return 3;
  }
  dialog.CenterWindow();
  const int result = dialog.ShowModal(platform::SW_SHOW);
  std::printf("lumoui-hello: closed with %d\n", result);
  // Any result other than IDOK, however the dialog ended, maps to exit code 1.
  return result == LumoUI::IDOK ? 0 : 1;
}

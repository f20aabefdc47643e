// The program's own file dialog, where the desktop has no file chooser, driven by real typing
// and clicks (XTEST, through xdotool): the profile list's export and import run through it on
// a database of their own (dialog-preview export|import).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// Where the buttons sit: the file dialog is 520 x 220, the message box 380 x 200.
constexpr int kDialogOkX = 190, kDialogCancelX = 330, kDialogButtonsY = 195;
constexpr int kPathX = 260, kPathY = 92;
constexpr int kBoxOkX = 120, kBoxCancelX = 260, kBoxOneButtonX = 190, kBoxButtonsY = 175;

class FileDialogOnX11 : public uitest::X11Desktop {
 protected:
  void SetUp() override {
    X11Desktop::SetUp();
    std::filesystem::create_directories(Database());
  }
  std::filesystem::path Database() const { return scratch_ / "db"; }

  std::unique_ptr<ChildProcess> Start(const std::string& what) {
    return std::make_unique<ChildProcess>(
        "dialog-preview", std::vector<std::string>{what, "--db", Database().string()},
        std::vector<std::string>{x_.Environment(), "KEYVANE_FILE_CHOOSER=none"});
  }

  // Waits for a window with this title to show its buttons; its id, empty when it never does.
  std::string WaitForDrawn(const std::string& title, int button_x, int button_y) {
    const std::string window = WaitForWindow({"--onlyvisible", "--name", "^" + title + "$"});
    if (window.empty()) return {};
    const auto drawn = [&](const platform::Image& shot) {
      return shot.Pixel(button_x, button_y) != shot.Pixel(button_x, button_y - 30);
    };
    const auto shot = ScreenshotWhen(window, scratch_ / "shot.png", drawn);
    return shot && drawn(*shot) ? window : std::string();
  }

  // Replaces the path field's text by typing.
  void TypePath(const std::string& window, const std::string& path) {
    Click(window, kPathX, kPathY);
    Xdotool({"key", "--delay", "20", "End", "shift+Home", "BackSpace"});
    Xdotool({"type", "--delay", "20", path});
  }

  std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(FileDialogOnX11, ExportWritesTheFileTypedAndAsksBeforeReplacingOne) {
  const auto file = scratch_ / "Fast.combo.xml";
  {
    auto program = Start("export");
    const std::string dialog = WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY);
    ASSERT_FALSE(dialog.empty()) << "no file dialog";
    TypePath(dialog, file.string());
    Click(dialog, kDialogOkX, kDialogButtonsY);
    EXPECT_EQ(program->Wait(30s), 0);
  }
  EXPECT_EQ(Read(file).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>", 0), 0u)
      << Read(file);

  // The same path again: the program asks; "Cancel" keeps the file and the dialog open.
  std::ofstream(file, std::ios::binary) << "kept";
  {
    auto program = Start("export");
    const std::string dialog = WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY);
    ASSERT_FALSE(dialog.empty()) << "no file dialog";
    TypePath(dialog, file.string());
    Click(dialog, kDialogOkX, kDialogButtonsY);
    const std::string box = WaitForDrawn("MessageBox", kBoxOkX, kBoxButtonsY);
    ASSERT_FALSE(box.empty()) << "no question before replacing the file";
    Click(box, kBoxCancelX, kBoxButtonsY);
    EXPECT_EQ(program->Wait(1s), -1) << "the dialog closed after the replacing was refused";
    EXPECT_EQ(Read(file), "kept");
    // Asked again, "OK" replaces it.
    Click(dialog, kDialogOkX, kDialogButtonsY);
    const std::string again = WaitForDrawn("MessageBox", kBoxOkX, kBoxButtonsY);
    ASSERT_FALSE(again.empty());
    Click(again, kBoxOkX, kBoxButtonsY);
    EXPECT_EQ(program->Wait(30s), 0);
  }
  EXPECT_NE(Read(file), "kept");
}

TEST_F(FileDialogOnX11, ImportTakesOnlyAnExistingFileAndSaysItIsDone) {
  const auto file = scratch_ / "Fast.combo.xml";
  {
    auto program = Start("export");
    const std::string dialog = WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY);
    ASSERT_FALSE(dialog.empty());
    TypePath(dialog, file.string());
    Click(dialog, kDialogOkX, kDialogButtonsY);
    ASSERT_EQ(program->Wait(30s), 0);
  }
  auto program = Start("import");
  const std::string dialog = WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY);
  ASSERT_FALSE(dialog.empty());
  TypePath(dialog, (scratch_ / "nothing.xml").string());
  Click(dialog, kDialogOkX, kDialogButtonsY);
  EXPECT_EQ(program->Wait(1s), -1) << "a missing file was taken";
  TypePath(dialog, file.string());
  Click(dialog, kDialogOkX, kDialogButtonsY);
  // Text 911 in a one-button box; the program then exits with 0 for a done import.
  const std::string box = WaitForDrawn("MessageBox", kBoxOneButtonX, kBoxButtonsY);
  ASSERT_FALSE(box.empty()) << "the import said nothing";
  Click(box, kBoxOneButtonX, kBoxButtonsY);
  EXPECT_EQ(program->Wait(30s), 0);
}

TEST_F(FileDialogOnX11, CancelChoosesNothing) {
  auto program = Start("import");
  const std::string dialog = WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY);
  ASSERT_FALSE(dialog.empty());
  Click(dialog, kDialogCancelX, kDialogButtonsY);
  EXPECT_EQ(program->Wait(30s), 1);
}

}  // namespace

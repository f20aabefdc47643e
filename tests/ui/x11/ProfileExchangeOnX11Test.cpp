// The key page's export and import buttons in the running program on a real X server, where the
// desktop offers no file chooser: real clicks open the program's own file dialog, a typed path
// takes the current profile out to a file and brings it back in as a new profile with its keys.
// The screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/Image.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;

// The profile band's import and export buttons: 30 x 30 at (215, 60) and (250, 60).
constexpr int kImportX = 230, kExportX = 265, kButtonY = 75;
// The profile list's rows are 32 high from y 100.
constexpr int kProfileRowX = 200;
constexpr int ProfileRowY(int row) {
  return 100 + 32 * row + 16;
}
// K104's view is at (254, 50) of the key page, which starts at (80, 50) of the window; A is at
// (90, 160) to (130, 200) of the picture.
constexpr int kALeft = 80 + 254 + 90, kACentreY = 50 + 50 + 180;
// The file dialog is 520 x 220, the message box 380 x 200.
constexpr int kDialogOkX = 190, kDialogButtonsY = 195;
constexpr int kPathX = 260, kPathY = 92, kPathRightX = 480;
// Where the end of the typed path, "/tmp/keyvane-test-XXXXXX/Fast.combo.xml", shows (only the
// pictures wait for it).
constexpr int kPathEndFromX = 260, kPathEndToX = 300;
constexpr int kBoxOneButtonX = 190, kBoxButtonsY = 175;

bool IsRed(uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}

bool IsBlue(uint32_t argb) {
  return ((argb >> 16) & 0xFF) < 0x40 && (argb & 0xFF) > 0xC0;
}

// `keyvanectl key list --json` without the ids that differ between two profiles.
std::string WithoutIds(const std::string& json) {
  return std::regex_replace(json, std::regex("\"(key_id|profile)\": [0-9]+"), "");
}

class ProfileExchangeOnX11 : public uitest::X11Desktop {
 protected:
  // No desktop chooser: none is asked for, and no session bus would answer for the portal.
  std::vector<std::string> Environment() const {
    std::vector<std::string> environment = ProgramEnvironment();
    environment.push_back("KEYVANE_FILE_CHOOSER=none");
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" +
                          (scratch_.Path() / "no-bus").string());
    return environment;
  }

  ProgramResult Ctl(const std::vector<std::string>& arguments) {
    return RunProgram("keyvanectl", arguments, Environment());
  }

  static std::filesystem::path ShotFile(const std::string& name) {
    return std::filesystem::path(KEYVANE_BINARY_DIR) / ("keyvane-test-exchange-" + name + ".png");
  }

  // Waits for a window with this title to show its buttons; its id, empty when it never does.
  std::string WaitForDrawn(const std::string& title, int button_x, int button_y,
                           const std::string& shot_name) {
    const std::string window = WaitForWindow({"--onlyvisible", "--name", "^" + title + "$"});
    if (window.empty()) return {};
    // Drawn: the blue line along the top, and a button that stands out from what is above it.
    const auto drawn = [&](const platform::Image& shot) {
      return IsBlue(shot.Pixel(button_x, 1)) &&
             shot.Pixel(button_x, button_y) != shot.Pixel(button_x, button_y - 30);
    };
    const auto shot = ScreenshotWhen(window, ShotFile(shot_name), drawn);
    return shot && drawn(*shot) ? window : std::string();
  }

  // Replaces the path field's text by typing, and keeps a picture of the screen once the field
  // shows text where the path's end goes, on the field's plain background (the selection of the
  // text shown first covers the field's whole width). The field being edited is a window of its
  // own: the screen shows it, the dialog's picture does not.
  void TypePath(const std::string& dialog, const std::string& path, const std::string& shot_name) {
    auto place = Geometry(dialog);
    const int x0 = place["X"], y = place["Y"] + kPathY;
    Click(dialog, kPathX, kPathY);
    Xdotool({"key", "--delay", "20", "End", "shift+Home", "BackSpace"});
    Xdotool({"type", "--delay", "20", path});
    ScreenshotWhen("root", ShotFile(shot_name), [&](const platform::Image& shot) {
      const uint32_t background = shot.Pixel(x0 + kPathRightX, y);
      for (int x = x0 + kPathEndFromX; x < x0 + kPathEndToX; ++x)
        if (shot.Pixel(x, y) != background) return true;
      return false;
    });
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ProfileExchangeOnX11, TheButtonsExportAndImportAProfileThroughTheProgramsOwnDialog) {
  // Profile 1 has keys of three kinds; profile 2 has none.
  for (const auto& [key, function] : std::vector<std::pair<std::string, std::string>>{
           {"A", "key:B"}, {"Space", "mouse:back"}, {"F1", "media:mute"}}) {
    const ProgramResult set = Ctl({"key", "set", "--profile", "1", key, function});
    ASSERT_EQ(set.exit_code, 0) << key << ": " << set.output;
  }
  const std::string source_keys = Ctl({"key", "list", "--profile", "1", "--json"}).output;
  ASSERT_NE(source_keys.find("\"key_code\": 4,"), std::string::npos) << source_keys;

  ChildProcess program("Keyvane", {"--simulate"}, Environment());
  ASSERT_TRUE(program.Started());
  const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(window.empty());
  const auto a_marked = [](const platform::Image& image) {
    return IsRed(image.Pixel(kALeft, kACentreY));
  };
  auto shot = ScreenshotWhen(window, ShotFile("before"), a_marked);
  ASSERT_TRUE(shot && a_marked(*shot)) << "the key page does not show profile 1's keys";

  // Export: the button, a typed path, OK. A done export says nothing.
  const auto file = scratch_ / "Fast.combo.xml";
  Click(window, kExportX, kButtonY);
  const std::string export_dialog =
      WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY, "export-dialog");
  ASSERT_FALSE(export_dialog.empty()) << "the export button opened no file dialog";
  TypePath(export_dialog, file.string(), "export-path");
  Click(export_dialog, kDialogOkX, kDialogButtonsY);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, 30s)) << "no file written";
  const std::string text = Read(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>", 0), 0u) << text;
  EXPECT_NE(text.find("key_code=\"4\""), std::string::npos) << text;
  EXPECT_NE(text.find("</profile>"), std::string::npos) << text;

  // Profile 2 shown: A is not marked.
  Click(window, kProfileRowX, ProfileRowY(1));
  Xdotool({"mousemove", "--window", window, "700", "40"});
  shot = ScreenshotWhen(window, scratch_ / "second.png",
                        [&](const platform::Image& image) { return !a_marked(image); });
  ASSERT_TRUE(shot && !a_marked(*shot)) << "profile 2 is not shown";

  // Import: the button, the path, OK; the program says it is done.
  Click(window, kImportX, kButtonY);
  const std::string import_dialog =
      WaitForDrawn("FilePathDlg", kDialogOkX, kDialogButtonsY, "import-dialog");
  ASSERT_FALSE(import_dialog.empty()) << "the import button opened no file dialog";
  TypePath(import_dialog, file.string(), "import-path");
  Click(import_dialog, kDialogOkX, kDialogButtonsY);
  const std::string box =
      WaitForDrawn("MessageBox", kBoxOneButtonX, kBoxButtonsY, "import-message");
  ASSERT_FALSE(box.empty()) << "the import said nothing";
  Click(box, kBoxOneButtonX, kBoxButtonsY);

  // The page shows the new profile, current and active, with profile 1's keys.
  Xdotool({"mousemove", "--window", window, "700", "40"});
  shot = ScreenshotWhen(window, ShotFile("after-import"), a_marked);
  ASSERT_TRUE(shot && a_marked(*shot)) << "the page does not show the imported profile's keys";
  Screenshot("root", ShotFile("after-import-screen"));

  const std::string profiles = Ctl({"profile", "list", "--json"}).output;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(
      profiles, found,
      std::regex("\"profile\": ([0-9]+),\\s*\"name\": \"Fast\",\\s*\"status\": 1,")))
      << "no active profile \"Fast\":\n"
      << profiles;
  const std::string imported = found[1].str();
  EXPECT_NE(imported, "1");
  // The three first profiles and the imported one.
  int rows = 0;
  for (size_t at = profiles.find("\"profile\": "); at != std::string::npos;
       at = profiles.find("\"profile\": ", at + 1))
    ++rows;
  EXPECT_EQ(rows, 4) << profiles;
  const std::string imported_keys = Ctl({"key", "list", "--profile", imported, "--json"}).output;
  EXPECT_EQ(WithoutIds(imported_keys), WithoutIds(source_keys));

  EXPECT_EQ(Ctl({"quit"}).exit_code, 0);
  EXPECT_EQ(program.Wait(20s), 0);
}

}  // namespace

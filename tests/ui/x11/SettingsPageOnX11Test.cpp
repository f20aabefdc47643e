// The settings page of the running program on a real X server, with the simulated keyboard and
// real clicks. The program runs from a folder whose name has a space, as a copy of the build's
// program folder (hard links) with its own config.xml naming a web server on 127.0.0.1. The
// screen shots are kept in the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Sha256.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/ui/support/X11Desktop.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Window coordinates of the settings tab and the page's controls.
constexpr int kSettingsTabX = 40, kSettingsTabY = 720 - 71;
constexpr int kComboX = 200, kComboY = 169;
constexpr int kAutostartX = 120, kAutostartY = 219;
constexpr int kSoftwareX = 200, kSoftwareY = 360 + 55 + 19;
constexpr int kCloseButtonX = 1245, kCloseButtonY = 35;
constexpr int kFactoryResetX = 200, kFactoryResetY = 379;
// The message box (380 x 200): OK of its two buttons.
constexpr int kMessageOkX = 120, kMessageOkY = 175;
// The close-behaviour dialog (360 x 200): hide to the tray, apply, and its own close button.
constexpr int kHideChoiceX = 45, kHideChoiceY = 75;
constexpr int kApplyX = 290, kApplyY = 165;
constexpr int kDialogCloseX = 345, kDialogCloseY = 20;
// Rows of the language drop-down: a 6-pixel margin, then 30 pixels a row.
constexpr int kChineseRowY = 6 + 15, kEnglishRowY = 6 + 30 + 15;

// The texts of the page and the window caption, as rectangles that must look different once the
// language changed: the page title, the language label, the check box's text, and the buttons.
struct Region {
  const char* label;
  int left, top, right, bottom;
};
constexpr Region kTextRegions[] = {{"page title", 130, 10, 400, 45},
                                   {"language label", 105, 120, 260, 150},
                                   {"start with the session", 125, 200, 300, 238},
                                   {"factory settings", 110, 365, 290, 393},
                                   {"software update", 110, 420, 290, 448}};

bool Differs(const platform::Image& a, const platform::Image& b, const Region& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if ((a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF)) return true;
  return false;
}

class SettingsPageOnX11 : public uitest::X11Desktop {
 protected:
  static constexpr const char* kNewVersion = "1.2.0";

  void SetUp() override {
    X11Desktop::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(server_.Started()) << server_.Failure();
    // The program folder, copied by hard links, with its own config.xml.
    const fs::path bin = fs::path(KEYVANE_BINARY_DIR) / "bin";
    fs::create_directories(Program().parent_path());
    fs::copy(bin, Program(), fs::copy_options::recursive | fs::copy_options::create_hard_links);
    std::string config;
    ASSERT_EQ(platform::ReadWholeFile(bin / "config.xml", config), platform::ReadFileResult::Ok);
    const std::string old_url = "http://127.0.0.1:8765/keyvane/";
    const size_t at = config.find(old_url);
    ASSERT_NE(at, std::string::npos);
    config.replace(at, old_url.size(), server_.Url("keyvane/"));
    fs::remove(Program() / "config.xml");
    WriteTestFile(Program() / "config.xml", config);
    Publish("version", "1.0.0");
  }

  fs::path Program() const { return scratch_.Path() / "Key vane" / "program folder"; }
  fs::path Entry() const { return scratch_.Path() / "config" / "autostart" / "Keyvane.desktop"; }
  std::vector<std::string> Environment() const { return ProgramEnvironment(); }
  ProgramResult Ctl(const std::vector<std::string>& arguments) {
    return RunProgram((Program() / "keyvanectl").string(), arguments, Environment());
  }
  static fs::path ShotFile(const std::string& name) {
    return fs::path(KEYVANE_BINARY_DIR) / ("keyvane-test-settings-" + name + ".png");
  }
  void Publish(const std::string& name, const std::string& content) {
    WriteTestFile(scratch_.Path() / "server" / "keyvane" / name, content);
  }
  bool Requested(const std::string& part) {
    for (const std::string& line : server_.Requests())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // Starts the program and opens its settings page; the main window's id.
  std::string StartOnSettingsPage(std::unique_ptr<ChildProcess>& program) {
    program = std::make_unique<ChildProcess>((Program() / "Keyvane").string(),
                                             std::vector<std::string>{"--simulate"}, Environment());
    if (!program->Started()) return "";
    const std::string window = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
    if (window.empty()) return "";
    // The tab strip shows once the simulated keyboard was found.
    std::this_thread::sleep_for(2s);
    Click(window, kSettingsTabX, kSettingsTabY);
    std::this_thread::sleep_for(500ms);
    return window;
  }
  void Quit(ChildProcess& program) {
    EXPECT_EQ(Ctl({"quit"}).exit_code, 0);
    EXPECT_EQ(program.Wait(20s), 0);
  }

  LocalHttpServer server_{scratch_.Path() / "server"};
};

TEST_F(SettingsPageOnX11, SwitchingTheLanguageRedrawsEveryTextInTheOtherLanguage) {
  ASSERT_EQ(Ctl({"settings", "set", "language", "2052"}).exit_code, 0);
  std::unique_ptr<ChildProcess> program;
  const std::string window = StartOnSettingsPage(program);
  ASSERT_FALSE(window.empty());
  const auto chinese = Screenshot(window, ShotFile("chinese"));
  ASSERT_TRUE(chinese);

  Click(window, kComboX, kComboY);
  const std::string drop_down = WaitForWindow({"--onlyvisible", "--name", "^ComboWnd$"});
  ASSERT_FALSE(drop_down.empty()) << "the language list did not open";
  Click(drop_down, 100, kEnglishRowY);
  ASSERT_TRUE(WaitUntil(
      [&] {
        return Ctl({"settings", "--json"}).output.find("\"language\": 1033") != std::string::npos;
      },
      20s))
      << "English was not stored";
  std::shared_ptr<platform::Image> english;
  english = ScreenshotWhen(window, ShotFile("english"), [&](const platform::Image& shot) {
    for (const Region& r : kTextRegions)
      if (!Differs(*chinese, shot, r)) return false;
    return true;
  });
  ASSERT_TRUE(english);
  for (const Region& r : kTextRegions)
    EXPECT_TRUE(Differs(*chinese, *english, r)) << r.label << " did not change";

  // And back.
  Click(window, kComboX, kComboY);
  const std::string again = WaitForWindow({"--onlyvisible", "--name", "^ComboWnd$"});
  ASSERT_FALSE(again.empty());
  Click(again, 100, kChineseRowY);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Ctl({"settings", "--json"}).output.find("\"language\": 2052") != std::string::npos;
      },
      20s));
  Quit(*program);
}

TEST_F(SettingsPageOnX11, TheStartBoxWritesAnEntryThatStartsTheProgramFromItsFolder) {
  std::unique_ptr<ChildProcess> program;
  const std::string window = StartOnSettingsPage(program);
  ASSERT_FALSE(window.empty());
  Click(window, kAutostartX, kAutostartY);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Entry()); }, 20s)) << "no autostart entry";
  Screenshot(window, ShotFile("autostart-on"));
  std::string entry;
  ASSERT_EQ(platform::ReadWholeFile(Entry(), entry), platform::ReadFileResult::Ok);
  EXPECT_NE(entry.find("Exec=\"" + (Program() / "Keyvane").string() + "\"\n"), std::string::npos)
      << entry;
  Click(window, kAutostartX, kAutostartY);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(Entry()); }, 20s)) << "the entry stayed";
  Click(window, kAutostartX, kAutostartY);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Entry()); }, 20s));
  Quit(*program);

  // The desktop's own launcher reads the entry and starts the program from the folder with
  // spaces.
  if (RunProgram("/bin/sh", {"-c", "command -v gio"}).exit_code != 0)
    GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  // The started program must not hold the launcher's output open.
  const ProgramResult launch = RunProgram(
      "/bin/sh", {"-c", "gio launch \"$1\" </dev/null >/dev/null 2>&1", "sh", Entry().string()},
      Environment());
  ASSERT_EQ(launch.exit_code, 0) << launch.output;
  const std::string started = WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"});
  ASSERT_FALSE(started.empty()) << "the entry did not start the program";
  Screenshot("root", ShotFile("autostarted"));
  EXPECT_EQ(Ctl({"quit"}).exit_code, 0);
}

TEST_F(SettingsPageOnX11, TheUpdateButtonShowsTheDownloadThenTheNewProgramStartsAndThisOneEnds) {
  // A newer program: a script that leaves a mark, in a package large enough to watch.
  const fs::path marker = scratch_.Path() / "new-program-ran";
  const std::string archive = std::string("Keyboard-Software-") + kNewVersion + ".zip";
  const fs::path served = scratch_.Path() / "server" / "keyvane" / archive;
  ASSERT_TRUE(MakeTestZip(served, {{std::string("Keyboard-Software-") + kNewVersion + ".exe",
                                    "#!/bin/sh\necho ran > '" + marker.string() + "'\n"},
                                   {"readme.txt", std::string(1500 * 1024, 'x'), false, true}}));
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(served, bytes), platform::ReadFileResult::Ok);
  platform::Sha256 digest;
  digest.Add(bytes);
  Publish(archive + ".sha256", digest.HexDigest() + "  " + archive + "\n");
  Publish(archive + ".slow", "");
  Publish("version", kNewVersion);

  std::unique_ptr<ChildProcess> program;
  const std::string window = StartOnSettingsPage(program);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(WaitUntil([&] { return Requested("GET /keyvane/version 200"); }, 20s));
  std::this_thread::sleep_for(500ms);
  const auto before = Screenshot(window, ShotFile("update-marked"));
  ASSERT_TRUE(before);
  Click(window, kSoftwareX, kSoftwareY);
  ASSERT_TRUE(WaitUntil([&] { return Requested(archive + " 200"); }, 20s)) << "no download";
  // The button's face turns into a bar with the percentage while the package arrives.
  const Region button{"software update", 100, 415, 300, 453};
  const auto during = ScreenshotWhen(
      window, ShotFile("update-progress"),
      [&](const platform::Image& shot) { return Differs(*before, shot, button); }, 20s);
  ASSERT_TRUE(during);
  EXPECT_TRUE(Differs(*before, *during, button)) << "the button showed no progress";
  Screenshot("root", ShotFile("update-progress-screen"));

  EXPECT_EQ(program->Wait(60s), 0) << "the program did not end after starting the new one";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(marker); }, 20s)) << "the new program did not run";
}

TEST_F(SettingsPageOnX11, TheCloseButtonAsksOnceAndHidesOrExitsAsChosen) {
  std::unique_ptr<ChildProcess> program;
  const std::string window = StartOnSettingsPage(program);
  ASSERT_FALSE(window.empty());
  Click(window, kCloseButtonX, kCloseButtonY);
  const std::string dialog = WaitForWindow({"--onlyvisible", "--name", "^CloseWindowTipDlg$"});
  ASSERT_FALSE(dialog.empty()) << "the first close did not ask";
  // Once it is drawn (its picture covers the black of a fresh window).
  const auto drawn =
      ScreenshotWhen(dialog, ShotFile("close-dialog"), [](const platform::Image& shot) {
        int black = 0;
        for (int y = 0; y < shot.Height(); y += 10)
          for (int x = 0; x < shot.Width(); x += 10)
            if ((shot.Pixel(x, y) & 0xFFFFFF) == 0) ++black;
        return black < 10;
      });
  ASSERT_TRUE(drawn);
  Screenshot("root", ShotFile("close-dialog-screen"));
  Click(dialog, kHideChoiceX, kHideChoiceY);
  Click(dialog, kApplyX, kApplyY);
  // Hidden to the tray: the window is no longer shown, the program runs on.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return WaitForWindow({"--onlyvisible", "--name", "^Keyvane$"}, 200ms).empty();
      },
      20s))
      << "the window was not hidden";
  EXPECT_NE(Ctl({"settings", "--json"}).output.find("\"exit_mode\": 1"), std::string::npos);
  Quit(*program);

  // Asked again after the choice is reset; the dialog's own close button ends the program and
  // leaves the choice open.
  ASSERT_EQ(Ctl({"settings", "set", "exit_mode", "0"}).exit_code, 0);
  const std::string again = StartOnSettingsPage(program);
  ASSERT_FALSE(again.empty());
  Click(again, kCloseButtonX, kCloseButtonY);
  const std::string second = WaitForWindow({"--onlyvisible", "--name", "^CloseWindowTipDlg$"});
  ASSERT_FALSE(second.empty());
  Click(second, kDialogCloseX, kDialogCloseY);
  EXPECT_EQ(program->Wait(20s), 0) << "closing the question did not end the program";
  EXPECT_NE(Ctl({"settings", "--json"}).output.find("\"exit_mode\": 0"), std::string::npos);
}

// The profile rows keyvanectl db counts, -1 when it cannot tell.
int ProfileRows(const std::string& db_json) {
  const std::string key = "\"name\": \"t_profile_data\",\n      \"rows\": ";
  const size_t at = db_json.find(key);
  return at == std::string::npos ? -1 : std::atoi(db_json.c_str() + at + key.size());
}

TEST_F(SettingsPageOnX11, FactorySettingsLeaveAFreshDatabase) {
  std::unique_ptr<ChildProcess> program;
  const std::string window = StartOnSettingsPage(program);
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(Ctl({"profile", "add", "Gaming"}).exit_code, 0);
  ASSERT_EQ(Ctl({"settings", "set", "exit_mode", "2"}).exit_code, 0);
  ASSERT_GT(ProfileRows(Ctl({"db", "--json"}).output), 0);

  Click(window, kFactoryResetX, kFactoryResetY);
  const std::string question = WaitForWindow({"--onlyvisible", "--name", "^MessageBox$"});
  ASSERT_FALSE(question.empty()) << "no question before the reset";
  std::this_thread::sleep_for(300ms);
  Click(question, kMessageOkX, kMessageOkY);
  // A fresh database: the pages reading it again make the first three profiles anew, and the
  // added one is gone.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const int rows = ProfileRows(Ctl({"db", "--json"}).output);
        return rows >= 0 && rows <= 3 &&
               Ctl({"profile", "list", "--json"}).output.find("Gaming") == std::string::npos;
      },
      20s))
      << Ctl({"profile", "list", "--json"}).output;
  EXPECT_NE(Ctl({"db", "--json"}).output.find("\"integrity_ok\": true"), std::string::npos);
  EXPECT_NE(Ctl({"settings", "--json"}).output.find("\"exit_mode\": 0"), std::string::npos);
  Screenshot(window, ShotFile("after-reset"));
  Quit(*program);
}

}  // namespace

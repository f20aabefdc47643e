/*
 * Tests the Linux file choosers: turning portal file URIs into paths, the command lines built for
 * the zenity and kdialog programs, and how a run maps exit code and output to an answer.
 * ScriptedChooserTest puts a scripted program first on PATH, has it record its arguments, print
 * given text and exit with a given code, and restores PATH afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/linux/PortalFileChooser.h"
#include "platform/linux/ProgramFileChooser.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::FileDialogAnswer;
using platform::FileDialogRequest;
using Outcome = FileDialogAnswer::Outcome;

TEST(PortalFileChooserTest, FileUrisBecomeLocalPaths) {
  struct Case {
    const char* uri;
    const char* path;
  };
  // Percent escapes are decoded into raw bytes and localhost counts as local. Other hosts and
  // other schemes give an empty path, and an incomplete escape such as %2 is kept as written.
  const Case cases[] = {
      {"file:///home/ann/Fast.combo.xml", "/home/ann/Fast.combo.xml"},
      {"file:///home/ann/My%20Profile.xml", "/home/ann/My Profile.xml"},
      {"file:///tmp/%E9%85%8D%E7%BD%AE.xml", "/tmp/\xE9\x85\x8D\xE7\xBD\xAE.xml"},
      {"file://localhost/tmp/a.xml", "/tmp/a.xml"},
      {"file://otherhost/tmp/a.xml", ""},
      {"https://example.com/a.xml", ""},
      {"file:///tmp/bad%2", "/tmp/bad%2"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::PathOfFileUri(c.uri), c.path) << c.uri;
}

TEST(ProgramFileChooserTest, CommandLinesAskForTheRightDialog) {
  FileDialogRequest save;
  save.purpose = FileDialogRequest::Purpose::Save;
  save.title = L"Export Profile";
  save.filter_name = L"Profile (*.xml)";
  save.suggested_name = L"Game.xml";
  save.folder = "/data/profiles";
  // zenity gets the filter as name | pattern, while kdialog gets pattern|name, with the pattern
  // first.
  EXPECT_EQ(platform::ZenityArguments(save),
            (std::vector<std::string>{
                "--file-selection", "--title=Export Profile", "--filename=/data/profiles/Game.xml",
                "--file-filter=Profile (*.xml) | *.xml", "--save", "--confirm-overwrite"}));
  EXPECT_EQ(platform::KdialogArguments(save),
            (std::vector<std::string>{"--title", "Export Profile", "--getsavefilename",
                                      "/data/profiles/Game.xml", "*.xml|Profile (*.xml)"}));
  FileDialogRequest open = save;
  open.purpose = FileDialogRequest::Purpose::Open;
  // For opening, kdialog starts in the folder, given with a trailing slash, instead of at the
  // suggested file, and zenity has no --save.
  EXPECT_EQ(platform::KdialogArguments(open)[2], "--getopenfilename");
  EXPECT_EQ(platform::KdialogArguments(open)[3], "/data/profiles/");
  const auto zenity_open = platform::ZenityArguments(open);
  EXPECT_EQ(std::count(zenity_open.begin(), zenity_open.end(), "--save"), 0);
}

// A stand-in chooser program on the PATH: prints what it is told and exits with a given code,
// recording its arguments.
class ScriptedChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    std::filesystem::create_directories(Bin());
    // Prepending makes the scripted program win over any installed program of the same name.
    setenv("PATH", (Bin().string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }
  std::filesystem::path Bin() const { return scratch_.Path() / "bin"; }

  void Script(const std::string& program, const std::string& printed, int exit_code) {
    const auto file = Bin() / program;
    // The script writes each argument on its own line to the args file, then passes printed to
    // printf as its format, so an escape such as backslash-n in it becomes a line break.
    std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '"
                        << (scratch_.Path() / "args").string() << "'\nprintf '" << printed
                        << "'\nexit " << exit_code << "\n";
    // owner_all makes the script executable.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  std::string Arguments() {
    std::ifstream in(scratch_.Path() / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScratchFolder scratch_;
  std::string old_path_;
};

TEST_F(ScriptedChooserTest, TheExitCodeSaysWhatTheUserDid) {
  struct Case {
    const char* printed;
    int exit_code;
    Outcome outcome;
    const char* path;
  };
  // Exit 0 with output chooses that path, with the trailing line break dropped. Exit 1, or exit 0
  // with no output, is a cancel. Other codes such as 5 and 255 mean no usable chooser.
  const Case cases[] = {
      {"/home/ann/Game 1.xml\\n", 0, Outcome::Chosen, "/home/ann/Game 1.xml"},
      {"", 1, Outcome::Cancelled, ""},
      {"", 0, Outcome::Cancelled, ""},
      {"", 5, Outcome::NoChooser, ""},
      {"", 255, Outcome::NoChooser, ""},
  };
  FileDialogRequest request;
  request.title = L"Import Profile";
  for (const Case& c : cases) {
    Script("zenity", c.printed, c.exit_code);
    const FileDialogAnswer answer = platform::AskZenity(request);
    EXPECT_EQ(answer.outcome, c.outcome) << c.exit_code;
    EXPECT_EQ(answer.path, std::filesystem::path(c.path)) << c.exit_code;
  }
  // The args file holds the last run's arguments one per line, so the title with its space must
  // have arrived as a single argument.
  EXPECT_NE(Arguments().find("--title=Import Profile\n"), std::string::npos) << Arguments();
}

TEST_F(ScriptedChooserTest, AMissingProgramIsNoChooser) {
  // PATH now holds only the scratch bin folder, which has no kdialog script, so the program cannot
  // be found.
  setenv("PATH", Bin().string().c_str(), 1);
  EXPECT_EQ(platform::AskKdialog({}).outcome, Outcome::NoChooser);
  EXPECT_EQ(platform::RunChooserProgram("/nonexistent/chooser", {}).outcome, Outcome::NoChooser);
}

}  // namespace

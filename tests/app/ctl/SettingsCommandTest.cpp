// keyvanectl settings: the settings page's settings from the command line, in the program's own
// settings store and autostart folder.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Each test gets its own scratch folder, and every run points XDG_CONFIG_HOME and XDG_DATA_HOME
// beneath it. keyvanectl therefore starts from an empty settings store and an empty autostart
// folder, and the tests can check the files it leaves there.
class SettingsPageCommandTest : public testing::Test {
 protected:
  // Every call starts a separate keyvanectl process. A value seen by a later call shows that an
  // earlier call wrote it to disk.
  ProgramResult Run(std::vector<std::string> arguments) {
    return RunProgram("keyvanectl", arguments,
                      {"XDG_CONFIG_HOME=" + (home_ / "config").string(),
                       "XDG_DATA_HOME=" + (home_ / "data").string()});
  }
  // This is where the autostart entry is expected. Turning autostart on creates this file and
  // turning it off deletes it.
  std::filesystem::path Entry() const { return home_ / "config" / "autostart" / "Keyvane.desktop"; }

  ScratchFolder home_;
};

// A fresh store reports language as null (nothing chosen), not a number. The checks match
// substrings of the JSON, so the exact spacing after each colon matters.
TEST_F(SettingsPageCommandTest, ShowsNothingChosenOnAFreshStore) {
  const auto result = Run({"settings", "show", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("\"language\": null"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\"autostart\": false"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\"exit_mode\": 0"), std::string::npos) << result.output;
}

TEST_F(SettingsPageCommandTest, SetsEachSettingWhereTheProgramReadsIt) {
  ASSERT_EQ(Run({"settings", "set", "language", "2052"}).exit_code, 0);
  ASSERT_EQ(Run({"settings", "set", "exit_mode", "1"}).exit_code, 0);
  // The first two sets ran as their own processes. Seeing language 2052 and exit_mode 1 in this
  // third run's JSON shows both values were kept on disk.
  const auto on = Run({"settings", "set", "autostart", "on", "--json"});
  ASSERT_EQ(on.exit_code, 0) << on.output;
  EXPECT_NE(on.output.find("\"language\": 2052"), std::string::npos) << on.output;
  EXPECT_NE(on.output.find("\"exit_mode\": 1"), std::string::npos) << on.output;
  EXPECT_NE(on.output.find("\"autostart\": true"), std::string::npos) << on.output;

  // The language is stored under the key LCID in a key=value file at
  // keyvane/settings/SOFTWARE/Keyvane/values under the config home. The file is read directly, not
  // through keyvanectl.
  std::string values;
  ASSERT_EQ(
      platform::ReadWholeFile(
          home_ / "config" / "keyvane" / "settings" / "SOFTWARE" / "Keyvane" / "values", values),
      platform::ReadFileResult::Ok);
  EXPECT_NE(values.find("LCID=2052\n"), std::string::npos) << values;
  EXPECT_NE(values.find("exit_mode=1\n"), std::string::npos) << values;
  std::string entry;
  ASSERT_EQ(platform::ReadWholeFile(Entry(), entry), platform::ReadFileResult::Ok);
  // The Exec line must hold the quoted path of the built program under KEYVANE_BINARY_DIR/bin,
  // followed by a newline.
  const std::string program =
      (std::filesystem::path(KEYVANE_BINARY_DIR) / "bin" / "Keyvane").string();
  EXPECT_NE(entry.find("Exec=\"" + program + "\"\n"), std::string::npos) << entry;

  // Turning autostart off removes the entry file rather than editing it.
  ASSERT_EQ(Run({"settings", "set", "autostart", "off"}).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(Entry()));
}

TEST_F(SettingsPageCommandTest, RefusesBadValuesAndChangesNothing) {
  // Each bad value, unknown setting and unknown subcommand must exit with 2. The failure message
  // shows the third argument, or the second when there are only two, as for frobnicate.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"settings", "set", "language", "1031"},
                                             {"settings", "set", "exit_mode", "3"},
                                             {"settings", "set", "autostart", "yes"},
                                             {"settings", "set", "colour", "red"},
                                             {"settings", "frobnicate"}}) {
    EXPECT_EQ(Run(arguments).exit_code, 2) << arguments[2 < arguments.size() ? 2 : 1];
  }
  // Without a subcommand, settings shows the values. After all the refusals the fresh defaults
  // remain, so no bad call wrote anything.
  const auto result = Run({"settings", "--json"});
  EXPECT_NE(result.output.find("\"exit_mode\": 0"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\"language\": null"), std::string::npos) << result.output;
}

TEST_F(SettingsPageCommandTest, AnEntryThatCannotBeWrittenFailsAndSaysItIsOff) {
  // A plain file at the autostart folder's path stops the entry from being created. That gives
  // exit 1, not the 2 the bad-value test expects, and the output says autostart is off.
  WriteTestFile(home_ / "config" / "autostart", "not a folder");
  const auto result = Run({"settings", "set", "autostart", "on"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("could not be written; it is off"), std::string::npos)
      << result.output;
}

}  // namespace

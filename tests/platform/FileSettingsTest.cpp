/*
 * Checks the file-backed settings store and its autostart entries inside a scratch folder. The
 * fixture points the folders back end at that folder. Every call goes through a new store from
 * Store(), so anything read back must have passed through the files. Some tests edit or block
 * those files directly and check that the store still answers through its return values.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Backend.h"
#include "platform/Settings.h"
#include "platform/fake/FakeFolders.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::Settings;

class FileSettingsTest : public testing::Test {
 protected:
  // scratch_ is declared before folders_, and members are built in declaration order, so scratch_
  // already exists when this initializer asks for its path.
  FileSettingsTest() : folders_(std::make_shared<platform::FakeFolders>(scratch_.Path())) {}

  // A fresh store object each time, so nothing can come from memory rather than the files.
  std::shared_ptr<Settings> Store() { return platform::MakeRealBackend<Settings>(); }

  std::filesystem::path SettingsRoot() { return scratch_ / "config" / "keyvane" / "settings"; }

  ScratchFolder scratch_;
  platform::ScopedBackend<platform::Folders> folders_;
};

// A new store object reports Opened, which shows the created key was kept on disk; a new key holds
// no values.
TEST_F(FileSettingsTest, MissingKeyIsCreatedThenOpened) {
  EXPECT_FALSE(Store()->KeyExists(L"SOFTWARE\\Keyvane"));
  EXPECT_EQ(Store()->OpenKey(L"SOFTWARE\\Keyvane"), Settings::KeyStatus::Created);
  EXPECT_EQ(Store()->OpenKey(L"SOFTWARE\\Keyvane"), Settings::KeyStatus::Opened);
  EXPECT_TRUE(Store()->KeyExists(L"SOFTWARE\\Keyvane"));
  EXPECT_FALSE(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"LCID").has_value());
}

TEST_F(FileSettingsTest, ValuesSurviveAndKeepEveryCharacter) {
  // Each pair would break a naive name=value line format: separators and backslashes inside names
  // and values, line breaks, non-ASCII text and an empty value must all round-trip.
  const std::vector<std::pair<std::wstring, std::wstring>> values = {
      {L"LCID", L"2052"},       {L"exit_mode", L"1"},
      {L"a=b", L"x=y\\z"},      {L"lines", L"one\ntwo\r\nthree"},
      {L"中文", L"配置方案 2"}, {L"empty", L""},
  };
  for (const auto& [name, value] : values) {
    ASSERT_TRUE(Store()->WriteValue(L"SOFTWARE\\Keyvane", name, value));
  }
  for (const auto& [name, value] : values) {
    const auto read = Store()->ReadValue(L"SOFTWARE\\Keyvane", name);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, value);
  }
  // Names ignore case, and writing again replaces rather than adds.
  ASSERT_TRUE(Store()->WriteValue(L"SOFTWARE\\Keyvane", L"lcid", L"1033"));
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"LCID"), L"1033");
  ASSERT_TRUE(Store()->DeleteValue(L"SOFTWARE\\Keyvane", L"Lcid"));
  EXPECT_FALSE(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"LCID").has_value());
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"exit_mode"), L"1");
  // Deleting a name that was never written still reports success.
  EXPECT_TRUE(Store()->DeleteValue(L"SOFTWARE\\Keyvane", L"never-there"));
}

TEST_F(FileSettingsTest, DamagedFileKeepsWhatCanBeRead) {
  ASSERT_EQ(Store()->OpenKey(L"SOFTWARE\\Keyvane"), Settings::KeyStatus::Created);
  {
    std::ofstream out(SettingsRoot() / "SOFTWARE" / "Keyvane" / "values", std::ios::binary);
    const char damaged[] =
        "garbage without separator\n\xFF\xFE\x00\x01\n=no name\nLCID=2052\nexit_mode=2";
    // The literal holds a zero byte, so the length is sizeof less the terminating NUL rather than
    // the text up to that byte; the final line has no trailing line break.
    out.write(damaged, sizeof damaged - 1);
  }
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"LCID"), L"2052");
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"exit_mode"), L"2");
  // Rewriting one value must keep exit_mode, which until now was only in the damaged file.
  ASSERT_TRUE(Store()->WriteValue(L"SOFTWARE\\Keyvane", L"LCID", L"1033"));
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"exit_mode"), L"2");
}

TEST_F(FileSettingsTest, KeyNamesCannotLeaveTheStore) {
  // The key name mixes both separators with .. parts. The value must still round-trip, and no
  // regular file under the scratch folder may have a path relative to SettingsRoot that starts
  // with ..
  ASSERT_TRUE(Store()->WriteValue(L"SOFTWARE\\..\\..\\escape/evil", L"v", L"1"));
  EXPECT_EQ(Store()->ReadValue(L"SOFTWARE\\..\\..\\escape/evil", L"v"), L"1");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_.Path())) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), SettingsRoot());
    EXPECT_EQ(relative.string().rfind("..", 0), std::string::npos) << entry.path();
  }
}

TEST_F(FileSettingsTest, UnusableStoreFailsWithoutThrowing) {
  // The configuration folder is a file: nothing can be created under it.
  WriteTestFile(scratch_ / "config", "not a folder");
  // Every call must report the failure through its result, because a thrown exception would fail
  // the test.
  EXPECT_EQ(Store()->OpenKey(L"SOFTWARE\\Keyvane"), Settings::KeyStatus::Failed);
  EXPECT_FALSE(Store()->WriteValue(L"SOFTWARE\\Keyvane", L"LCID", L"1033"));
  EXPECT_FALSE(Store()->ReadValue(L"SOFTWARE\\Keyvane", L"LCID").has_value());
  EXPECT_FALSE(Store()->WriteAutostart(L"Keyvane", L"/opt/keyvane/Keyvane"));
}

TEST_F(FileSettingsTest, AutostartEntryIsADesktopFile) {
  EXPECT_FALSE(Store()->ReadAutostart(L"Keyvane").has_value());
  // The space in the path forces quoting in the Exec line, and ReadAutostart must undo that
  // quoting.
  ASSERT_TRUE(Store()->WriteAutostart(L"Keyvane", L"/opt/key vane/Keyvane"));
  EXPECT_EQ(Store()->ReadAutostart(L"Keyvane"), L"/opt/key vane/Keyvane");
  std::ifstream in(scratch_ / "config" / "autostart" / "Keyvane.desktop");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Desktop Entry]"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/key vane/Keyvane\""), std::string::npos) << text;
  ASSERT_TRUE(Store()->DeleteAutostart(L"Keyvane"));
  EXPECT_FALSE(Store()->ReadAutostart(L"Keyvane").has_value());
}

}  // namespace

namespace {

// The Exec line quotes the program as one argument: inside the quotes ", `, $ and \ take a
// backslash, which the value's own escaping doubles; % is doubled.
TEST_F(FileSettingsTest, AutostartExecLineQuotesEveryCharacterTheLaunchersReadSpecially) {
  // The file text has half the backslashes of these C++ literals. For a$b the file holds a, two
  // backslashes, then $b. For a backslash in the program, the quoting makes two backslashes and
  // the value escaping doubles them to four.
  const struct {
    std::wstring program;
    std::string exec;
  } cases[] = {
      {L"/opt/Key vane/Keyvane", "Exec=\"/opt/Key vane/Keyvane\""},
      {L"/opt/a$b/Keyvane", "Exec=\"/opt/a\\\\$b/Keyvane\""},
      {L"/opt/a\"b/Keyvane", "Exec=\"/opt/a\\\\\"b/Keyvane\""},
      {L"/opt/a`b/Keyvane", "Exec=\"/opt/a\\\\`b/Keyvane\""},
      {L"/opt/a\\b/Keyvane", "Exec=\"/opt/a\\\\\\\\b/Keyvane\""},
      {L"/opt/50%/Keyvane", "Exec=\"/opt/50%%/Keyvane\""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Store()->WriteAutostart(L"Keyvane", c.program));
    std::ifstream in(scratch_ / "config" / "autostart" / "Keyvane.desktop");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The appended line break shows that the closing quote ends the Exec line; reading back each
    // case shows the escaping is undone exactly.
    EXPECT_NE(text.find(c.exec + "\n"), std::string::npos) << text;
    EXPECT_EQ(Store()->ReadAutostart(L"Keyvane"), c.program);
  }
}

}  // namespace

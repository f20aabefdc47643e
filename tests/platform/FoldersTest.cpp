/*
 * Tests how folders are found and how names become paths: XDG variables against HOME defaults, the
 * choice between files beside the executable and an installed data folder, recursive folder
 * creation, backslash names and percent-escaped file names. ScopedEnv changes one environment
 * variable and restores it when its scope ends, so tests do not leak settings into each other.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Backend.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value unsets the variable rather than setting it to an empty string.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty old_ means the variable was unset at the start, so it is unset again.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FoldersTest, HonoursXdgVariablesWithAbsolutePaths) {
  ScratchFolder scratch;
  // The temporary path lives only to the end of this statement, which is enough because setenv
  // copies the value inside the constructor.
  ScopedEnv data("XDG_DATA_HOME", (scratch / "d").c_str());
  ScopedEnv config("XDG_CONFIG_HOME", (scratch / "c").c_str());
  ScopedEnv runtime("XDG_RUNTIME_DIR", (scratch / "r").c_str());
  auto folders = platform::MakeRealBackend<platform::Folders>();
  EXPECT_EQ(folders->LocalDataFolder(), scratch / "d");
  EXPECT_EQ(folders->ConfigFolder(), scratch / "c");
  EXPECT_EQ(folders->RuntimeFolder(), scratch / "r");
}

TEST(FoldersTest, IgnoresRelativeXdgPaths) {
  ScopedEnv home("HOME", "/home/someone");
  ScopedEnv data("XDG_DATA_HOME", "relative/data");
  // An empty value is treated like a relative one: both fall back to the HOME-based default.
  ScopedEnv config("XDG_CONFIG_HOME", "");
  auto folders = platform::MakeRealBackend<platform::Folders>();
  EXPECT_EQ(folders->LocalDataFolder(), "/home/someone/.local/share");
  EXPECT_EQ(folders->ConfigFolder(), "/home/someone/.config");
}

TEST(FoldersTest, ProgramFolderHoldsTheRunningExecutable) {
  auto folders = platform::MakeRealBackend<platform::Folders>();
  // Expects this test executable, platform_tests, in the returned folder.
  EXPECT_TRUE(std::filesystem::exists(folders->ProgramFolder() / "platform_tests"));
}

// A build runs with its files beside it; an installed program finds them in the data folder.
TEST(FoldersTest, ProgramFilesAreBesideTheExecutableElseInTheInstalledFolder) {
  struct Case {
    const char* name;
    bool beside;
    bool installed;
    const char* expected;  // relative to the scratch folder
  };
  // The folder beside the executable wins whenever its marker is there, even when an installed
  // copy exists. It is also the answer when no marker exists anywhere.
  const Case cases[] = {
      {"build tree", true, false, "bin"},
      {"installed", false, true, "share/keyvane"},
      {"copy run in place beside an installed one", true, true, "bin"},
      {"nothing anywhere", false, false, "bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "bin");
    if (c.beside) WriteTestFile(scratch / "bin" / "config.xml", "<x/>");
    if (c.installed) WriteTestFile(scratch / "share" / "keyvane" / "config.xml", "<x/>");
    // The arguments are the executable's folder, the installed folder relative to it, and the
    // marker file name.
    EXPECT_EQ(platform::FindProgramFiles(scratch / "bin", "../share/keyvane", "config.xml"),
              scratch / c.expected);
  }
}

TEST(FoldersTest, AFolderNamedLikeTheMarkerIsNoProgramFiles) {
  ScratchFolder scratch;
  // Only a file counts as the marker, so a folder with that name is passed over in favour of the
  // installed one.
  std::filesystem::create_directories(scratch / "bin" / "config.xml");
  WriteTestFile(scratch / "share" / "keyvane" / "config.xml", "<x/>");
  EXPECT_EQ(platform::FindProgramFiles(scratch / "bin", "../share/keyvane", "config.xml"),
            scratch / "share" / "keyvane");
}

TEST(FoldersTest, EnsureFolderCreatesEveryMissingParent) {
  ScratchFolder scratch;
  EXPECT_TRUE(platform::EnsureFolder(scratch / "a" / "b" / "c"));
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "a" / "b" / "c"));
  EXPECT_TRUE(platform::EnsureFolder(scratch / "a" / "b" / "c"));  // already there
  WriteTestFile(scratch / "file", "x");
  // A file in the way, either as a parent or at the path itself, makes it fail, and so does an
  // empty path.
  EXPECT_FALSE(platform::EnsureFolder(scratch / "file" / "below"));
  EXPECT_FALSE(platform::EnsureFolder(scratch / "file"));
  EXPECT_FALSE(platform::EnsureFolder(""));
}

TEST(FoldersTest, WindowsNamesBecomePaths) {
  EXPECT_EQ(platform::FromWindowsName(L"icon\\icon_keyboard.png"), "icon/icon_keyboard.png");
  EXPECT_EQ(platform::FromWindowsName(L"skins\\theme1\\键盘.png"), "skins/theme1/键盘.png");
}

TEST(FoldersTest, SafeFileNamesStayInTheirFolder) {
  // Slashes, backslashes, % and line breaks become %XX with upper-case hex. A leading dot is
  // escaped, so .. and hidden names lose their special meaning, and an empty name becomes %00 so
  // the result is not empty. Spaces and non-ASCII text pass through unchanged.
  const std::pair<std::wstring, std::string> cases[] = {
      {L"Keyvane", "Keyvane"},
      {L"Keyvane Files", "Keyvane Files"},
      {L"键盘", "键盘"},
      {L"a/b", "a%2Fb"},
      {L"a\\b", "a%5Cb"},
      {L"..", "%2E."},
      {L".hidden", "%2Ehidden"},
      {L"100%", "100%25"},
      {L"line\nbreak", "line%0Abreak"},
      {L"", "%00"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(platform::SafeFileName(name), expected);
}

}  // namespace

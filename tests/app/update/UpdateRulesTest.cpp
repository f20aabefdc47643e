// The rules an update follows without any server: version comparison, the server's version text,
// package names and addresses, the download percentages.
#include <gtest/gtest.h>

#include <vector>

#include "app/update/DownloadProgress.h"
#include "app/update/UpdatePackage.h"
#include "app/update/Updater.h"
#include "app/update/VersionRules.h"
#include "platform/Backend.h"
#include "platform/fake/FakeHttp.h"

namespace {

TEST(UpdateRulesTest, SoftwareVersionsCompareByPaddedParts) {
  struct Case {
    const char* current;
    const char* server;
    bool newer;
  };
  const Case cases[] = {
      {"1.0.3", "1.0.10", true},  // parts are numbers, not text
      {"1.0.3", "1.1", true},     // fewer parts: padded, 1.1.0 is newer
      {"1.2.0", "1.1.9", false},
      {"1.2", "1.1.5", false},  // a different number of parts is no longer always newer
      {"1.0.0", "1.0", false},  // equal once padded
      {"1.0", "1.0.0", false},
      {"1.0", "1.0.1", true},
      {"1.0.0", "1.0.0", false},
      {"2.0", "10.0", true},
      {"1.0.0", "0.9.9", false},
      {"1.0.0", "1.00.000", false},                // leading zeros change nothing
      {"1.0", "1.0.0.0.0.0.0.1", true},            // any depth
      {"1.0", "99999999999999999999999.0", true},  // larger than any integer type
      {"99999999999999999999999.1", "99999999999999999999999.0", false},
      {"1.0-beta", "1.0", false},  // a part is read from its leading digits
      {"1.0", "1.1-rc1", true},
      {"", "1.0", true},
      {"1.0", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerSoftwareVersion(c.current, c.server), c.newer)
        << c.current << " against " << c.server;
    // Strictly greater: never both ways.
    if (c.newer) {
      EXPECT_FALSE(IsNewerSoftwareVersion(c.server, c.current)) << c.server;
    }
  }
}

TEST(UpdateRulesTest, ServerVersionTextIsTrimmedCappedAndLimitedToSafeCharacters) {
  struct Case {
    std::string text;
    std::optional<std::string> kept;
  };
  const Case cases[] = {
      {"1.2.0", "1.2.0"},
      {"  1.2.0\r\n", "1.2.0"},
      {"\xEF\xBB\xBF"
       "1.2.0\n",
       "1.2.0"},
      {"1234567890", "1234567890"},   // 10 characters: the longest kept
      {"12345678901", std::nullopt},  // 11
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"1.0-RC.a", "1.0-RC.a"},
      {"1.0/../x", std::nullopt},  // would leave the download folder
      {"1.0\\x", std::nullopt},
      {"1.0 2", std::nullopt},
      {"1.0%00", std::nullopt},
      {std::string("1.0\0", 4), std::nullopt},
      {"1.0?a=b", std::nullopt},
      {"<html>", std::nullopt},  // an error page is no version
      {"\xC3\xA9"
       "1",
       std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SanitizeServerVersion(c.text), c.kept) << '"' << c.text << '"';
}

TEST(UpdateRulesTest, FirmwareVersionsAreHexadecimalOnBothSides) {
  EXPECT_EQ(FirmwareVersionText(0x0105), "105");
  EXPECT_EQ(FirmwareVersionText(0x01A0), "1a0");
  struct Case {
    int keyboard;
    const char* server;
    bool newer;
  };
  const Case cases[] = {
      {0x0105, "106", true},
      {0x0105, "105", false},
      {0x0105, "104", false},
      {0x01A0, "1a0", false},  // read back as decimal this would have been 1
      {0x01A0, "1A1", true},
      {0x0199, "1a0", true},
      {0x0105, "0x106", true},
      {0x0105, "", false},
      {0x0105, "zz", false},
      {0x0105, "FFFFFFFFFF", true},  // ten digits fit; nothing wraps around
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerFirmwareVersion(c.keyboard, c.server), c.newer)
        << std::hex << c.keyboard << " against " << c.server;
  }
  EXPECT_EQ(ParseFirmwareVersion("1a0"), 0x1A0u);
  EXPECT_EQ(ParseFirmwareVersion("FFFFFFFFFFFFFFFFFFFFFF"), ~0ULL);
}

TEST(UpdateRulesTest, PackageNamesAndAddresses) {
  const auto software = PackageFor(UpdateKind::Software, "1.2.0");
  EXPECT_EQ(software.archive, "Keyboard-Software-1.2.0.zip");
  EXPECT_EQ(software.program, "Keyboard-Software-1.2.0.exe");
  EXPECT_EQ(software.digest, "Keyboard-Software-1.2.0.zip.sha256");
  const auto firmware = PackageFor(UpdateKind::Firmware, "106");
  EXPECT_EQ(firmware.archive, "FirmwareUpdateTool-106.zip");
  EXPECT_EQ(firmware.program, "FirmwareUpdateTool-106.exe");
  // The base is used as configured: "version" follows directly, a package after two slashes.
  EXPECT_EQ(VersionUrl("http://h/u/"), "http://h/u/version");
  EXPECT_EQ(PackageUrl("http://h/u/", "a.zip"), "http://h/u///a.zip");
  EXPECT_EQ(PackageUrl("http://h/u", "a.zip"), "http://h/u//a.zip");
}

std::vector<int> ProgressOf(int64_t length, const std::vector<uint64_t>& totals) {
  std::vector<int> seen;
  DownloadProgress progress([&](int percent) { seen.push_back(percent); });
  progress.Started();
  progress.Connecting();
  progress.Answered(length);
  for (const auto total : totals)
    progress.Received(total);
  progress.Finished();
  return seen;
}

TEST(UpdateRulesTest, DownloadProgressSteps) {
  // Ten 10240-byte pieces: 9 percent each, held at 99 until the end.
  EXPECT_EQ(ProgressOf(102400, {10240, 20480, 20480, 51200, 102400}),
            (std::vector<int>{0, 2, 8, 10, 19, 28, 55, 99, 100}));
  // More than announced never passes 99 before the end.
  EXPECT_EQ(ProgressOf(20480, {10240, 20480, 40960}), (std::vector<int>{0, 2, 8, 10, 55, 99, 100}));
  // Shorter than one piece, or no length named: no steps between.
  EXPECT_EQ(ProgressOf(5000, {5000}), (std::vector<int>{0, 2, 8, 10, 100}));
  EXPECT_EQ(ProgressOf(-1, {10240, 20480}), (std::vector<int>{0, 2, 8, 100}));
}

// Against scripted answers: what is refused before anything is unpacked.
class UpdateWithScriptedServerTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::FakeHttp> http_ = std::make_shared<platform::FakeHttp>();
  platform::ScopedBackend<platform::Http> installed_{http_};
};

TEST_F(UpdateWithScriptedServerTest, ChecksOnlyMarkAndKeepTheLastGoodAnswer) {
  Updater updater;
  updater.SetSource(UpdateKind::Software, {"http://u/", "1.0.0"});
  http_->SetResponse("http://u/version", 200, "1.2.0\n");
  const auto check = updater.Check(UpdateKind::Software);
  EXPECT_TRUE(check.newer);
  EXPECT_TRUE(updater.UpdateAvailable(UpdateKind::Software));
  EXPECT_EQ(updater.ServerVersion(UpdateKind::Software), "1.2.0");
  // A check fetches the version file and nothing else.
  EXPECT_EQ(http_->Requests(), std::vector<std::string>{"http://u/version"});
  // The server fails later: the mark stays as the last good answer left it.
  http_->SetResponse("http://u/version", 500, "oops");
  EXPECT_FALSE(updater.Check(UpdateKind::Software).reason.empty());
  EXPECT_TRUE(updater.UpdateAvailable(UpdateKind::Software));
  EXPECT_FALSE(updater.UpdateAvailable(UpdateKind::Firmware));
}

TEST_F(UpdateWithScriptedServerTest, FirmwareIsNotComparedWithoutTheKeyboardsVersion) {
  http_->SetResponse("http://f/version", 200, "106");
  const auto unknown = CheckForUpdate(UpdateKind::Firmware, {"http://f/", ""});
  EXPECT_EQ(unknown.server_version, "106");
  EXPECT_FALSE(unknown.newer);
  EXPECT_NE(unknown.reason.find("not known"), std::string::npos) << unknown.reason;
  EXPECT_TRUE(
      CheckForUpdate(UpdateKind::Firmware, {"http://f/", FirmwareVersionText(0x105)}).newer);
}

TEST_F(UpdateWithScriptedServerTest, DownloadNeedsAKnownVersionAndStopsWhenAsked) {
  Updater updater;
  updater.SetSource(UpdateKind::Software, {"http://u/", "1.0.0"});
  const auto before_check = updater.Download(UpdateKind::Software, "/nonexistent/never", {});
  EXPECT_FALSE(before_check.ok);
  EXPECT_TRUE(http_->Requests().empty());

  http_->SetResponse("http://u///Keyboard-Software-1.2.0.zip.sha256", 200, std::string(64, 'a'));
  http_->SetResponse("http://u///Keyboard-Software-1.2.0.zip", 200, std::string(50000, 'z'));
  StopFlag stop{true};
  std::string reason;
  const std::filesystem::path folder = testing::TempDir() + "/keyvane-stopped-download";
  const auto stopped =
      DownloadUpdate(UpdateKind::Software, "http://u/", "1.2.0", folder, {}, &stop);
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.reason.find("stopped") != std::string::npos, true) << stopped.reason;
  EXPECT_FALSE(StartInstaller(stopped, reason));
  EXPECT_FALSE(std::filesystem::exists(folder / "Keyboard-Software-1.2.0.zip"));
  std::filesystem::remove_all(folder);
}

}  // namespace

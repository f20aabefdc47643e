// keyvanectl update against a real web server on 127.0.0.1, with a config.xml and device file
// that point at it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/update/UpdatePackage.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

using ::testing::HasSubstr;

// Builds a program folder whose config.xml and K104 device file both point at a local server. The
// server serves the scratch "server" folder.
class UpdateCommandHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Started()) << server_.Failure();
    // base ends with '/'. Publish writes under server/keyvane/, so "version" and
    // "firmware/version" land where the configured upgrade URL and firmware address expect them.
    const std::string base = server_.Url("keyvane/");
    WriteTestFile(scratch_ / "program" / "config.xml",
                  "<config><device.info>"
                  "<keyboard name=\"Keyvane K104\" device_type=\"201\" device_info=\"K104\">"
                  "<mode value=\"0\" vid=\"1209\" pid=\"0005\" hid_interface=\"VID_1209&amp;"
                  "PID_0005&amp;MI_01\"/></keyboard></device.info>"
                  "<software name=\"Keyvane\" version=\"1.0.0\"><upgrade url=\"" +
                      base + "\"/></software></config>");
    // The shipped device file, its firmware address pointed at this server.
    std::string device_file;
    ASSERT_EQ(platform::ReadWholeFile(std::string(KEYVANE_SOURCE_DIR) + "/data/layouts/K104.xml",
                                      device_file),
              platform::ReadFileResult::Ok);
    // The exact address written in the shipped K104.xml. If that file stops containing it, the
    // ASSERT fails instead of the test running against an address nothing serves.
    const std::string shipped = "http://127.0.0.1:8765/keyvane/firmware/";
    const size_t at = device_file.find(shipped);
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence of the shipped address is replaced.
    device_file.replace(at, shipped.size(), base + "firmware/");
    WriteTestFile(scratch_ / "program" / "layouts" / "K104.xml", device_file);
  }

  void Publish(const std::string& name, const std::string& content) {
    WriteTestFile(scratch_ / "server" / "keyvane" / name, content);
  }
  // Writes the zip to folder + package.archive, then publishes its SHA-256 hex digest under folder
  // + package.digest. folder is either "" or ends with '/'.
  void PublishPackage(const std::string& folder, const UpdatePackage& package,
                      const std::vector<ZipTestEntry>& entries) {
    const auto archive = scratch_ / "server" / "keyvane" / folder / package.archive;
    ASSERT_TRUE(MakeTestZip(archive, entries));
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(archive, bytes), platform::ReadFileResult::Ok);
    platform::Sha256 digest;
    digest.Add(bytes);
    Publish(folder + package.digest, digest.HexDigest());
  }
  ProgramResult Ctl(std::vector<std::string> arguments) {
    // --dir goes first, so every command uses the scratch program folder and its config.xml.
    arguments.insert(arguments.begin(), {"--dir", (scratch_ / "program").string()});
    return RunProgram("keyvanectl", arguments);
  }

  ScratchFolder scratch_;
  LocalHttpServer server_{scratch_ / "server"};
};

TEST_F(UpdateCommandHttpTest, CheckReportsNewerProgramAndFirmware) {
  Publish("version", "1.2.0");
  Publish("firmware/version", "106");
  // With --simulate the keyboard's firmware is reported as 105, the current value the expected
  // output shows.
  const auto result = Ctl({"--simulate", "update", "check", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr(R"("software": {
    "current": "1.0.0",
    "server": "1.2.0",
    "newer": true
  })"));
  EXPECT_THAT(result.output, HasSubstr(R"("firmware": {
    "current": "105",
    "server": "106",
    "newer": true
  })"));
  // The same firmware as the keyboard's, and no keyboard at all: no update either way.
  Publish("firmware/version", "105");
  EXPECT_THAT(Ctl({"--simulate", "update", "check"}).output,
              HasSubstr("Firmware: 105 on the keyboard, 105 on the server: no update"));
  // Without --simulate there is no keyboard, so the firmware version on the keyboard is unknown.
  EXPECT_THAT(Ctl({"update", "check"}).output,
              HasSubstr("Firmware: unknown on the keyboard, 105 on the server (the keyboard's "
                        "firmware version is not known)"));
}

TEST_F(UpdateCommandHttpTest, DownloadUnpacksAVerifiedPackageAndRefusesAHostileOne) {
  Publish("version", "1.2.0");
  const auto software = PackageFor(UpdateKind::Software, "1.2.0");
  PublishPackage("", software, {{software.program, "#!/bin/sh\n"}});
  const auto out = scratch_ / "out";
  const auto good = Ctl({"update", "download", "software", out.string()});
  ASSERT_EQ(good.exit_code, 0) << good.output;
  EXPECT_THAT(good.output,
              HasSubstr("Unpacked software 1.2.0: " + (out / software.program).string()));
  std::string unpacked;
  EXPECT_EQ(platform::ReadWholeFile(out / software.program, unpacked),
            platform::ReadFileResult::Ok);
  EXPECT_EQ(unpacked, "#!/bin/sh\n");

  Publish("firmware/version", "106");
  const auto firmware = PackageFor(UpdateKind::Firmware, "106");
  PublishPackage("firmware/", firmware,
                 {{firmware.program, "#!/bin/sh\n"}, {"../../escaped", "x"}});
  const auto hostile = Ctl({"update", "download", "firmware", out.string()});
  EXPECT_EQ(hostile.exit_code, 1) << hostile.output;
  EXPECT_THAT(hostile.output,
              HasSubstr("keyvanectl: update download: the package was refused: entry "
                        "\"../../escaped\" would be unpacked outside its folder"));
  EXPECT_FALSE(std::filesystem::exists(out / firmware.program));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "escaped"));

  // An unknown kind exits with 2, which is kept apart from the 1 given for a refused package.
  EXPECT_EQ(Ctl({"update", "download", "hardware", out.string()}).exit_code, 2);
}

}  // namespace

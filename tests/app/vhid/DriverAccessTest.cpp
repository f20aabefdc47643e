/*
 * Checks the access installer from two sides. AccessScriptArguments turns keyboard models into
 * identity arguments, and the shipped shell script is run under /bin/sh with --root pointing at a
 * scratch folder, so its udev rule and module list land there. The cases compare the written rule
 * with the 70-keyvane.rules file beside the script, and check that every identity of the shipped
 * models is already named in that file. They also check that a bad argument or a missing rule file
 * stops the script before it writes. WaitForVirtualDevice is checked on a fake device for both its
 * timeout and its true answer.
 */
#include "app/vhid/DriverAccess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/model/Configuration.h"
#include "platform/fake/FakeVirtualInput.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;

// The script comes from the source tree, and its folder also holds the shipped rule file that the
// cases read beside it.
const std::filesystem::path kScript =
    std::filesystem::path(KEYVANE_SOURCE_DIR) / "data" / "driver" / "install-keyvane-access.sh";

// Reads a whole file into a string; a file that cannot be opened gives an empty string, which the
// ASSERT_FALSE on the shipped rule catches.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DriverAccessTest, ScriptArgumentsAreEveryModesIdentityOnceInHex) {
  KeyboardModel first;
  // Traced: first gives 1209:0005 and 1209:0006. second repeats 1209:0005, which appears only once
  // in the result. Its vendor 0x12345 does not fit four hex digits and is left out, and
  // 0xDEED:0xFE0A comes out lower case as deed:fe0a.
  first.modes = {{0, L"", 0x1209, 0x0005, L"", L""}, {1, L"", 0x1209, 0x0006, L"", L""}};
  KeyboardModel second;
  second.modes = {{0, L"", 0x1209, 0x0005, L"", L""},
                  {0, L"", 0x12345, 0x1, L"", L""},
                  {0, L"", 0xDEED, 0xFE0A, L"", L""}};
  EXPECT_EQ(AccessScriptArguments({first, second}),
            (std::vector<std::string>{"1209:0005", "1209:0006", "deed:fe0a"}));
}

// Counts every occurrence, overlapping ones included, since each search resumes one character past
// the last match.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Builds the hidraw line for one identity exactly as the rule must contain it, so Count finds it
// only on a character-for-character match.
std::string HidrawLine(const std::string& vid, const std::string& pid) {
  return "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + vid + "\", ATTRS{idProduct}==\"" + pid +
         "\", TAG+=\"uaccess\"";
}

TEST(DriverAccessTest, ScriptInstallsTheShippedRuleAndAddsTheKeyboardsItLacks) {
  ScratchFolder root;
  // 1209:0005 is a shipped keyboard; DEED:FE0A is not.
  const ProgramResult run = RunProgram(
      "/bin/sh", {kScript.string(), "--root", root.Path().string(), "1209:0005", "DEED:FE0A"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The script writes under the --root folder, so its outputs are looked for beneath the scratch
  // root.
  const std::string rule = ReadFile(root / "etc/udev/rules.d/70-keyvane.rules");
  const std::string shipped = ReadFile(kScript.parent_path() / "70-keyvane.rules");
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(rule.substr(0, shipped.size()), shipped) << "the shipped rule comes first, whole";
  // The device nodes and a per-vendor event line for each identity must appear; the vendor shows
  // in lower case even though DEED was passed in upper case.
  for (const char* wanted : {"KERNEL==\"uinput\"", "KERNEL==\"uhid\"",
                             "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"1209\"",
                             "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"deed\""})
    EXPECT_GT(Count(rule, wanted), 0u) << wanted << "\n" << rule;
  // Each identity's hidraw line appears exactly once: the shipped keyboard's is not added a second
  // time, and DEED:FE0A gets one added line.
  EXPECT_EQ(Count(rule, HidrawLine("1209", "0005")), 1u) << rule;
  EXPECT_EQ(Count(rule, HidrawLine("deed", "fe0a")), 1u) << rule;
  // The module list is checked whole: uinput then uhid, one per line.
  EXPECT_EQ(ReadFile(root / "etc/modules-load.d/keyvane.conf"), "uinput\nuhid\n");
}

TEST(DriverAccessTest, ShippedRuleNamesEveryConnectionModeOfTheShippedModels) {
  Configuration configuration;
  ASSERT_EQ(LoadConfiguration(std::filesystem::path(KEYVANE_SOURCE_DIR) / "data" / "config.xml",
                              configuration),
            XmlDocument::LoadResult::Ok);
  const std::string shipped = ReadFile(kScript.parent_path() / "70-keyvane.rules");
  // Identities come in the vvvv:pppp form, so the vendor is the first four characters and the
  // product is everything after the colon at index 4.
  const std::vector<std::string> identities = AccessScriptArguments(configuration.models);
  ASSERT_FALSE(identities.empty());
  for (const std::string& id : identities) {
    const std::string vid = id.substr(0, 4);
    const std::string pid = id.substr(5);
    // Every identity must be named once in both a hidraw line and an event line, so a model added
    // to config.xml needs both lines in the shipped rule.
    EXPECT_EQ(Count(shipped, HidrawLine(vid, pid)), 1u) << id;
    EXPECT_EQ(Count(shipped, "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"" + vid +
                                 "\", ATTRS{idProduct}==\"" + pid + "\", TAG+=\"uaccess\""),
              1u)
        << id;
  }
}

TEST(DriverAccessTest, ScriptRefusesWhatIsNotAnIdentityAndWritesNothing) {
  ScratchFolder root;
  const ProgramResult run = RunProgram(
      "/bin/sh", {kScript.string(), "--root", root.Path().string(), "1209:0005\"; rm -rf /"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(root / "etc/udev/rules.d/70-keyvane.rules"));
}

TEST(DriverAccessTest, ScriptWithoutTheRuleBesideItFailsAndWritesNothing) {
  ScratchFolder folder;
  const auto alone = folder / "driver" / "install-keyvane-access.sh";
  std::filesystem::create_directories(alone.parent_path());
  // Copied alone into a fresh folder, the script has no rule file beside it; it must exit 1 with a
  // message containing "missing" and leave the root untouched.
  std::filesystem::copy_file(kScript, alone);
  const ProgramResult run =
      RunProgram("/bin/sh", {alone.string(), "--root", (folder / "root").string(), "1209:0005"});
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("missing"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder / "root" / "etc/udev/rules.d/70-keyvane.rules"));
}

TEST(DriverAccessTest, DeviceWaitEndsAtItsTimeout) {
  platform::FakeVirtualInput device;
  device.SetInstalled(false);
  const auto start = std::chrono::steady_clock::now();
  // With the device absent, polling every 10 ms must last at least the 60 ms limit and return
  // false; the 2 s bound only catches a wait that never ends.
  EXPECT_FALSE(WaitForVirtualDevice(device, 60ms, 10ms));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 60ms);
  EXPECT_LT(took, 2s);
  device.SetInstalled(true);
  // Once the device is installed, the same call returns true.
  EXPECT_TRUE(WaitForVirtualDevice(device, 60ms, 10ms));
}

}  // namespace

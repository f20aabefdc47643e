#include "app/vhid/DriverAccess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/fake/FakeVirtualInput.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;

const std::filesystem::path kScript =
    std::filesystem::path(KEYVANE_SOURCE_DIR) / "data" / "driver" / "install-keyvane-access.sh";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DriverAccessTest, ScriptArgumentsAreEveryModesIdentityOnceInHex) {
  KeyboardModel first;
  first.modes = {{0, L"", 0x1209, 0x0005, L"", L""}, {1, L"", 0x1209, 0x0006, L"", L""}};
  KeyboardModel second;
  second.modes = {{0, L"", 0x1209, 0x0005, L"", L""},
                  {0, L"", 0x12345, 0x1, L"", L""},
                  {0, L"", 0xDEED, 0xFE0A, L"", L""}};
  EXPECT_EQ(AccessScriptArguments({first, second}),
            (std::vector<std::string>{"1209:0005", "1209:0006", "deed:fe0a"}));
}

TEST(DriverAccessTest, ScriptWritesTheRuleForTheDevicesAndTheKeyboard) {
  ScratchFolder root;
  const ProgramResult run =
      RunProgram("/bin/sh", {kScript.string(), "--root", root.Path().string(), "1209:0005"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string rule = ReadFile(root / "etc/udev/rules.d/70-keyvane.rules");
  for (const char* wanted : {"KERNEL==\"uinput\"", "KERNEL==\"uhid\"",
                             "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1209\", "
                             "ATTRS{idProduct}==\"0005\", TAG+=\"uaccess\"",
                             "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"1209\""})
    EXPECT_NE(rule.find(wanted), std::string::npos) << wanted << "\n" << rule;
  EXPECT_EQ(ReadFile(root / "etc/modules-load.d/keyvane.conf"), "uinput\nuhid\n");
}

TEST(DriverAccessTest, ScriptRefusesWhatIsNotAnIdentityAndWritesNothing) {
  ScratchFolder root;
  const ProgramResult run = RunProgram(
      "/bin/sh", {kScript.string(), "--root", root.Path().string(), "1209:0005\"; rm -rf /"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(root / "etc/udev/rules.d/70-keyvane.rules"));
}

TEST(DriverAccessTest, DeviceWaitEndsAtItsTimeout) {
  platform::FakeVirtualInput device;
  device.SetInstalled(false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForVirtualDevice(device, 60ms, 10ms));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 60ms);
  EXPECT_LT(took, 2s);
  device.SetInstalled(true);
  EXPECT_TRUE(WaitForVirtualDevice(device, 60ms, 10ms));
}

}  // namespace

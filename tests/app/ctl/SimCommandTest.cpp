// keyvanectl sim without a running program and with words it does not know. The round trip with
// a running Keyvane --simulate is in the X11 tests of the main window.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/RunProgram.h"

namespace {

TEST(SimCommandTest, UnknownWordsAndAMissingProgramGiveOneLineAndANonZeroExit) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"sim"}, 2, "sim takes plug or unplug"},
      {{"sim", "wiggle"}, 2, "sim takes plug or unplug"},
      {{"sim", "plug", "bluetooth"}, 2, "unknown connection bluetooth"},
      {{"sim", "plug", "cable", "receiver"}, 2, "sim takes plug or unplug"},
      {{"sim", "unplug", "receiver2"}, 1, "no running program found"},
      {{"sim", "key"}, 2, "sim key takes a key"},
      {{"sim", "key", "a", "sideways"}, 2, "sim key takes a key"},
      {{"sim", "key", "kp99"}, 2, "unknown key kp99"},
      {{"sim", "key", "0x200"}, 2, "unknown key 0x200"},
      {{"sim", "key", "rshift", "down"}, 1, "no running program found"},
      {{"sim", "state"}, 1, "no running program found"},
      {{"sim", "state", "now"}, 2, "sim takes plug or unplug"},
  };
  for (const auto& c : cases) {
    // No display: no program's window can be found.
    const auto result = RunProgram("keyvanectl", c.arguments, {"DISPLAY="});
    EXPECT_EQ(result.exit_code, c.exit_code) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
  }
}

}  // namespace

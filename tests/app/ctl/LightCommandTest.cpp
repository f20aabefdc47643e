// keyvanectl light against the simulated keyboard of each family: what set and keys store is what
// the keyboard holds, and refused values change nothing.
#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Both XDG folders point at the scratch folder, so the rows each run stores stay there, and later
// runs in the same test read them back.
std::vector<std::string> Environment(const ScratchFolder& home) {
  return {"XDG_DATA_HOME=" + home.Path().string(), "XDG_CONFIG_HOME=" + home.Path().string()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Builds the command line in a fixed order: --simulate first, then model options such as
// --device-type, then the command words. Each call starts a fresh program process with its own
// simulated keyboard.
ProgramResult Light(const ScratchFolder& home, std::vector<std::string> model_options,
                    std::initializer_list<std::string> words) {
  std::vector<std::string> arguments = {"--simulate"};
  arguments.insert(arguments.end(), model_options.begin(), model_options.end());
  arguments.insert(arguments.end(), words.begin(), words.end());
  return RunProgram("keyvanectl", arguments, Environment(home));
}

TEST(LightCommandTest, FamilyBSetIsStoredAndHeldByTheKeyboard) {
  ScratchFolder home;
  // Mode 4 with brightness 2, speed 3 and colour 00FF00. No --device-type is given, so the default
  // family B model is used.
  auto result = Light(
      home, {},
      {"light", "set", "4", "--brightness", "2", "--speed", "3", "--colour", "00FF00", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // 65280 is 0x00FF00. Green sits in the middle byte, so this check does not show whether red or
  // blue comes first.
  for (const char* field : {"\"mode\": 4", "\"brightness\": 2", "\"speed\": 3", "\"colorful\": 0",
                            "\"color_value\": 65280"})
    EXPECT_TRUE(Contains(result.output, field)) << field << "\n" << result.output;
  // The keyboard counts brightness and speed from 0.
  EXPECT_TRUE(Contains(result.output, "\"brightness_byte\": 1")) << result.output;
  EXPECT_TRUE(Contains(result.output, "\"speed_byte\": 2")) << result.output;

  // A later run reads the row back and sends it to its own simulated keyboard.
  result = Light(home, {}, {"light", "show", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // The four-space indent belongs to the nested keyboard section. So this checks what the second
  // run's simulated keyboard holds, not just the stored row.
  EXPECT_TRUE(Contains(result.output, "\"mode\": 4,\n    \"brightness_byte\": 1")) << result.output;
}

TEST(LightCommandTest, FamilyASendsTheModeThenItsParameters) {
  ScratchFolder home;
  const auto result = Light(home, {"--device-type", "101", "--trace"},
                            {"light", "set", "3", "--colour", "112233", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // Only the order is checked: the mode's trace line must come before the line for its parameters.
  const auto mode = result.output.find("00 88 00 03");
  const auto parameters = result.output.find("00 89 00");
  ASSERT_NE(mode, std::string::npos) << result.output;
  ASSERT_NE(parameters, std::string::npos) << result.output;
  EXPECT_LT(mode, parameters);
  EXPECT_TRUE(Contains(result.output, "\"color_value\": 3351057")) << result.output;  // 0x332211
  EXPECT_TRUE(Contains(result.output, "\"keyboard\": {\n    \"mode\": 3")) << result.output;
}

TEST(LightCommandTest, RefusedValuesExitOneAndChangeNothing) {
  ScratchFolder home;
  // Stores mode 2 with brightness 3 as the baseline that the refused commands must leave alone.
  ASSERT_EQ(Light(home, {}, {"light", "set", "2", "--brightness", "3"}).exit_code, 0);
  // Each command breaks one rule: brightness 5, a negative speed, a colour that is not hex, mode
  // 99, a direction on mode 7, an unknown key name, and a colour given by name. Each one must exit
  // 1.
  for (const std::initializer_list<std::string> words :
       {std::initializer_list<std::string>{"light", "set", "2", "--brightness", "5"},
        {"light", "set", "4", "--brightness", "1", "--speed", "-1"},
        {"light", "set", "2", "--colour", "GG0000"},
        {"light", "set", "99"},
        {"light", "set", "7", "--direction", "1"},
        {"light", "keys", "NoSuchKey=FF0000"},
        {"light", "keys", "Esc=red"}}) {
    const auto refused = Light(home, {}, words);
    EXPECT_EQ(refused.exit_code, 1) << refused.output;
  }
  const auto shown = Light(home, {}, {"light", "show", "--json"});
  ASSERT_EQ(shown.exit_code, 0) << shown.output;
  // The two-space indent marks the stored row at the top level of the output. The empty keys list
  // shows that the refused keys commands stored nothing.
  EXPECT_TRUE(Contains(shown.output, "\"mode\": 2,\n  \"brightness\": 3")) << shown.output;
  EXPECT_TRUE(Contains(shown.output, "\"keys\": []")) << shown.output;
  // Mode 4 kept its brightness though the refused command named it first.
  const auto four = Light(home, {}, {"light", "set", "4", "--json"});
  // Setting mode 4 without --brightness shows 4, not the 1 from the refused command. So each mode
  // holds its own brightness, and none of the refused command's values were applied.
  EXPECT_TRUE(Contains(four.output, "\"mode\": 4,\n  \"brightness\": 4")) << four.output;
}

TEST(LightCommandTest, KeyColoursReachTheKeyboardByLightPosition) {
  ScratchFolder home;
  const auto result =
      Light(home, {}, {"light", "keys", "Esc=FF0000", "A=0000FF", "0xF0=00FF00", "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // Esc is key code 41, and FF0000 gives 255. A is code 4, and 0000FF gives 16711680 (0xFF0000).
  // The first hex pair of a colour lands in the lowest byte, and the keyboard holds the same value
  // as the store.
  EXPECT_TRUE(Contains(result.output,
                       "\"key_code\": 41,\n      \"key_rgb\": 255,\n      "
                       "\"keyboard_rgb\": 255"))
      << result.output;
  EXPECT_TRUE(Contains(result.output,
                       "\"key_code\": 4,\n      \"key_rgb\": 16711680,\n      "
                       "\"keyboard_rgb\": 16711680"))
      << result.output;
  // A code the layout lacks is stored but never sent.
  EXPECT_TRUE(Contains(result.output,
                       "\"key_code\": 240,\n      \"key_rgb\": 65280,\n      "
                       "\"keyboard_rgb\": -1"))
      << result.output;
}

}  // namespace

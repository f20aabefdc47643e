// keyvanectl profile write against the simulated keyboard of each family: the profile in the
// model's database goes into the keyboard's memory and reads back the same.
#include <gtest/gtest.h>

#include "app/keys/ProfileKeys.h"
#include "app/store/DataStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

// A profile with a recorded macro, a shortcut, a remapped key and a disabled key, in the database
// of `model` under the data folder of `home` (config.xml names the device "Keyvane").
void StoreProfile(const ScratchFolder& home, const std::wstring& model, int macro_items) {
  // Opens the model's database directly through DataStore, without running keyvanectl.
  DataStore store;
  // A failed ASSERT returns only from StoreProfile; callers carry on and fail on their own checks.
  ASSERT_TRUE(store.OpenStore(home / "Keyvane Files", model));
  // The profile must get id 1, which the commands below name.
  ASSERT_EQ(store.AddProfile({0, L"Games", L"", 0, 1}), 1);
  const int macro = store.AddMacro(L"Hello");
  ASSERT_GT(macro, 0);
  std::vector<MacroItem> items;
  // Items alternate down and up, all for H (value 72), with record index i and delay 20 + i. Six
  // items make three presses.
  for (int i = 0; i < macro_items; ++i)
    items.push_back({0, macro, i % 2 == 0 ? kKeyDownItem : kKeyUpItem, i, L"H", 72, 20 + i});
  ASSERT_EQ(store.AddMacroItems(items), macro_items);
  const struct {
    int key_code;
    int kind;
    int value;
  } rows[] = {{0x3A, kKindMacro, macro},
              {0x04, kKindShortcut, 2},
              {0x05, kKindKey, 0x06},
              {0x29, kKindDisabled, 1}};
  for (const auto& row : rows) {
    KeyAssignment record;
    record.profile = 1;
    record.key_code = row.key_code;
    record.macro_type = row.kind;
    record.macro_value = row.value;
    // Only profile, key code, type and value are set; the other fields keep their KeyAssignment
    // defaults.
    ASSERT_GT(store.SaveKeyAssignment(record), 0);
  }
}

std::vector<std::string> Environment(const ScratchFolder& home) {
  // Only the data folder is redirected here.
  return {"XDG_DATA_HOME=" + home.Path().string()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One keyboard family per case. name becomes the test name, model_options go before the command
// words, model picks the database StoreProfile fills, and family is the letter the JSON must
// report.
struct FamilyCase {
  const char* name;
  std::vector<std::string> model_options;
  std::wstring model;
  const char* family;
};

class ProfileWriteCommandTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(ProfileWriteCommandTest, WritesAndReadsTheSameBack) {
  const FamilyCase& c = GetParam();
  ScratchFolder home;
  StoreProfile(home, c.model, 6);
  std::vector<std::string> arguments = {"--simulate"};
  arguments.insert(arguments.end(), c.model_options.begin(), c.model_options.end());
  // --verify reads the keyboard's memory back after writing, and memory_matches reports the
  // result.
  for (const char* word : {"profile", "write", "1", "--verify", "--json"})
    arguments.push_back(word);
  const auto result = RunProgram("keyvanectl", arguments, Environment(home));
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(Contains(result.output, std::string("\"family\": \"") + c.family + "\""))
      << result.output;
  EXPECT_TRUE(Contains(result.output, "\"outcome\": \"written\"")) << result.output;
  EXPECT_TRUE(Contains(result.output, "\"memory_matches\": true")) << result.output;
  // Four keys come back: the macro with its six events, the shortcut's four, the key, the
  // disabled key.
  EXPECT_TRUE(Contains(result.output, "\"key_code\": 58,\n      \"action\": \"macro\""))
      << result.output;
  EXPECT_TRUE(Contains(result.output, "\"key_code\": 41,\n      \"action\": \"disabled\""))
      << result.output;
  EXPECT_TRUE(Contains(result.output, "\"key_code\": 5,\n      \"action\": \"key\""))
      << result.output;
  EXPECT_TRUE(Contains(result.output, "\"usage\": 11")) << "H is usage 11: " << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Families, ProfileWriteCommandTest,
    testing::Values(FamilyCase{"FamilyB", {}, L"Keyvane K104", "B"},
                    FamilyCase{"FamilyA", {"--device-type", "101"}, L"Keyvane T87", "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWriteCommandRefusalTest, RefusesAMacroTooLongForTheKeyboard) {
  ScratchFolder home;
  StoreProfile(home, L"Keyvane K104", 90);  // a family B macro slot holds 82 events
  const auto result = RunProgram("keyvanectl", {"--simulate", "--trace", "profile", "write", "1"},
                                 Environment(home));
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_TRUE(Contains(result.output, "refused: the macro \"Hello\" on key 0x3A has 90 key events"))
      << result.output;
  // --trace prints each transfer. With no "-> feature" line, the refusal came before anything was
  // sent.
  EXPECT_FALSE(Contains(result.output, "-> feature")) << "nothing may be sent: " << result.output;
}

TEST(ProfileWriteCommandRefusalTest, TracesEveryTransfer) {
  ScratchFolder home;
  StoreProfile(home, L"Keyvane K104", 2);
  const auto result = RunProgram("keyvanectl", {"--simulate", "--trace", "profile", "write", "1"},
                                 Environment(home));
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(Contains(result.output, "07 FB 01")) << result.output;  // the slot table
  EXPECT_TRUE(Contains(result.output, "07 FA 01 01 05 01 06 01")) << result.output;  // a remap
  // The closing line names the family and the outcome.
  EXPECT_TRUE(Contains(result.output, "family B): written")) << result.output;
}

TEST(ProfileWriteCommandRefusalTest, ExplainsWhatItCannotDo) {
  ScratchFolder home;
  StoreProfile(home, L"Keyvane K104", 2);
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    const char* says;
  };
  // Exit 1 means the command was understood but cannot be done; exit 2 means the words are wrong.
  // Without --simulate, the --verify case is refused with a hint to add it. An unknown device type
  // finds no keyboard.
  for (const Case& c : {
           Case{{"--simulate", "profile", "write", "7"}, 1, "there is no profile 7"},
           Case{{"--simulate", "profile", "write"}, 2, "needs a profile id"},
           Case{{"--simulate", "profile", "write", "x1"}, 2, "unknown argument x1"},
           Case{{"profile", "write", "1", "--verify"}, 1, "add --simulate"},
           Case{{"--simulate", "profile", "frobnicate"}, 2, "unknown profile verb 'frobnicate'"},
           Case{{"--simulate", "--device-type", "555", "profile", "write", "1"},
                1,
                "no keyboard of device type 555"},
       }) {
    const auto result = RunProgram("keyvanectl", c.arguments, Environment(home));
    EXPECT_EQ(result.exit_code, c.exit_code) << result.output;
    EXPECT_TRUE(Contains(result.output, c.says)) << result.output;
  }
}

}  // namespace

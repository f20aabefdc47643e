// keyvanectl profile and key on a scratch data folder: what they print, store and refuse.
#include <gtest/gtest.h>

#include "tests/app/store/RawSqlite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

class ProfileAndKeyCommandTest : public testing::Test {
 protected:
  // Config goes under a config subfolder, apart from the data folder that holds the database.
  ProgramResult Run(const std::vector<std::string>& arguments) {
    return RunProgram("keyvanectl", arguments,
                      {"XDG_DATA_HOME=" + home_.Path().string(),
                       "XDG_CONFIG_HOME=" + (home_ / "config").string()});
  }
  // The program folder's config.xml names the device "Keyvane" and its model "Keyvane K104".
  std::filesystem::path Database() const {
    return home_ / "Keyvane Files" / "db" / "Keyvane K104_data_v1.db";
  }
  // Each helper opens its own RawSqlite. Sql returns a single text result; Rows returns one string
  // per result row.
  std::string Sql(const std::string& query) { return RawSqlite(Database()).Text(query); }
  std::vector<std::string> Rows(const std::string& query) {
    return RawSqlite(Database()).Rows(query);
  }

  ScratchFolder home_;
};

TEST_F(ProfileAndKeyCommandTest, AFreshDatabaseListsThreeProfilesTheFirstActive) {
  // There is no setup: this first run creates the database with its three default profiles.
  const auto text = Run({"profile", "list"});
  ASSERT_EQ(text.exit_code, 0) << text.output;
  // The asterisk marks the active profile; an inactive profile such as 3 gets spaces in its place.
  EXPECT_TRUE(Contains(text.output, "*       1  Profile 1\n")) << text.output;
  EXPECT_TRUE(Contains(text.output, "        3  Profile 3\n")) << text.output;

  const auto json = Run({"profile", "list", "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.output;
  EXPECT_TRUE(Contains(json.output,
                       "\"profile\": 1,\n    \"name\": \"Profile 1\",\n    "
                       "\"status\": 1,\n    \"app\": \"\",\n    \"type\": 0"))
      << json.output;
  // A fresh database also holds 11 t_configdata rows.
  EXPECT_EQ(Sql("SELECT count(*) FROM t_configdata"), "11");
}

TEST_F(ProfileAndKeyCommandTest, ProfilesAreAddedRenamedActivatedAndDeleted) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  ASSERT_EQ(Run({"profile", "delete", "2"}).exit_code, 0);
  // After profile 2 is deleted, the new profile takes id 4, yet its default name reuses the freed
  // number 2. The new profile also becomes the active one.
  const auto added = Run({"profile", "add"});
  ASSERT_EQ(added.exit_code, 0) << added.output;
  EXPECT_TRUE(Contains(added.output, "added profile 4 \"Profile 2\"")) << added.output;
  EXPECT_EQ(Sql("SELECT profile FROM t_profile_data WHERE status = 1"), "4");

  // A name given to add is stored as it is; the id moves on to 5.
  const auto named = Run({"profile", "add", "Gaming"});
  ASSERT_EQ(named.exit_code, 0) << named.output;
  EXPECT_EQ(Sql("SELECT name FROM t_profile_data WHERE profile = 5"), "Gaming");

  ASSERT_EQ(Run({"profile", "rename", "5", "Work"}).exit_code, 0);
  EXPECT_EQ(Sql("SELECT name FROM t_profile_data WHERE profile = 5"), "Work");
  ASSERT_EQ(Run({"profile", "activate", "3"}).exit_code, 0);
  EXPECT_EQ(Sql("SELECT profile FROM t_profile_data WHERE status = 1"), "3");

  // Deleting the active profile makes the row before it active.
  const auto deleted = Run({"profile", "delete", "3"});
  ASSERT_EQ(deleted.exit_code, 0) << deleted.output;
  // Profile 2 is gone, so profile 1 is the row before 3 and takes status 1. The rows left are 1, 4
  // and 5.
  EXPECT_EQ(Sql("SELECT profile FROM t_profile_data WHERE status = 1"), "1");
  EXPECT_EQ(Rows("SELECT profile || ':' || name FROM t_profile_data ORDER BY profile"),
            (std::vector<std::string>{"1:Profile 1", "4:Profile 2", "5:Work"}));
}

TEST_F(ProfileAndKeyCommandTest, RefusedProfileChangesSayWhyAndChangeNothing) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  // Blocked words match whatever their case ("SHIT", "fUcK"). An empty name gets the same message.
  // "Eleven char" is one character over the limit of 10. Profile 9 does not exist.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"profile", "rename", "2", "SHIT happens"},
       "This name cannot be used. Enter a name that is not empty and contains no blocked words."},
      {{"profile", "rename", "2", ""}, "This name cannot be used."},
      {{"profile", "add", "fUcK"}, "This name cannot be used."},
      {{"profile", "rename", "2", "Eleven char"}, "at most 10 characters"},
      {{"profile", "rename", "9", "Fine"}, "no such profile"},
      {{"profile", "activate", "9"}, "no such profile"},
  };
  // The whole t_profile_data table is snapshotted and must match again after every refused case.
  const auto before = Rows("SELECT * FROM t_profile_data");
  for (const auto& c : cases) {
    const auto result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, 1) << c.arguments[1] << ": " << result.output;
    EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
    EXPECT_EQ(Rows("SELECT * FROM t_profile_data"), before);
  }
  // Profiles are deleted down to one. Deleting the last one is refused, and the count stays 1.
  ASSERT_EQ(Run({"profile", "delete", "2"}).exit_code, 0);
  ASSERT_EQ(Run({"profile", "delete", "3"}).exit_code, 0);
  const auto last = Run({"profile", "delete", "1"});
  EXPECT_EQ(last.exit_code, 1);
  EXPECT_TRUE(Contains(last.output, "the last profile cannot be deleted")) << last.output;
  EXPECT_EQ(Sql("SELECT count(*) FROM t_profile_data"), "1");

  // A non-numeric ID and an unknown verb are usage errors that exit 2, not refusals that exit 1.
  EXPECT_EQ(Run({"profile", "rename", "x", "y"}).exit_code, 2);
  EXPECT_EQ(Run({"profile", "frobnicate"}).exit_code, 2);
}

TEST_F(ProfileAndKeyCommandTest, TheTwoHundredAndFirstProfileIsRefused) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  {
    RawSqlite raw(Database());
    // Numbers 4 to 200 add 197 rows to the three defaults, which reaches the limit of 200 exactly.
    for (int number = 4; number <= 200; ++number) {
      ASSERT_TRUE(raw.Execute("INSERT INTO t_profile_data(name, status, app, type) VALUES ('P" +
                              std::to_string(number) + "', 0, '', 0);"));
    }
  }
  const auto before = Rows("SELECT * FROM t_profile_data");
  ASSERT_EQ(before.size(), 200u);
  // Both forms of add, unnamed and named, hit the limit, and neither may change a row.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"profile", "add"}, {"profile", "add", "Gaming"}}) {
    const auto result = Run(arguments);
    EXPECT_EQ(result.exit_code, 1) << result.output;
    EXPECT_TRUE(Contains(result.output, "You can have at most 200 profiles.")) << result.output;
    EXPECT_EQ(Rows("SELECT * FROM t_profile_data"), before);
  }
  // With one deleted, one fits again.
  ASSERT_EQ(Run({"profile", "delete", "200"}).exit_code, 0);
  const auto added = Run({"profile", "add", "Gaming"});
  EXPECT_EQ(added.exit_code, 0) << added.output;
  // Deleting profile 200 leaves 199 rows, and the add brings the count back to 200.
  EXPECT_EQ(Sql("SELECT count(*) FROM t_profile_data"), "200");
}

TEST_F(ProfileAndKeyCommandTest, KeysAreSetListedAndCleared) {
  // Keys may be given by name, in hex (0x3A is 58) or in decimal (225), and names ignore case (f12
  // is 69). macro_type is 2 for a key, 5 for a mouse button, 7 for a shortcut and 1 for none.
  const struct {
    const char* key;
    const char* function;
    const char* row;  // key_code|macro_type|macro_value|macro_desc
  } cases[] = {
      {"Esc", "key:A", "41|2|4|A"},
      {"0x3A", "media:media-player", "58|2|232|Media player"},
      {"Caps", "key:0x2A", "57|2|42|Back"},
      {"Space", "mouse:back", "44|5|8|Back button"},
      {"f12", "shortcut:15", "69|7|15|Close window (Alt+F4)"},
      {"Menu", "none", "101|1|1|Disable"},
      {"225", "key:0xE3", "225|2|227|Win"},
  };
  for (const auto& c : cases) {
    const auto result = Run({"key", "set", c.key, c.function});
    ASSERT_EQ(result.exit_code, 0) << c.key << " " << c.function << ": " << result.output;
    // The key code is the row text up to its first '|'. For "41|2|4|A" the query filters on
    // key_code = 41, and exactly that one row must come back.
    EXPECT_EQ(Rows("SELECT key_code || '|' || macro_type || '|' || macro_value || '|' || "
                   "macro_desc FROM t_key_macro_data WHERE key_code = " +
                   std::string(c.row).substr(0, std::string(c.row).find('|'))),
              std::vector<std::string>{c.row});
  }
  // Assigning again replaces the row.
  ASSERT_EQ(Run({"key", "set", "Esc", "key:B"}).exit_code, 0);
  // There is one row for Esc, with value 5, the code of B. So the earlier row for A was replaced,
  // not added to.
  EXPECT_EQ(Sql("SELECT count(*) || '|' || max(macro_value) FROM t_key_macro_data WHERE "
                "key_code = 41"),
            "1|5");

  const auto json = Run({"key", "list", "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.output;
  EXPECT_TRUE(Contains(json.output,
                       "\"profile\": 1,\n    \"fn_layer\": 0,\n    \"key_code\": 41,\n"
                       "    \"layout_value\": 0,\n    \"layout_desc\": \"\",\n"
                       "    \"macro_type\": 2,\n    \"macro_value\": 5,\n"
                       "    \"macro_value2\": 0,\n    \"macro_value3\": 0,\n"
                       "    \"macro_desc\": \"B\""))
      << json.output;
  const auto text = Run({"key", "list"});
  ASSERT_EQ(text.exit_code, 0) << text.output;
  // There are seven keys: every case above set a different key, and the repeat on Esc only
  // replaced its row.
  EXPECT_TRUE(Contains(text.output, "Profile 1: 7 assigned keys")) << text.output;
  EXPECT_TRUE(Contains(text.output, "Mouse button: Back button")) << text.output;

  // Both clear and setting "default" remove the row rather than store one.
  ASSERT_EQ(Run({"key", "clear", "Esc"}).exit_code, 0);
  ASSERT_EQ(Run({"key", "set", "Space", "default"}).exit_code, 0);
  EXPECT_EQ(Sql("SELECT count(*) FROM t_key_macro_data WHERE key_code IN (41, 44)"), "0");

  // Another profile's keys are its own.
  ASSERT_EQ(Run({"key", "set", "Esc", "shortcut:2", "--profile", "2"}).exit_code, 0);
  // There is no profile filter here. Profile 1's Esc row was cleared above, so the only row for
  // key 41 is profile 2's, holding shortcut 2.
  EXPECT_EQ(Sql("SELECT profile || '|' || macro_value FROM t_key_macro_data WHERE key_code = 41"),
            "2|2");
  const auto other = Run({"key", "list", "--profile", "2"});
  EXPECT_TRUE(Contains(other.output, "Profile 2: 1 assigned keys")) << other.output;
}

TEST_F(ProfileAndKeyCommandTest, MacrosAreAssignedByTheirId) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  // The macro row is inserted without an id, so it gets 1; no macro 2 exists.
  ASSERT_TRUE(RawSqlite(Database())
                  .Execute("INSERT INTO t_macro_data(play_times, delay_type, delay_time, "
                           "link_count, loop_type, name) "
                           "VALUES (1, 1, 0, 0, 0, 'Combo');"));
  ASSERT_EQ(Run({"key", "set", "A", "macro:1"}).exit_code, 0);
  // The key row takes macro type 3 and copies the macro's name into macro_desc.
  EXPECT_EQ(Sql("SELECT macro_type || '|' || macro_value || '|' || macro_desc FROM "
                "t_key_macro_data WHERE key_code = 4"),
            "3|1|Combo");
  EXPECT_EQ(Run({"key", "set", "B", "macro:2"}).exit_code, 1);
}

TEST_F(ProfileAndKeyCommandTest, RefusedKeyChangesSayWhyAndChangeNothing) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  // Fn is refused by name and by code 175, for clear as well as set. Shift matches two key codes,
  // so it is refused rather than guessed. Shortcut numbers outside 1 to 15 fail at either end.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"key", "set", "Fn", "key:A"}, "The Fn key cannot be reassigned."},
      {{"key", "set", "175", "none"}, "The Fn key cannot be reassigned."},
      {{"key", "clear", "Fn"}, "The Fn key cannot be reassigned."},
      {{"key", "set", "Shift", "key:A"}, "names several keys (codes 225, 229)"},
      {{"key", "set", "NoSuchKey", "key:A"}, "the keyboard has no key 'NoSuchKey'"},
      {{"key", "set", "2000", "key:A"}, "the keyboard has no key '2000'"},
      {{"key", "set", "A", "key:Fn"}, "not one the function picker offers"},
      {{"key", "set", "A", "media:loud"}, "no media function 'loud'"},
      {{"key", "set", "A", "mouse:sixth"}, "no mouse button 'sixth'"},
      {{"key", "set", "A", "shortcut:16"}, "shortcuts are numbered 1 to 15"},
      {{"key", "set", "A", "shortcut:0"}, "shortcuts are numbered 1 to 15"},
      {{"key", "set", "A", "sing"}, "unknown function 'sing'"},
      {{"key", "set", "A", "key:A", "--profile", "9"}, "there is no profile 9"},
  };
  for (const auto& c : cases) {
    const auto result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, 1) << result.output;
    EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
  }
  // None of the refused cases may have stored a row.
  EXPECT_EQ(Sql("SELECT count(*) FROM t_key_macro_data"), "0");
}

TEST_F(ProfileAndKeyCommandTest, AtSixtyFourAssignmentsOnlyDefaultStillWorks) {
  ASSERT_EQ(Run({"profile", "list"}).exit_code, 0);
  {
    RawSqlite raw(Database());
    // Codes 4 to 67 give 64 rows in profile 1, which is the limit.
    for (int code = 4; code < 4 + 64; ++code) {
      ASSERT_TRUE(raw.Execute(
          "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, "
          "macro_type, macro_value, macro_value2, macro_value3, macro_desc) VALUES (1, 0, " +
          std::to_string(code) + ", 0, '', 1, 1, 0, 0, 'Disable');"));
    }
  }
  // Menu (code 101) has no row yet, so assigning it would make 65.
  const auto refused = Run({"key", "set", "Menu", "key:A"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(Contains(refused.output, "A profile can have at most 64 assigned keys."))
      << refused.output;
  EXPECT_EQ(Sql("SELECT count(*) FROM t_key_macro_data WHERE key_code = 101"), "0");
  // A key already assigned (Esc, 41) may change its function: the count stays 64.
  ASSERT_EQ(Run({"key", "set", "Esc", "key:A"}).exit_code, 0);
  // Clearing A (code 4) is still allowed at the limit and drops the count to 63.
  ASSERT_EQ(Run({"key", "clear", "A"}).exit_code, 0);
  EXPECT_EQ(Sql("SELECT count(*) FROM t_key_macro_data"), "63");
}

TEST_F(ProfileAndKeyCommandTest, MessagesAndNamesFollowTheProgramsLanguage) {
  // The language the program stores in its settings.
  WriteTestFile(home_ / "config" / "keyvane" / "settings" / "SOFTWARE" / "Keyvane" / "values",
                "LCID=2052\n");
  // The settings file sits under XDG_CONFIG_HOME. With this LCID value, the refusal checked below
  // comes out in Chinese.
  const auto refused = Run({"key", "set", "Fn", "key:A"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(Contains(refused.output, "Fn 键不能重新设置。")) << refused.output;
  // New profiles are named in that language; the stored default names are shown in it.
  const auto list = Run({"profile", "list"});
  EXPECT_TRUE(Contains(list.output, "*       1  配置方案 1\n")) << list.output;
  // Renaming the row to the default pattern "Profile 7" makes the list translate it too, while the
  // database keeps the English text.
  ASSERT_TRUE(RawSqlite(Database())
                  .Execute("UPDATE t_profile_data SET name = 'Profile 7' WHERE profile = 2;"));
  const auto shown = Run({"profile", "list"});
  EXPECT_TRUE(Contains(shown.output, "        2  配置方案 7\n")) << shown.output;
  EXPECT_EQ(Sql("SELECT name FROM t_profile_data WHERE profile = 2"), "Profile 7");
}

TEST_F(ProfileAndKeyCommandTest, HelpDocumentsTheVerbsAndFunctions) {
  const auto help = Run({"help"});
  ASSERT_EQ(help.exit_code, 0) << help.output;
  // Each piece must appear in the help text; the media line is checked only for its first two
  // names.
  for (const char* piece : {"profile rename ID NAME", "profile activate ID", "key set KEY FUNCTION",
                            "mouse:left|right|middle|back|forward", "shortcut:N (1 to 15)",
                            "media names: my-computer calculator"}) {
    EXPECT_TRUE(Contains(help.output, piece)) << piece << "\n" << help.output;
  }
}

}  // namespace

// keyvanectl macro on a scratch data folder: what it shows, deletes and refuses.
#include <gtest/gtest.h>

#include "tests/app/store/RawSqlite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

class MacroCommandTest : public testing::Test {
 protected:
  // Config goes under a config subfolder here, kept apart from the data folder that holds the
  // database.
  ProgramResult Run(const std::vector<std::string>& arguments) {
    return RunProgram("keyvanectl", arguments,
                      {"XDG_DATA_HOME=" + home_.Path().string(),
                       "XDG_CONFIG_HOME=" + (home_ / "config").string()});
  }
  // The database file the program creates on its first run; Sql and Value reach it directly.
  std::filesystem::path Database() const {
    return home_ / "Keyvane Files" / "db" / "Keyvane K104_data_v1.db";
  }
  // Each call opens its own RawSqlite on the file. Sql reports whether the statement ran; Value
  // returns the query's result as text.
  bool Sql(const std::string& statement) { return RawSqlite(Database()).Execute(statement); }
  std::string Value(const std::string& query) { return RawSqlite(Database()).Text(query); }

  // A macro with two steps, played by key A of profiles 1 and 2 (layer 1 in profile 2).
  void MakeMacro() {
    // A command runs first so the program makes the database and its tables before the raw
    // inserts.
    ASSERT_EQ(Run({"macro", "list"}).exit_code, 0);  // creates the database
    // A failed ASSERT here returns only from MakeMacro. The test body still runs and then fails on
    // its own checks.
    ASSERT_TRUE(
        Sql("INSERT INTO t_macro_data(macro_id, play_times, delay_type, delay_time, link_count, "
            "loop_type, name) VALUES (7, 3, 3, 25, 0, 16, 'Combo')"));
    ASSERT_TRUE(
        Sql("INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
            "VALUES (7, 2, 0, 'A', 65, 120), (7, 3, 1, 'A', 65, 0)"));
    // Macro type 3 with value 7 makes a key play macro 7. The third row has type 7, a shortcut,
    // and does not play it.
    ASSERT_TRUE(
        Sql("INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, "
            "macro_type, macro_value, macro_value2, macro_value3, macro_desc) VALUES "
            "(1, 0, 4, 0, '', 3, 7, 0, 0, 'Combo'), (2, 1, 4, 0, '', 3, 7, 0, 0, 'Combo'), "
            "(1, 0, 5, 0, '', 7, 1, 0, 0, 'Select all')"));
  }

  ScratchFolder home_;
};

TEST_F(MacroCommandTest, ShowNamesItsFieldsAfterTheDatabaseColumns) {
  MakeMacro();
  const auto list = Run({"macro", "list", "--json"});
  ASSERT_EQ(list.exit_code, 0) << list.output;
  // The list shows name right after macro_id; the remaining fields follow the column order of
  // t_macro_data.
  EXPECT_TRUE(Contains(list.output,
                       "\"macro_id\": 7,\n    \"name\": \"Combo\",\n    "
                       "\"play_times\": 3,\n    \"delay_type\": 3,\n    "
                       "\"delay_time\": 25,\n    \"link_count\": 0,\n    "
                       "\"loop_type\": 16"))
      << list.output;
  const auto show = Run({"macro", "show", "7", "--json"});
  ASSERT_EQ(show.exit_code, 0) << show.output;
  EXPECT_TRUE(Contains(show.output,
                       "\"type\": 2,\n      \"record_index\": 0,\n      "
                       "\"desc\": \"A\",\n      \"value\": 65,\n      "
                       "\"delay_time\": 120"))
      << show.output;
  // Without --json, a step of type 2 prints as "down" followed by its desc.
  const auto text = Run({"macro", "show", "7"});
  EXPECT_TRUE(Contains(text.output, "down  A")) << text.output;
}

TEST_F(MacroCommandTest, DeleteRemovesTheMacroItsStepsAndTheKeysThatPlayIt) {
  MakeMacro();
  // Deleting macro 7 must remove its t_macro_data row, both step rows and the two key rows that
  // play it. Only the shortcut row on key code 5 is left.
  const auto deleted = Run({"macro", "delete", "7"});
  ASSERT_EQ(deleted.exit_code, 0) << deleted.output;
  EXPECT_EQ(Value("SELECT count(*) FROM t_macro_data"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM t_macrorecord"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM t_key_macro_data"), "1");  // the shortcut stays
}

TEST_F(MacroCommandTest, MissingMacrosAndBadWordsAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    const char* says;
  };
  // Exit code 1 means a well-formed command that names a missing macro. Exit code 2 means the
  // words themselves are wrong: a missing or non-numeric ID, an extra word, or no verb.
  for (const Case& c : {Case{{"macro", "show", "9"}, 1, "there is no macro 9"},
                        Case{{"macro", "delete", "9"}, 1, "there is no macro 9"},
                        Case{{"macro", "show"}, 2, "macro show takes an ID"},
                        Case{{"macro", "delete", "x"}, 2, "macro delete takes an ID"},
                        Case{{"macro", "list", "extra"}, 2, "takes no arguments"},
                        Case{{"macro"}, 2, "macro needs a verb"}}) {
    const auto result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.output;
    EXPECT_TRUE(Contains(result.output, c.says)) << result.output;
  }
}

}  // namespace

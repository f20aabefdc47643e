// keyvanectl export and import between two scratch data folders.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Files.h"
#include "tests/app/store/RawSqlite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// One user's data folder.
struct Home {
  // Pointing XDG_DATA_HOME and XDG_CONFIG_HOME into the scratch folder gives each Home its own
  // database, so source and target never share data.
  ProgramResult Run(const std::vector<std::string>& arguments) {
    return RunProgram("keyvanectl", arguments,
                      {"XDG_DATA_HOME=" + folder.Path().string(),
                       "XDG_CONFIG_HOME=" + (folder / "config").string()});
  }
  std::filesystem::path Database() const {
    return folder / "Keyvane Files" / "db" / "Keyvane K104_data_v1.db";
  }
  std::vector<std::string> Rows(const std::string& query) {
    return RawSqlite(Database()).Rows(query);
  }
  // Every row of the tables an import writes.
  std::vector<std::string> Dump() {
    std::vector<std::string> rows;
    for (const char* table :
         {"t_profile_data", "t_key_macro_data", "t_macro_data", "t_macrorecord"})
      for (const std::string& row : Rows(std::string("SELECT * FROM ") + table))
        rows.push_back(std::string(table) + ":" + row);
    return rows;
  }

  ScratchFolder folder;
};

// `key list --json` without the ids that differ between databases.
std::string WithoutIds(const std::string& json) {
  // Removes each id field with its value but leaves its comma. Both outputs lose the same fields,
  // so they still compare equal.
  return std::regex_replace(json, std::regex("\"(key_id|profile|macro_value)\": [0-9]+"), "");
}

class ExchangeCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // A program command runs before the raw SQL so that the database at Database() is in place for
    // it.
    ASSERT_EQ(source_.Run({"profile", "list"}).exit_code, 0);
    // Macros as the macro page stores them: the second one is played by two keys.
    RawSqlite sql(source_.Database());
    // In an empty table the two macros take ids 1 and 2, so macro_id 2 in the records and macro:2
    // below refer to Combo. Combo plays 5 times with delay type 3 and delay 40, and its last step
    // carries a 31000 delay.
    ASSERT_TRUE(sql.Execute(
        "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name)"
        " VALUES (1, 1, 0, 0, 0, 'Unused'), (5, 3, 40, 0, 0, 'Combo');"
        "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) VALUES"
        " (2, 2, 0, 'A', 65, 30), (2, 3, 1, 'A', 65, 0), (2, 2, 2, 'Shift', 16, 31000);"));
    // The keys cover a plain key, a macro shared by two keys, a mouse function and none.
    for (const auto& [key, function] :
         std::vector<std::pair<std::string, std::string>>{{"Esc", "key:A"},
                                                          {"F1", "macro:2"},
                                                          {"F2", "macro:2"},
                                                          {"Space", "mouse:back"},
                                                          {"Menu", "none"}}) {
      const auto set = source_.Run({"key", "set", "--profile", "1", key, function});
      ASSERT_EQ(set.exit_code, 0) << key << ": " << set.output;
    }
  }

  Home source_;
  Home target_;
};

TEST_F(ExchangeCommandTest, AnExportedProfileImportsIntoAFreshDataFolderWithItsMacros) {
  const auto file = source_.folder / "a.xml";
  const auto exported = source_.Run({"export", "1", file.string()});
  ASSERT_EQ(exported.exit_code, 0) << exported.output;

  const auto imported = target_.Run({"import", file.string(), "--json"});
  ASSERT_EQ(imported.exit_code, 0) << imported.output;
  // A fresh folder has profiles 1 to 3; the import is the fourth, named after the file.
  EXPECT_TRUE(Contains(imported.output, "\"profile\": 4")) << imported.output;
  EXPECT_TRUE(Contains(imported.output, "\"name\": \"a\"")) << imported.output;
  EXPECT_EQ(target_.Rows("SELECT profile FROM t_profile_data WHERE status = 1"),
            std::vector<std::string>{"4"});

  const auto before = source_.Run({"key", "list", "--json", "--profile", "1"});
  const auto after = target_.Run({"key", "list", "--json", "--profile", "4"});
  ASSERT_EQ(after.exit_code, 0) << after.output;
  // The whole key list must match once the ids are removed, not just the macro keys.
  EXPECT_EQ(WithoutIds(after.output), WithoutIds(before.output));

  // Each macro key plays a macro with the same settings and steps as at home.
  const std::string played =
      "SELECT k.key_code, m.name, m.play_times, m.delay_type, m.delay_time, "
      "(SELECT group_concat(r.type || ',' || r.desc || ',' || r.value || ',' || r.delay_time, ';')"
      " FROM (SELECT * FROM t_macrorecord WHERE macro_id = m.macro_id ORDER BY record_index) r)"
      " FROM t_key_macro_data k JOIN t_macro_data m ON m.macro_id = k.macro_value"
      " WHERE k.macro_type = 3 AND k.profile = ";
  // Joining on macro_value compares macros by their settings and steps, so the test still holds
  // when the target gives the imported macro another id. The two rows are F1 and F2.
  const auto home_macros = source_.Rows(played + "1 ORDER BY k.key_code");
  ASSERT_EQ(home_macros.size(), 2u);
  EXPECT_EQ(target_.Rows(played + "4 ORDER BY k.key_code"), home_macros);
}

TEST_F(ExchangeCommandTest, DamagedAndOverLimitFilesExitOneAndChangeNothing) {
  const auto good = source_.folder / "good.xml";
  ASSERT_EQ(source_.Run({"export", "1", good.string()}).exit_code, 0);
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(good, bytes), platform::ReadFileResult::Ok);
  std::string over = bytes;
  // Raises Combo's play count from 5 to 100, past the limit of 1 to 99. The replaced length 9 is
  // the length of times="5", which the export must contain.
  over.replace(over.find("times=\"5\""), 9, "times=\"100\"");

  ASSERT_EQ(target_.Run({"profile", "list"}).exit_code, 0);
  // Cutting the file in half leaves XML that cannot be read as a profile file.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"damaged.xml", bytes.substr(0, bytes.size() / 2), "not a profile file"},
      {"over.xml", over, "not 1 to 99"},
  };
  // Taken once, after the target's database exists. It must still match after each failed import,
  // so not even part of a bad file may be written.
  const auto before = target_.Dump();
  for (const auto& c : cases) {
    const auto file = target_.folder / c.name;
    ASSERT_TRUE(platform::WriteFileAtomically(file, c.bytes));
    const auto result = target_.Run({"import", file.string()});
    EXPECT_EQ(result.exit_code, 1) << c.name << ": " << result.output;
    EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
    EXPECT_EQ(target_.Dump(), before) << c.name;
  }
  // A missing file is a failure (exit 1), while a missing argument or a profile that is not a
  // number is a usage error (exit 2). Profile 9 does not exist in a fresh folder, so exporting it
  // also exits 1.
  EXPECT_EQ(target_.Run({"import", (target_.folder / "missing.xml").string()}).exit_code, 1);
  EXPECT_EQ(target_.Run({"import"}).exit_code, 2);
  EXPECT_EQ(source_.Run({"export", "9", good.string()}).exit_code, 1);
  EXPECT_EQ(source_.Run({"export", "x", good.string()}).exit_code, 2);
}

}  // namespace

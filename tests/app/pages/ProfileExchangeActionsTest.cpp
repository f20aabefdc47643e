/*
 * Tests the actions that export the current profile to an XML file and import one as a new
 * profile. The file dialogs are answered from a script in `FakeFileDialogs`, and each message the
 * actions would show is recorded in `shown_` as a caption and message pair. Every test first
 * queues a dialog answer with `Choose` or `Cancel` and then calls one action. An empty result
 * means nothing was attempted; otherwise `Done()`, `status`, the recorded messages and the store
 * tell what happened. The fixture's database starts with one macro, assigned to key 41 of the
 * current profile, so every exported file carries a macro and a key that uses it.
 */
#include "app/pages/ProfileExchangeActions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/keys/ProfileBook.h"
#include "app/keys/ProfileExchangeFile.h"
#include "app/shell/CurrentLanguage.h"
#include "platform/Text.h"
#include "platform/fake/FakeFileDialogs.h"
#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

using Purpose = platform::FileDialogRequest::Purpose;

// One message as the actions report it, by caption id and message id; the defaulted `==` lets a
// whole list of them be compared in one expectation.
struct Shown {
  int caption;
  int message;
  bool operator==(const Shown&) const = default;
};

// The actions on a database of their own, with the file dialogs answered from a script and the
// messages recorded instead of shown.
class ProfileExchangeActionsTest : public KeysFixture {
 protected:
  void SetUp() override {
    KeysFixture::SetUp();
    // Each test needs a current profile to export and to compare against, and the book only has
    // one after `Load()`.
    ASSERT_TRUE(book_.Load());
    // Profile 1 plays a macro on Esc.
    MacroInfo macro;
    macro.name = L"Burst";
    macro.play_times = 2;
    macro.delay_type = 3;
    macro.delay_time = 20;
    // `macro_` keeps the new macro's id so the key below can point at it.
    macro_ = store_.AddMacroFull(macro);
    MacroItem item;
    item.macro_id = macro_;
    item.type = 2;
    item.value = 65;
    item.desc = L"A";
    item.delay_time = 10;
    store_.AddMacroItem(item);
    // Key 41 of the current profile plays the macro: `macro_type` 3 with the macro id as its
    // value, which is what makes exports contain a `macroinfo` block.
    KeyAssignment key;
    key.profile = book_.Current();
    key.key_code = 41;
    key.macro_type = 3;
    key.macro_value = macro_;
    key.macro_desc = L"Burst";
    ASSERT_NE(store_.SaveKeyAssignment(key), 0);
  }

  // Every file goes in the fixture's scratch folder, so `Folder()` can be checked against that
  // folder after a dialog.
  std::filesystem::path Path(const std::string& name) const { return scratch_.Path() / name; }
  std::string Read(const std::filesystem::path& file) const {
    // Read in binary, so the exported line endings, such as the CRLF after the XML declaration,
    // arrive byte for byte.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::filesystem::path& file, const std::string& text) const {
    std::ofstream(file, std::ios::binary) << text;
  }
  // `text` with `count` copies of its macroinfo, each under a macro id of its own.
  static std::string WithMacros(const std::string& text, int count) {
    // The block runs from the first `<macroinfo` to the end of the first `</macroinfo>`, so the
    // text must already hold exactly one macro, as one export of this fixture's profile does.
    const size_t from = text.find("<macroinfo");
    const size_t to = text.find("</macroinfo>") + std::string("</macroinfo>").size();
    const std::string macro = text.substr(from, to - from);
    std::string macros;
    // Copies get the ids 101, 102 and so on, so `count` of 65 gives ids 101 to 165 and no two
    // copies share an id.
    for (int id = 1; id <= count; ++id)
      macros += std::regex_replace(macro, std::regex("macro_id=\"[0-9]+\""),
                                   "macro_id=\"" + std::to_string(100 + id) + "\"");
    // The copies take the original block's place; the text around it stays as it was.
    return text.substr(0, from) + macros + text.substr(to);
  }
  std::vector<int> ProfileIds() const {
    std::vector<int> ids;
    for (const ProfileRow& row : book_.Rows())
      ids.push_back(row.profile);
    return ids;
  }

  // Installed before `actions_` is built and kept for the fixture's life, so every dialog the
  // actions open reaches this fake.
  std::shared_ptr<platform::FakeFileDialogs> dialogs_ =
      std::make_shared<platform::FakeFileDialogs>();
  platform::ScopedBackend<platform::FileDialogs> installed_{dialogs_};
  ProfileBook book_{store_, observer_, kLanguageEnglish};
  std::vector<Shown> shown_;
  // Declared after `book_` and `shown_`, because members are built in declaration order: the
  // actions hold the book, and their callback appends to `shown_`.
  ProfileExchangeActions actions_{0, store_, book_, kLanguageEnglish,
                                  [this](int caption, int message) {
                                    shown_.push_back({caption, message});
                                  }};
  int macro_ = 0;
};

TEST_F(ProfileExchangeActionsTest, ExportAsksWhereAndWritesTheCurrentProfileSilently) {
  dialogs_->Choose(Path("out.xml"));
  // A successful export shows no message; only the written file and the recorded dialog request
  // show that it happened.
  const auto result = actions_.ExportCurrentProfile();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->Done());
  EXPECT_TRUE(shown_.empty());
  const std::string file = Read(Path("out.xml"));
  // `rfind(..., 0)` only matches at position 0, so this checks the file starts with the
  // declaration and a CRLF.
  EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << file;
  EXPECT_NE(file.find("name=\"Burst\""), std::string::npos) << file;

  const auto requests = dialogs_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].purpose, Purpose::Save);
  EXPECT_EQ(requests[0].title, L"Export Profile");
  EXPECT_EQ(requests[0].filter_name, L"Profile (*.xml)");
  EXPECT_EQ(requests[0].pattern, L"*.xml");
  // The suggested file name is the current profile's shown name plus ".xml".
  EXPECT_EQ(requests[0].suggested_name, book_.Rows()[book_.RowOf(book_.Current())].shown + L".xml");
  // The next dialog starts where this one ended.
  EXPECT_EQ(actions_.Folder(), scratch_.Path());
}

// Each dialog answer is used up by one request, so a fresh answer is queued before each action.
TEST_F(ProfileExchangeActionsTest, CancelledDialogsDoNothing) {
  dialogs_->Cancel();
  EXPECT_FALSE(actions_.ExportCurrentProfile());
  dialogs_->Cancel();
  EXPECT_FALSE(actions_.ImportProfile());
  // An open dialog answering with a file that is not there: nothing either.
  dialogs_->Choose(Path("missing.xml"));
  // A chosen file that does not exist gives an empty result, the same as a cancel, and no message.
  EXPECT_FALSE(actions_.ImportProfile());
  EXPECT_TRUE(shown_.empty());
  // The book still holds the three profiles it started with, so no import added anything.
  EXPECT_EQ(book_.Rows().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(Path("missing.xml")));
}

TEST_F(ProfileExchangeActionsTest, AFileThatCannotBeWrittenIsReported) {
  // The folder does not exist, so writing fails: the result exists but is not done, and the
  // failure is shown under caption 152.
  dialogs_->Choose(Path("no-such-folder/out.xml"));
  const auto result = actions_.ExportCurrentProfile();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->Done());
  EXPECT_EQ(shown_, (std::vector<Shown>{{152, 918}}));
}

TEST_F(ProfileExchangeActionsTest, ImportAddsTheProfileMakesItCurrentAndSaysSo) {
  // A file name with two dots; the imported profile is expected to be named "Fast", the part
  // before the first dot.
  dialogs_->Choose(Path("Fast.combo.xml"));
  ASSERT_TRUE(actions_.ExportCurrentProfile());
  const int before = book_.Current();
  // Cleared so that only the assignment pushes made by the import are looked at below.
  observer_.syncs.clear();

  dialogs_->Choose(Path("Fast.combo.xml"));
  const auto result = actions_.ImportProfile();
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->Done()) << result->detail;
  EXPECT_EQ(shown_, (std::vector<Shown>{{910, 911}}));
  EXPECT_NE(result->profile, before);
  EXPECT_EQ(book_.Current(), result->profile);
  EXPECT_EQ(store_.GetActiveProfile(), result->profile);
  EXPECT_EQ(book_.Rows().back().name, L"Fast");
  // Its assignments were applied: the macro key, pointing at the same macro (same name and id).
  ASSERT_FALSE(observer_.syncs.empty());
  EXPECT_EQ(observer_.syncs.back().profile, result->profile);
  EXPECT_EQ(observer_.syncs.back().rows, 1u);
  // The macro from the file matched the one already stored, so no new macro was created.
  EXPECT_TRUE(result->created_macros.empty());

  const auto requests = dialogs_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].purpose, Purpose::Open);
  EXPECT_EQ(requests[1].title, L"Import Profile");
  EXPECT_EQ(requests[1].filter_name, L"Custom Key (*.xml)");
  // The import dialog opens in the folder where the export dialog ended.
  EXPECT_EQ(requests[1].folder, scratch_.Path());
}

TEST_F(ProfileExchangeActionsTest, RefusedFilesAreReportedAndChangeNothing) {
  dialogs_->Choose(Path("Good.xml"));
  ASSERT_TRUE(actions_.ExportCurrentProfile());
  const std::string good = Read(Path("Good.xml"));
  // Each case writes a file built from a good export and expects a different refusal message,
  // always under caption 910.
  struct Case {
    const char* name;
    std::string text;
    int message;
  };
  // In order: a file cut in half, a file with another root element, a step delay of 99999, a file
  // name that is too long, a file one byte over `kMaxProfileFileBytes`, and 65 macros.
  const Case cases[] = {
      {"Damaged.xml", good.substr(0, good.size() / 2), 913},
      {"Foreign.xml", "<?xml version=\"1.0\"?><settings/>", 913},
      {"Hostile.xml",
       std::regex_replace(good, std::regex("delay_time=\"10\""), "delay_time=\"99999\""), 914},
      {"MuchTooLongName.xml", good, 916},
      {"Huge.xml", good + std::string(kMaxProfileFileBytes + 1 - good.size(), ' '), 912},
      {"Macros.xml", WithMacros(good, 65), 914},
  };
  const std::vector<int> profiles = ProfileIds();
  const int current = book_.Current();
  for (const Case& c : cases) {
    // Cleared per case, so each case must show exactly one message.
    shown_.clear();
    Write(Path(c.name), c.text);
    dialogs_->Choose(Path(c.name));
    const auto result = actions_.ImportProfile();
    ASSERT_TRUE(result) << c.name;
    EXPECT_FALSE(result->Done()) << c.name;
    EXPECT_EQ(shown_, (std::vector<Shown>{{910, c.message}})) << c.name;
    // After each refusal the profile list and the current profile must match what was there before
    // any case ran.
    EXPECT_EQ(ProfileIds(), profiles) << c.name;
    EXPECT_EQ(book_.Current(), current) << c.name;
  }
}

TEST_F(ProfileExchangeActionsTest, AProfileTheDatabaseRefusesIsReportedAndTheListStaysAsItWas) {
  dialogs_->Choose(Path("Fast.xml"));
  ASSERT_TRUE(actions_.ExportCurrentProfile());
  // The trigger aborts every insert into the profile table, so the import fails while storing,
  // after the file has been read and accepted.
  ASSERT_TRUE(
      RawSqlite(File()).Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_profile_data BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END;"));
  const std::vector<int> profiles = ProfileIds();
  const int current = book_.Current();
  const int active = store_.GetActiveProfile();
  observer_.syncs.clear();

  dialogs_->Choose(Path("Fast.xml"));
  const auto result = actions_.ImportProfile();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, ExchangeResult::Status::StoreFailed) << result->detail;
  EXPECT_EQ(shown_, (std::vector<Shown>{{910, 917}}));
  EXPECT_EQ(ProfileIds(), profiles);
  EXPECT_EQ(book_.Current(), current);
  EXPECT_EQ(store_.GetActiveProfile(), active);
  // No assignments may be pushed for a profile that was never stored.
  EXPECT_TRUE(observer_.syncs.empty()) << "assignments were applied for a profile not made";
  // A fresh look at the database: the profiles it holds are the ones the list shows.
  std::vector<std::string> stored;
  for (int profile : profiles)
    stored.push_back(std::to_string(profile));
  EXPECT_EQ(RawSqlite(File()).Rows("SELECT profile FROM t_profile_data ORDER BY profile"), stored);
}

TEST_F(ProfileExchangeActionsTest, AnImportThatLeftSomethingOutSaysWhat) {
  dialogs_->Choose(Path("Partial.xml"));
  ASSERT_TRUE(actions_.ExportCurrentProfile());
  // The key's macro is missing from the file: the key comes in unassigned.
  const std::string text = std::regex_replace(Read(Path("Partial.xml")),
                                              std::regex("<macroinfo[\\s\\S]*</macroinfo>"), "");
  ASSERT_EQ(text.find("macroinfo"), std::string::npos) << text;
  Write(Path("Partial.xml"), text);
  dialogs_->Choose(Path("Partial.xml"));
  const auto result = actions_.ImportProfile();
  ASSERT_TRUE(result && result->Done());
  // Key 41 is still imported, without an assignment, and reported; the import succeeds but shows
  // 919 instead of the plain success message 911.
  EXPECT_EQ(result->keys_without_macro, (std::vector<int>{41}));
  EXPECT_EQ(shown_, (std::vector<Shown>{{910, 919}}));
  EXPECT_EQ(book_.Current(), result->profile);
}

TEST_F(ProfileExchangeActionsTest, ExportWithoutACurrentProfileIsRefused) {
  // A second book over the same store that was never loaded, so it has no current profile.
  ProfileBook empty_book(store_, observer_, kLanguageEnglish);  // never loaded: no current profile
  ProfileExchangeActions actions(0, store_, empty_book, kLanguageEnglish,
                                 [this](int caption, int message) {
                                   shown_.push_back({caption, message});
                                 });
  const auto result = actions.ExportCurrentProfile();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, ExchangeResult::Status::NoSuchProfile);
  EXPECT_EQ(shown_, (std::vector<Shown>{{152, 154}}));
  // The refusal comes before any dialog is opened.
  EXPECT_TRUE(dialogs_->Requests().empty());
}

}  // namespace

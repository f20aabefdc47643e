/*
 * Checks export of a profile from a DataStore to an XML file, and import of such XML, from bytes
 * or from a file, into a store. A second database, other_, is opened beside the fixture's to play
 * another machine. Helpers build a source profile with macros and assignments, export it, dump
 * every table an import writes, and list a profile's keys with macros by name, so databases whose
 * ids differ can still be compared. An import result carries a status, the macros it created, what
 * it left out and text ids. The refusal tests require every dumped row to be unchanged afterwards.
 */
#include "app/keys/ProfileExchange.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/keys/ChangeResult.h"
#include "app/keys/ProfileExchangeFile.h"
#include "app/shell/CurrentLanguage.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/app/keys/KeysFixture.h"
#include "tests/app/store/RawSqlite.h"

namespace {

using Status = ExchangeResult::Status;

// Matches raw bytes, so the export checks are against exact UTF-8 text.
bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A second database beside the fixture's: "another model" or "another computer".
class ProfileExchangeTest : public KeysFixture {
 protected:
  // The base SetUp opens store_ first. other_ is a separate file in the same scratch folder under
  // its own name, and OtherFile derives its path the same way.
  void SetUp() override {
    KeysFixture::SetUp();
    ASSERT_TRUE(other_.OpenStore(scratch_.Path(), L"Test K2"));
  }
  std::filesystem::path OtherFile() const {
    return DataStore::StoreFile(scratch_.Path(), L"Test K2");
  }

  int AddProfile(DataStore& store, const std::wstring& name) {
    ProfileRecord record;
    record.name = name;
    return store.AddProfile(record);
  }
  // Every macro gets play_times 3, delay_type 3 and delay time 20; only the loop type varies. Step
  // i gets record_index i, description "K" plus its value, and delay 15*i, so the first step's
  // delay is 0 as the export test expects.
  int AddMacro(DataStore& store, const std::wstring& name, int loop_type,
               std::vector<std::pair<int, int>> steps) {  // (type, value)
    MacroInfo info;
    info.name = name;
    info.play_times = 3;
    info.delay_type = 3;
    info.delay_time = 20;
    info.loop_type = loop_type;
    const int id = store.AddMacroFull(info);
    for (size_t i = 0; i < steps.size(); ++i) {
      MacroItem item;
      item.macro_id = id;
      item.type = steps[i].first;
      item.value = steps[i].second;
      item.record_index = static_cast<int>(i);
      item.desc = L"K" + std::to_wstring(steps[i].second);
      item.delay_time = 15 * static_cast<int>(i);
      store.AddMacroItem(item);
    }
    return id;
  }
  // layout_value is key_code+1000 and layout_desc wraps desc in angle brackets. So key 41 with "A"
  // exports layout_value="1041" and layout_desc="&lt;A>", which shows that "<" is escaped inside
  // attributes.
  void Assign(DataStore& store, int profile, int key_code, int kind, int value,
              const std::wstring& desc) {
    KeyAssignment key;
    key.profile = profile;
    key.key_code = key_code;
    key.macro_type = kind;
    key.macro_value = value;
    key.macro_desc = desc;
    key.layout_value = key_code + 1000;
    key.layout_desc = L"<" + desc + L">";
    ASSERT_NE(store.SaveKeyAssignment(key), 0);
  }

  // Profile 1 "Profile 1": Esc types A, F1 and F2 play macro "Macro 1" (a second macro exists
  // before it, so ids differ between databases), Space is the back mouse button.
  int MakeSourceProfile() {
    const int profile = AddProfile(store_, L"Profile 1");
    AddMacro(store_, L"Unused", 0, {{2, 65}});
    macro_ = AddMacro(store_, L"Macro 1", 16, {{2, 65}, {3, 65}, {2, 66}});
    Assign(store_, profile, 41, 2, 4, L"A");
    Assign(store_, profile, 58, 3, macro_, L"Macro 1");
    Assign(store_, profile, 59, 3, macro_, L"Macro 1");
    Assign(store_, profile, 44, 5, 8, L"Back button");
    return profile;
  }

  // Exports with the English profile name into out.xml and returns its bytes. A failed export is
  // recorded, but the read still runs.
  std::string Exported(int profile) {
    const auto file = scratch_.Path() / "out.xml";
    EXPECT_TRUE(ExportProfileFile(store_, profile, kLanguageEnglish, file).Done());
    std::string bytes;
    platform::ReadWholeFile(file, bytes);
    return bytes;
  }

  // Every row of the tables an import writes.
  static std::vector<std::string> Dump(const std::filesystem::path& file) {
    // Each row is prefixed with its table, so identical rows in different tables stay distinct.
    RawSqlite sql(file);
    std::vector<std::string> rows;
    for (const char* table :
         {"t_profile_data", "t_key_macro_data", "t_macro_data", "t_macrorecord"}) {
      for (const std::string& row : sql.Rows(std::string("SELECT * FROM ") + table))
        rows.push_back(std::string(table) + ":" + row);
    }
    return rows;
  }

  // Assignments of a profile without their ids, macros by name: what a user sees.
  static std::vector<std::string> Keys(const std::filesystem::path& file, int profile) {
    // For macro keys, the value column becomes name/play_times/loop_type, so keys from two
    // databases compare equal even though their macro ids differ. Other kinds keep the raw value.
    // The columns come back joined by "|", which the later pattern checks rely on.
    return RawSqlite(file).Rows(
        "SELECT k.key_code, k.layout_value, k.layout_desc, k.macro_type, "
        "CASE WHEN k.macro_type = 3 THEN m.name || '/' || m.play_times || '/' || m.loop_type "
        "ELSE k.macro_value END, k.macro_desc FROM t_key_macro_data k LEFT JOIN t_macro_data m "
        "ON k.macro_type = 3 AND m.macro_id = k.macro_value WHERE k.profile = " +
        std::to_string(profile) + " ORDER BY k.key_code");
  }

  DataStore other_;
  // Id of "Macro 1" in store_, set by MakeSourceProfile.
  int macro_ = 0;
};

// rfind at position 0 tests only the start: the declaration, then CRLF, then <profile>.
TEST_F(ProfileExchangeTest, ExportWritesTheDeclarationElementsAndAttributesInOrder) {
  const std::string bytes = Exported(MakeSourceProfile());
  ASSERT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>", 0), 0u) << bytes;
  const std::string key_a =
      "<item fn_layer=\"0\" key_code=\"41\" layout_value=\"1041\" layout_desc=\"&lt;A>\" "
      "macro_type=\"2\" macro_value=\"4\" macro_value2=\"0\" macro_value3=\"0\" "
      "macro_desc=\"A\"";
  // The file writes the macro's delay mode as type and its play count as times, and carries the
  // source database's macro id.
  const std::string macro = "<macroinfo name=\"Macro 1\" macro_id=\"" + std::to_string(macro_) +
                            "\" times=\"3\" type=\"3\" delaytime=\"20\">";
  const std::string first_step = "<item desc=\"K65\" type=\"2\" value=\"65\" delay_time=\"0\"";
  EXPECT_TRUE(Contains(bytes, "<profileinfo name=\"Profile 1\"")) << bytes;
  EXPECT_TRUE(Contains(bytes, key_a)) << bytes;
  EXPECT_TRUE(Contains(bytes, first_step)) << bytes;
  // In order: profileinfo, keyitems, then one macroinfo per macro key (two here).
  const size_t info = bytes.find("<profileinfo");
  const size_t keys = bytes.find("<keyitems>");
  const size_t first = bytes.find(macro);
  // Searching again past the first match finds the second copy. The macro is written once for F1
  // and once for F2, and no third macroinfo may follow.
  const size_t second = bytes.find(macro, first + 1);
  EXPECT_LT(info, keys);
  EXPECT_LT(keys, first);
  ASSERT_NE(second, std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("<macroinfo", second + 1), std::string::npos) << "one per macro key";
  EXPECT_FALSE(Contains(bytes, "loop")) << "loop settings are not exchanged";
}

// The stored default name "Profile 1" is written in the export's language. An unknown id and a
// folder that does not exist are each refused with their own status.
TEST_F(ProfileExchangeTest, ExportShowsTheProfileNameInTheLanguageAndRefusesAMissingProfile) {
  const int profile = MakeSourceProfile();
  const auto file = scratch_.Path() / "zh.xml";
  ASSERT_TRUE(ExportProfileFile(store_, profile, kLanguageChinese, file).Done());
  std::string bytes;
  platform::ReadWholeFile(file, bytes);
  EXPECT_TRUE(Contains(bytes, "<profileinfo name=\"配置方案 1\"")) << bytes;

  EXPECT_EQ(ExportProfileFile(store_, 99, kLanguageEnglish, file).status, Status::NoSuchProfile);
  EXPECT_EQ(
      ExportProfileFile(store_, profile, kLanguageEnglish, scratch_.Path() / "no" / "a.xml").status,
      Status::FileNotWritten);
}

// Importing into the database the file came from matches each macro by name and id. So no macro is
// created and every row of t_macro_data is as before, while the new profile takes the given name
// and its keys match the source.
TEST_F(ProfileExchangeTest, ImportIntoTheSameDatabaseReusesTheMacros) {
  const int profile = MakeSourceProfile();
  const std::string bytes = Exported(profile);
  const auto macros_before = RawSqlite(File()).Rows("SELECT * FROM t_macro_data");

  const ExchangeResult result = ImportProfileDocument(store_, bytes, L"Copy");
  ASSERT_TRUE(result.Done()) << result.detail;
  EXPECT_TRUE(result.created_macros.empty());
  EXPECT_FALSE(result.LeftSomethingOut());
  EXPECT_EQ(RawSqlite(File()).Rows("SELECT * FROM t_macro_data"), macros_before);
  std::wstring name;
  ASSERT_TRUE(store_.GetProfileName(result.profile, name));
  EXPECT_EQ(name, L"Copy");
  EXPECT_EQ(Keys(File(), result.profile), Keys(File(), profile));
}

// In another database each macroinfo element makes a macro of its own. The macro written twice is
// therefore created twice, and both keys play the later copy.
TEST_F(ProfileExchangeTest, ImportIntoAnotherDatabaseMakesTheMacrosAndPointsTheKeysAtThem) {
  const std::string bytes = Exported(MakeSourceProfile());
  AddMacro(other_, L"Theirs", 0, {});  // takes the id the file's macro would otherwise match

  const ExchangeResult result = ImportProfileDocument(other_, bytes, L"Imported");
  ASSERT_TRUE(result.Done()) << result.detail;
  // The macro played by two keys comes twice and both keys play the second copy.
  ASSERT_EQ(result.created_macros.size(), 2u);
  const int second = result.created_macros[1];
  KeyAssignment f1, f2;
  ASSERT_TRUE(other_.GetKeyAssignment(result.profile, 0, 58, f1));
  ASSERT_TRUE(other_.GetKeyAssignment(result.profile, 0, 59, f2));
  EXPECT_EQ(f1.macro_value, second);
  EXPECT_EQ(f2.macro_value, second);
  MacroInfo info;
  ASSERT_TRUE(other_.GetMacro(second, info));
  EXPECT_EQ(info.name, L"Macro 1");
  EXPECT_EQ(info.play_times, 3);
  EXPECT_EQ(info.delay_type, 3);
  EXPECT_EQ(info.delay_time, 20);
  EXPECT_EQ(info.loop_type, 0) << "the loop setting is not in the file";
  // Steps are compared column by column, ordered by record_index, against the source macro.
  EXPECT_EQ(RawSqlite(OtherFile())
                .Rows("SELECT type, record_index, desc, value, delay_time FROM "
                      "t_macrorecord WHERE macro_id = " +
                      std::to_string(second) + " ORDER BY record_index"),
            RawSqlite(File()).Rows("SELECT type, record_index, desc, value, delay_time FROM "
                                   "t_macrorecord WHERE macro_id = " +
                                   std::to_string(macro_) + " ORDER BY record_index"));
  // Apart from the loop setting, the keys look the same.
  auto expected = Keys(File(), 1);
  // The source's loop type 16 shows as "/16|" in its key rows. Since the import sets loop type 0,
  // it is rewritten to "/0|" before comparing.
  for (std::string& row : expected)
    row = std::regex_replace(row, std::regex("/16\\|"), "/0|");
  EXPECT_EQ(Keys(OtherFile(), result.profile), expected);
}

// ImportProfileFile names the profile from the file name up to its first dot, so "Fast.combo.xml"
// gives "Fast". A name without a dot is used whole.
TEST_F(ProfileExchangeTest, AFileImportsUnderItsNameUpToTheFirstDot) {
  const std::string bytes = Exported(MakeSourceProfile());
  const auto file = scratch_.Path() / "Fast.combo.xml";
  ASSERT_TRUE(platform::WriteFileAtomically(file, bytes));
  const ExchangeResult result = ImportProfileFile(other_, file);
  ASSERT_TRUE(result.Done()) << result.detail;
  std::wstring name;
  ASSERT_TRUE(other_.GetProfileName(result.profile, name));
  EXPECT_EQ(name, L"Fast");
  EXPECT_EQ(ProfileNameOfFile(L"Fast.combo.xml"), L"Fast");
  EXPECT_EQ(ProfileNameOfFile(L"NoDot"), L"NoDot");
}

// UTF-16 with a byte order mark, in both byte orders.
std::string Utf16(const std::string& utf8, bool big_endian) {
  // The byte order mark comes first: FE FF for big-endian, FF FE for little-endian.
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t c : platform::FromUtf8(utf8)) {
    auto put = [&](unsigned unit) {
      // Each 16-bit unit is split into its high and low byte, written in the order the byte order
      // mark declares.
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      out += big_endian ? std::string{high, low} : std::string{low, high};
    };
    // Code points above 0xFFFF, as a 32-bit wchar_t holds them, are split into a surrogate pair.
    // For U+1F600: 0x1F600-0x10000 = 0xF600, giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 =
    // 0xDE00. With a 16-bit wchar_t the pair is already present, and each unit is written as it
    // is.
    const auto code = static_cast<unsigned>(c);
    if (code < 0x10000) {
      put(code);
    } else {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

TEST_F(ProfileExchangeTest, Utf16FilesImport) {
  const int profile = AddProfile(store_, L"Profile 1");
  const int macro = AddMacro(store_, L"宏 1", 0, {{2, 65}});
  Assign(store_, profile, 41, 3, macro, L"宏 1");
  std::string bytes = Exported(profile);
  // Only the declaration is changed, five characters replaced, before the whole text is
  // re-encoded. The little-endian pass runs first and creates the macro; the big-endian pass then
  // finds it by name and id and creates none.
  bytes.replace(bytes.find("UTF-8"), 5, "UTF-16");
  // The second import finds the macro the first made (same name and id) and plays it.
  for (bool big_endian : {false, true}) {
    const ExchangeResult result = ImportProfileDocument(other_, Utf16(bytes, big_endian), L"Wide");
    ASSERT_TRUE(result.Done()) << result.detail;
    EXPECT_EQ(result.created_macros.size(), big_endian ? 0u : 1u);
    const auto keys = Keys(OtherFile(), result.profile);
    ASSERT_EQ(keys.size(), 1u);
    // The key's row shows the macro's name, play count 3 and loop type 0, followed by its
    // description.
    EXPECT_TRUE(Contains(keys[0], "|宏 1/3/0|宏 1")) << keys[0];
  }
}

// A well-formed file with one key and one macro; `key` and `macro` replace their attributes.
std::string Document(const std::string& key, const std::string& macro,
                     const std::string& step = "type=\"2\" value=\"65\" delay_time=\"10\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><profileinfo name=\"x\"/>"
         "<keyitems><item " +
         key + "/></keyitems><macroinfo " + macro + "><macroitems><item desc=\"A\" " + step +
         "/></macroitems></macroinfo></profile>";
}

// kKey plays macro 7 and kMacro declares macro_id 7, so together they make a file the importer
// accepts, as the end of RefusedFilesImportNothing confirms.
const std::string kKey = "fn_layer=\"0\" key_code=\"41\" macro_type=\"3\" macro_value=\"7\"";
const std::string kMacro = "name=\"M\" macro_id=\"7\" times=\"1\" type=\"1\" delaytime=\"0\"";

TEST_F(ProfileExchangeTest, RefusedFilesImportNothing) {
  std::string many_keys = "<profile><keyitems>";
  // Codes 4 to 68 make 65 keys, more than a file may carry.
  for (int code = 4; code < 4 + 65; ++code)
    many_keys += "<item key_code=\"" + std::to_string(code) +
                 "\" macro_type=\"1\" "
                 "macro_value=\"1\"/>";
  many_keys += "</keyitems></profile>";
  // A sound file with `count` macros, each a macroinfo of its own.
  const auto with_macros = [](int count) {
    std::string bytes = "<profile><keyitems><item " + kKey + "/></keyitems>";
    // Ids start at 7, so the first macro matches kKey. 65 macros are refused and 64 accepted.
    for (int id = 7; id < 7 + count; ++id)
      bytes += "<macroinfo name=\"M" + std::to_string(id) + "\" macro_id=\"" + std::to_string(id) +
               "\" times=\"1\" type=\"1\"><macroitems><item type=\"2\" value=\"65\"/>"
               "</macroitems></macroinfo>";
    return bytes + "</profile>";
  };
  // A sound file padded with white space to `size` bytes.
  const auto padded_to = [](size_t size) {
    std::string bytes = Document(kKey, kMacro);
    // size must be at least the document's length, or the unsigned subtraction wraps around.
    return bytes + std::string(size - bytes.size(), ' ');
  };
  // The statuses fall into groups. Unreadable or foreign content gives NotAProfileFile, too many
  // keys TooManyAssignments, and any out-of-range field of a key, macro or step ValueOutOfRange. A
  // blocked or missing macro name gives MacroNameRefused, and one byte over kMaxProfileFileBytes
  // gives FileUnreadable. The binary string has an explicit length of 12 so its leading NUL does
  // not end it.
  const struct {
    const char* what;
    std::string bytes;
    Status status;
  } cases[] = {
      {"empty", "", Status::NotAProfileFile},
      {"cut short", Document(kKey, kMacro).substr(0, 120), Status::NotAProfileFile},
      {"foreign root", "<config><profile/></config>", Status::NotAProfileFile},
      {"binary", std::string("\x00\x01\xff\xfe\x80garbage", 12), Status::NotAProfileFile},
      {"65 keys", many_keys, Status::TooManyAssignments},
      {"Fn layer 1",
       Document("fn_layer=\"1\" key_code=\"41\" macro_type=\"1\" macro_value=\"1\"", kMacro),
       Status::ValueOutOfRange},
      {"Fn key", Document("key_code=\"175\" macro_type=\"1\" macro_value=\"1\"", kMacro),
       Status::ValueOutOfRange},
      {"key code 0", Document("key_code=\"0\" macro_type=\"1\" macro_value=\"1\"", kMacro),
       Status::ValueOutOfRange},
      {"key code 300", Document("key_code=\"300\" macro_type=\"1\" macro_value=\"1\"", kMacro),
       Status::ValueOutOfRange},
      {"unknown kind", Document("key_code=\"41\" macro_type=\"4\" macro_value=\"1\"", kMacro),
       Status::ValueOutOfRange},
      {"key usage 3", Document("key_code=\"41\" macro_type=\"2\" macro_value=\"3\"", kMacro),
       Status::ValueOutOfRange},
      {"shortcut 16", Document("key_code=\"41\" macro_type=\"7\" macro_value=\"16\"", kMacro),
       Status::ValueOutOfRange},
      {"mouse button 4", Document("key_code=\"41\" macro_type=\"5\" macro_value=\"4\"", kMacro),
       Status::ValueOutOfRange},
      {"number too large",
       Document("key_code=\"41\" macro_type=\"2\" macro_value=\"99999999999\"", kMacro),
       Status::ValueOutOfRange},
      {"play times 0", Document(kKey, "name=\"M\" macro_id=\"7\" times=\"0\" type=\"1\""),
       Status::ValueOutOfRange},
      {"play times 100", Document(kKey, "name=\"M\" macro_id=\"7\" times=\"100\" type=\"1\""),
       Status::ValueOutOfRange},
      {"delay mode 4", Document(kKey, "name=\"M\" macro_id=\"7\" times=\"1\" type=\"4\""),
       Status::ValueOutOfRange},
      {"fixed delay 31001",
       Document(kKey, "name=\"M\" macro_id=\"7\" times=\"1\" type=\"3\" delaytime=\"31001\""),
       Status::ValueOutOfRange},
      {"step delay -1", Document(kKey, kMacro, "type=\"2\" value=\"65\" delay_time=\"-1\""),
       Status::ValueOutOfRange},
      {"step key 256", Document(kKey, kMacro, "type=\"3\" value=\"256\" delay_time=\"0\""),
       Status::ValueOutOfRange},
      {"macro id 0", Document(kKey, "name=\"M\" macro_id=\"0\" times=\"1\" type=\"1\""),
       Status::ValueOutOfRange},
      {"blocked macro name", Document(kKey, "name=\"Shit\" macro_id=\"7\" times=\"1\" type=\"1\""),
       Status::MacroNameRefused},
      {"empty macro name", Document(kKey, "macro_id=\"7\" times=\"1\" type=\"1\""),
       Status::MacroNameRefused},
      {"65 macros", with_macros(65), Status::ValueOutOfRange},
      {"a byte over the size limit", padded_to(kMaxProfileFileBytes + 1), Status::FileUnreadable},
  };
  AddProfile(other_, L"Profile 1");
  const auto before = Dump(OtherFile());
  // Each document is imported with "CP1252" as an extra argument. A refusal must report profile 0
  // and a non-zero message id, and leave every dumped row unchanged, so no partial write survives.
  for (const auto& c : cases) {
    const ExchangeResult result = ImportProfileDocument(other_, c.bytes, L"Refused", "CP1252");
    EXPECT_EQ(result.status, c.status) << c.what << ": " << result.detail;
    EXPECT_EQ(result.profile, 0) << c.what;
    EXPECT_NE(result.MessageText(), 0) << c.what;
    EXPECT_EQ(Dump(OtherFile()), before) << c.what;
  }
  // The same checks let the sound files in, up to the limits.
  EXPECT_TRUE(ImportProfileDocument(other_, Document(kKey, kMacro), L"Sound").Done());
  EXPECT_TRUE(ImportProfileDocument(other_, with_macros(64), L"64 macros").Done());
  EXPECT_TRUE(ImportProfileDocument(other_, padded_to(kMaxProfileFileBytes), L"Largest").Done());
}

TEST_F(ProfileExchangeTest, AFileOverTheSizeLimitIsRefusedWithItsMessage) {
  // A sparse file: a sound profile file at its start, a size over the limit.
  const auto file = scratch_.Path() / "Huge.xml";
  ASSERT_TRUE(platform::WriteFileAtomically(file, Document(kKey, kMacro)));
  // Growing the file puts it one byte over the limit while its start is still a valid document, so
  // only the size check can refuse it.
  std::filesystem::resize_file(file, kMaxProfileFileBytes + 1);
  AddProfile(other_, L"Profile 1");
  const auto before = Dump(OtherFile());
  const ExchangeResult result = ImportProfileFile(other_, file);
  EXPECT_EQ(result.status, Status::FileUnreadable) << result.detail;
  EXPECT_EQ(result.MessageText(), 912);
  EXPECT_EQ(result.CaptionText(), 910);
  EXPECT_EQ(Dump(OtherFile()), before);
}

TEST_F(ProfileExchangeTest, TheFileNameMustMakeAProfileName) {
  const std::string bytes = Document(kKey, kMacro);
  // The name is the file name up to its first dot. "Eleven char" has eleven characters and is too
  // long, ".xml" gives an empty name, and "Ten chars!" has ten and passes. A missing file gives
  // FileUnreadable.
  const struct {
    const wchar_t* file;
    Status status;
  } cases[] = {
      {L"Eleven char.xml", Status::NameTooLong},
      {L".xml", Status::NameRefused},
      {L"fuck.xml", Status::NameRefused},
      {L"Ten chars!.v2.xml", Status::Done},
  };
  for (const auto& c : cases) {
    const auto file = scratch_.Path() / c.file;
    ASSERT_TRUE(platform::WriteFileAtomically(file, bytes));
    EXPECT_EQ(ImportProfileFile(other_, file).status, c.status) << platform::ToUtf8(c.file);
  }
  EXPECT_EQ(ImportProfileFile(other_, scratch_.Path() / "missing.xml").status,
            Status::FileUnreadable);
}

// Filling other_ to kMaxProfiles through the store makes an otherwise valid import fail with
// TooManyProfiles and write nothing.
TEST_F(ProfileExchangeTest, TheProfileCapHolds) {
  for (int i = 0; i < kMaxProfiles; ++i)
    ASSERT_GT(AddProfile(other_, L"P" + std::to_wstring(i)), 0);
  const auto before = Dump(OtherFile());
  EXPECT_EQ(ImportProfileDocument(other_, Document(kKey, kMacro), L"One more").status,
            Status::TooManyProfiles);
  EXPECT_EQ(Dump(OtherFile()), before);
}

// With the profile insert aborted, the import reports no created macros and Dump shows no new
// macro rows, so nothing survives the failed insert.
TEST_F(ProfileExchangeTest, AProfileTheDatabaseRefusesLeavesEverythingAsItWas) {
  AddProfile(other_, L"Profile 1");
  ASSERT_TRUE(RawSqlite(OtherFile())
                  .Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_profile_data BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END;"));
  const auto before = Dump(OtherFile());
  const ExchangeResult result = ImportProfileDocument(other_, Document(kKey, kMacro), L"Nope");
  EXPECT_EQ(result.status, Status::StoreFailed);
  EXPECT_EQ(result.profile, 0);
  EXPECT_TRUE(result.created_macros.empty());
  EXPECT_EQ(Dump(OtherFile()), before) << "no profile row and no macro made for it";
}

TEST_F(ProfileExchangeTest, AMacroTheDatabaseRefusesIsLeftOutWithItsStepsAndKeys) {
  ASSERT_TRUE(
      RawSqlite(OtherFile())
          .Execute(
              "CREATE TRIGGER refuse BEFORE INSERT ON t_macro_data WHEN NEW.name = 'Bad' BEGIN "
              "SELECT RAISE(ABORT, 'refused'); END;"));
  const std::string bytes =
      "<profile><keyitems>"
      "<item key_code=\"41\" macro_type=\"3\" macro_value=\"7\"/>"
      "<item key_code=\"42\" macro_type=\"3\" macro_value=\"8\"/>"
      "<item key_code=\"43\" macro_type=\"2\" macro_value=\"4\"/></keyitems>"
      "<macroinfo name=\"Bad\" macro_id=\"7\" times=\"1\" type=\"1\"><macroitems>"
      "<item type=\"2\" value=\"65\"/></macroitems></macroinfo>"
      "<macroinfo name=\"Good\" macro_id=\"8\" times=\"1\" type=\"1\"><macroitems>"
      "<item type=\"2\" value=\"66\"/></macroitems></macroinfo></profile>";
  // The trigger refuses only the macro named "Bad". The import still succeeds: it lists "Bad" as
  // not imported and key 41, which played it, as left without a macro. It stores neither that
  // macro's steps nor key 41, but keeps key 42 with "Good" and the plain key 43.
  const ExchangeResult result = ImportProfileDocument(other_, bytes, L"Partly");
  ASSERT_TRUE(result.Done()) << result.detail;
  EXPECT_EQ(result.macros_not_imported, std::vector<std::wstring>{L"Bad"});
  EXPECT_EQ(result.keys_without_macro, std::vector<int>{41});
  EXPECT_NE(result.WarningText(), 0);
  RawSqlite sql(OtherFile());
  EXPECT_EQ(sql.Text("SELECT count(*) FROM t_macrorecord WHERE macro_id NOT IN "
                     "(SELECT macro_id FROM t_macro_data)"),
            "0")
      << "no steps under a macro that was not made";
  EXPECT_EQ(sql.Rows("SELECT key_code FROM t_key_macro_data ORDER BY key_code"),
            (std::vector<std::string>{"42", "43"}));
}

TEST_F(ProfileExchangeTest, AKeyWhoseMacroIsNotInTheFileStaysUnassigned) {
  // The local macro 2 must not be played by the imported key.
  AddMacro(other_, L"Local", 0, {});
  AddMacro(other_, L"Local", 0, {});
  const std::string bytes =
      "<profile><keyitems><item key_code=\"41\" macro_type=\"3\" macro_value=\"2\"/>"
      "<item key_code=\"43\" macro_type=\"2\" macro_value=\"4\"/></keyitems></profile>";
  // A macro reference is resolved only through the file's own macroinfo elements. A local macro
  // whose id equals macro_value is not used, so key 41 is left out.
  const ExchangeResult result = ImportProfileDocument(other_, bytes, L"Lost");
  ASSERT_TRUE(result.Done()) << result.detail;
  EXPECT_EQ(result.keys_without_macro, std::vector<int>{41});
  EXPECT_EQ(RawSqlite(OtherFile()).Rows("SELECT key_code FROM t_key_macro_data"),
            std::vector<std::string>{"43"});
}

}  // namespace

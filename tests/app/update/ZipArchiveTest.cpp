// The zip reader on archives written by python3's zipfile module: entry kinds, names that would
// leave their folder, and unpacking that checks sizes, checksums and every write.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/ZipArchive.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::ZipArchive;
using platform::ZipEntry;

// Per the table, a name is refused if it is empty, absolute, has a drive prefix, a backslash, a
// NUL or newline, or any empty, "." or ".." segment. A trailing '/' for a folder is accepted, and
// dots inside a longer segment, as in "..a", are accepted.
TEST(ZipArchiveTest, PlainRelativeNames) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"a.exe", true},
      {"docs/readme.txt", true},
      {"docs/", true},
      {"", false},
      {"/etc/passwd", false},
      {"../a", false},
      {"a/../../b", false},
      {"a/..", false},
      {"./a", false},
      {"a//b", false},
      {"C:/a", false},
      {"c:a", false},
      {"a\\..\\b", false},
      {"\\a", false},
      {std::string("a\0b", 3), false},
      {"a\nb", false},
      {"..a", true},
      {"a..", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::IsPlainRelativeName(c.name), c.plain) << c.name;
}

TEST(ZipArchiveTest, ListsKindsAndUnpacksOneFileOnly) {
  ScratchFolder scratch;
  const auto file = scratch / "a.zip";
  // Entries are given as name, content, whether it is a link (the content is then the target), and
  // whether it is stored.
  ASSERT_TRUE(MakeTestZip(file, {{"tool.exe", "#!/bin/sh\n"},
                                 {"docs/", ""},
                                 {"link", "/etc/passwd", true},
                                 {"big.bin", std::string(100000, 'b')}}));
  auto zip = ZipArchive::Open(file);
  ASSERT_TRUE(zip);
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(zip->List(entries));
  // Entries are listed in archive order, so indexes match the order given above.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].kind, ZipEntry::Kind::File);
  // The 10 bytes of "#!/bin/sh\n".
  EXPECT_EQ(entries[0].size, 10u);
  EXPECT_EQ(entries[1].kind, ZipEntry::Kind::Folder);
  EXPECT_EQ(entries[2].kind, ZipEntry::Kind::Link);

  const auto target = scratch / "out" / "tool.exe";
  std::filesystem::create_directories(target.parent_path());
  // 1000 is the largest size Extract will write and 0700 the file mode; the mode's owner-execute
  // bit is checked below.
  ASSERT_EQ(zip->Extract("tool.exe", target, 1000, 0700), ZipArchive::ExtractResult::Ok);
  std::string content;
  ASSERT_EQ(platform::ReadWholeFile(target, content), platform::ReadFileResult::Ok);
  EXPECT_EQ(content, "#!/bin/sh\n");
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::owner_exec);
  // Never over an existing file, never through a link, never a link itself.
  EXPECT_EQ(zip->Extract("tool.exe", target, 1000, 0700), ZipArchive::ExtractResult::WriteFailed);
  EXPECT_EQ(content, "#!/bin/sh\n");
  // A link entry is not extractable: it is reported like a name that is not there.
  EXPECT_EQ(zip->Extract("link", scratch / "out" / "link", 1000, 0700),
            ZipArchive::ExtractResult::NotFound);
  EXPECT_EQ(zip->Extract("missing", scratch / "out" / "missing", 1000, 0700),
            ZipArchive::ExtractResult::NotFound);
  // Larger than allowed: refused, nothing left behind.
  EXPECT_EQ(zip->Extract("big.bin", scratch / "out" / "big.bin", 1000, 0600),
            ZipArchive::ExtractResult::TooLarge);
  EXPECT_FALSE(std::filesystem::exists(scratch / "out" / "big.bin"));
}

TEST(ZipArchiveTest, DamagedContentIsRefusedAndRemoved) {
  ScratchFolder scratch;
  const auto file = scratch / "a.zip";
  const std::string body = "0123456789abcdef-the-program-body";
  // Stored, so the body's bytes appear verbatim in the file and find() can locate them.
  ASSERT_TRUE(MakeTestZip(file, {{"tool.exe", body, false, true}}));
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(file, bytes), platform::ReadFileResult::Ok);
  // Change one stored byte: the checksum no longer matches.
  const size_t at = bytes.find("the-program");
  ASSERT_NE(at, std::string::npos);
  // One changed byte, 't' to 'T': the entry's CRC no longer matches, and the partly written output
  // must be deleted.
  bytes[at] = 'T';
  WriteTestFile(file, bytes);
  auto zip = ZipArchive::Open(file);
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->Extract("tool.exe", scratch / "tool.exe", 1000, 0700),
            ZipArchive::ExtractResult::Damaged);
  EXPECT_FALSE(std::filesystem::exists(scratch / "tool.exe"));
  // Not a zip at all.
  WriteTestFile(scratch / "b.zip", "PK\x03\x04 this is not an archive");
  EXPECT_FALSE(ZipArchive::Open(scratch / "b.zip"));
}

}  // namespace

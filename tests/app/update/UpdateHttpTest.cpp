// Updates against a real web server on 127.0.0.1: found, downloaded, verified, unpacked and
// started; hostile and broken packages refused with nothing written outside the download folder
// and nothing run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/update/Updater.h"
#include "app/update/VersionRules.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using ::testing::HasSubstr;

// Hashes the exact bytes given and returns the hex digest; the package tests write it into digest
// files, and the hostile cases use it to publish a well-formed hash of the wrong bytes.
std::string Sha256Of(const std::string& bytes) {
  platform::Sha256 digest;
  digest.Add(bytes);
  return digest.HexDigest();
}

// Every file and folder under `root`, relative to it.
std::vector<std::string> Tree(const std::filesystem::path& root) {
  // Passing an error_code makes a missing or unreadable root end the loop instead of throwing, so
  // a folder that was never created yields an empty list.
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Nested entries come out as "folder/file", so an entry unpacked into a subfolder would show
    // up in the comparisons.
    names.push_back(std::filesystem::relative(it->path(), root).string());
  }
  // Sorted so the expected vectors do not depend on the order the directory is read in.
  std::sort(names.begin(), names.end());
  return names;
}

// Polls every 20 ms until the file appears or `bound` runs out, returning false on timeout. The
// started installer runs on its own and writes its marker later, so a single check right after
// Install could miss it.
bool WaitForFile(const std::filesystem::path& file, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Every test gets its own scratch folder and a server whose files live under scratch/server, so
// published files never carry over from one test to another.
class UpdateHttpTest : public ::testing::Test {
 public:  // the table of hostile packages publishes through these
  // Stops the test at once when the server could not start, printing its failure, so later HTTP
  // errors are not blamed on the updater.
  void SetUp() override { ASSERT_TRUE(server_.Started()) << server_.Failure(); }

  // The base address as configured, ending in '/'.
  std::string Base() const { return server_.Url("keyvane/"); }
  // The files behind Base(): "keyvane/" in the address maps to the "keyvane" folder here. A name
  // with a slash, such as "firmware/version", lands in a subfolder.
  std::filesystem::path Served(const std::string& name) const {
    return scratch_ / "server" / "keyvane" / name;
  }
  // Overwrites any earlier content under the same name, which the version loops rely on.
  void Publish(const std::string& name, const std::string& content) {
    WriteTestFile(Served(name), content);
  }
  // Publishes a package and, unless told not to, its digest.
  void PublishPackage(const UpdatePackage& package, const std::vector<ZipTestEntry>& entries,
                      bool with_digest = true) {
    // The zip is read back so the digest covers the exact bytes the server will send. The digest
    // line is "hash, two spaces, archive name, newline", the layout sha256sum prints.
    ASSERT_TRUE(MakeTestZip(Served(package.archive), entries));
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(Served(package.archive), bytes),
              platform::ReadFileResult::Ok);
    if (with_digest) Publish(package.digest, Sha256Of(bytes) + "  " + package.archive + "\n");
  }
  // A program that leaves a mark when it runs.
  std::string Installer() const {
    // Runs with /bin/sh and writes "started" to Marker(). Only a file on disk proves it ran,
    // because the installer is started outside the test.
    return "#!/bin/sh\necho started > '" + Marker().string() + "'\n";
  }
  std::filesystem::path Marker() const { return scratch_ / "installer-ran"; }
  // Downloads live one level below "work". An entry escaping with "../" would land in "work"
  // itself, where the hostile-package test looks for it.
  std::filesystem::path Downloads() const { return scratch_ / "work" / "temp"; }

  // Must be declared before server_: members are built in declaration order, and server_'s
  // initializer uses scratch_.
  ScratchFolder scratch_;
  LocalHttpServer server_{scratch_ / "server"};
};

TEST_F(UpdateHttpTest, NewerProgramIsOfferedDownloadedVerifiedAndStarted) {
  Publish("version", "1.2.0\n");
  // Each call to Installer() yields the same script, so its hash and size are fixed before
  // padding.
  const auto package = PackageFor(UpdateKind::Software, "1.2.0");
  // Stored and large, so the download takes many pieces and shows its steps.
  PublishPackage(package, {{"readme.txt", "hello"},
                           {package.program, Installer() + "#" + std::string(300000, 'x') + "\n",
                            false, true}});
  Updater updater;
  updater.SetSource(UpdateKind::Software, {Base(), "1.0.0"});
  const auto check = updater.Check(UpdateKind::Software);
  // A failed check prints its reason, so a network failure is told apart from a version that was
  // not newer.
  ASSERT_TRUE(check.newer) << check.reason;
  EXPECT_EQ(check.server_version, "1.2.0");
  // Checking starts nothing.
  EXPECT_FALSE(std::filesystem::exists(Downloads()));

  // Collects every percentage the download reports, in order, to check its steps below.
  std::vector<int> progress;
  const auto download = updater.Download(UpdateKind::Software, Downloads(),
                                         [&](int percent) { progress.push_back(percent); });
  ASSERT_TRUE(download.ok) << download.reason;
  EXPECT_EQ(download.program, Downloads() / package.program);
  // Only the program was taken out; the package itself is gone.
  EXPECT_EQ(Tree(Downloads()), std::vector<std::string>{package.program});
  // At least six values: the four fixed opening steps, one step at least while the data arrives,
  // and the final 100.
  ASSERT_GE(progress.size(), 6u);
  // The opening steps come before any data arrives: 0, 2, 8, and then 10 once the length is known.
  EXPECT_EQ(std::vector<int>(progress.begin(), progress.begin() + 4),
            (std::vector<int>{0, 2, 8, 10}));
  EXPECT_EQ(progress.back(), 100);
  // Together with the next line this means strictly increasing: sorted, and no two neighbours
  // equal, so no percentage repeats or goes back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());

  std::string reason;
  // Install gets the result of Download; the marker below proves the extracted program was
  // actually run.
  ASSERT_TRUE(updater.Install(download, reason)) << reason;
  EXPECT_TRUE(WaitForFile(Marker(), std::chrono::seconds(10))) << "the installer did not run";
}

TEST_F(UpdateHttpTest, SameAndOlderVersionsAreNotOffered) {
  for (const char* version : {"1.0.0", "1.0", "1.0.0.0", "0.9.9", "0.99"}) {
    Publish("version", version);
    const auto check = CheckForUpdate(UpdateKind::Software, {Base(), "1.0.0"});
    // The published version is reported even when it is not newer.
    EXPECT_EQ(check.server_version, version) << check.reason;
    EXPECT_FALSE(check.newer) << version;
  }
}

TEST_F(UpdateHttpTest, MissingEmptyAndOverlongVersionFilesAreIgnored) {
  // No version file: the server's "Not Found" page is no version.
  auto check = CheckForUpdate(UpdateKind::Software, {Base(), "1.0.0"});
  EXPECT_FALSE(check.newer);
  EXPECT_EQ(check.server_version, "");
  EXPECT_THAT(check.reason, HasSubstr("404"));
  // "12345678901" and "9.9.9.9.9.9" are 11 characters, one over the 10-character cap. "2.0<br>"
  // holds a character a version may not have.
  for (const char* content : {"", "\n", "12345678901", "9.9.9.9.9.9", "2.0<br>"}) {
    Publish("version", content);
    check = CheckForUpdate(UpdateKind::Software, {Base(), "1.0.0"});
    EXPECT_FALSE(check.newer) << '"' << content << '"';
    EXPECT_EQ(check.server_version, "") << '"' << content << '"';
    EXPECT_THAT(check.reason, HasSubstr("no usable version"));
  }
  // Nobody listening at all.
  check = CheckForUpdate(UpdateKind::Software, {"http://127.0.0.1:1/", "1.0.0"});
  EXPECT_FALSE(check.newer);
  EXPECT_THAT(check.reason, HasSubstr("cannot reach"));
}

TEST_F(UpdateHttpTest, FirmwareVersionsCompareInHexadecimal) {
  const std::string base = server_.Url("keyvane/firmware/");
  // 0x0105 is written as "105". The server's "106" then reads as 0x106, one above it.
  const std::string keyboard = FirmwareVersionText(0x0105);
  Publish("firmware/version", "106");
  EXPECT_TRUE(CheckForUpdate(UpdateKind::Firmware, {base, keyboard}).newer);
  Publish("firmware/version", "105");
  EXPECT_FALSE(CheckForUpdate(UpdateKind::Firmware, {base, keyboard}).newer);
  // "1A0" is 0x1A0 = 416 > 0x105 = 261. In decimal this text would not parse as a version at all.
  Publish("firmware/version", "1A0");
  EXPECT_TRUE(CheckForUpdate(UpdateKind::Firmware, {base, keyboard}).newer);
  // An uppercase server text equals the keyboard's lowercase "1a0", so it is not newer.
  EXPECT_FALSE(CheckForUpdate(UpdateKind::Firmware, {base, FirmwareVersionText(0x01A0)}).newer);
}

TEST_F(UpdateHttpTest, BaseAddressIsUsedAsConfigured) {
  Publish("version", "1.2.0");
  const auto package = PackageFor(UpdateKind::Software, "1.2.0");
  PublishPackage(package, {{package.program, Installer()}});
  // Downloads a named version with no check first. The request log below shows the digest is
  // fetched before the package.
  const auto download = DownloadUpdate(UpdateKind::Software, Base(), "1.2.0", Downloads(), {});
  ASSERT_TRUE(download.ok) << download.reason;
  // Called only for its request: its result is not looked at.
  CheckForUpdate(UpdateKind::Software, {Base(), "1.0.0"});
  // Without the closing '/', "version" is glued to the last folder's name and not found.
  const auto glued = CheckForUpdate(UpdateKind::Software, {server_.Url("keyvane"), "1.0.0"});
  EXPECT_EQ(glued.server_version, "");
  // The package path gets three slashes: the base's own '/', then the two PackageUrl adds.
  // "keyvane" plus "version" with no separator gives "/keyvaneversion", which is not found.
  EXPECT_THAT(server_.Requests(),
              ::testing::ElementsAre("GET /keyvane///Keyboard-Software-1.2.0.zip.sha256 200",
                                     "GET /keyvane///Keyboard-Software-1.2.0.zip 200",
                                     "GET /keyvane/version 200", "GET /keyvaneversion 404"));
}

TEST_F(UpdateHttpTest, BrokenAndHostilePackagesAreRefusedWithNothingWrittenOutsideAndNothingRun) {
  // Sits in "work" beside "temp", the place a "../" entry or a followed link would write to.
  const std::string outside = (scratch_ / "work" / "escaped.exe").string();
  const std::string absolute = (scratch_ / "absolute.exe").string();
  struct Case {
    const char* what;
    // Takes the fixture by reference, which is why its helpers are public.
    std::function<void(UpdateHttpTest&, const UpdatePackage&)> publish;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated download",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer() + std::string(100000, '#'), false, true}});
         // The case expects the download itself to fail, before any hash or zip check.
         t.Publish(p.archive + ".truncate", "");
       },
       "failed"},
      {"wrong hash",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer()}});
         // A real SHA-256 line, but of other bytes.
         t.Publish(p.digest, Sha256Of("something else"));
       },
       "does not match its published SHA-256"},
      {"no published hash",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer()}}, false);
       },
       "cannot verify"},
      {"unreadable hash file",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer()}});
         // Not hex at all, so there is nothing to compare and the package is refused as
         // unverifiable.
         t.Publish(p.digest, "not a digest");
       },
       "cannot verify"},
      {"no package",
       [](UpdateHttpTest& t, const UpdatePackage& p) { t.Publish(p.digest, Sha256Of("")); }, "404"},
      {"\"../\" entry",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer()}, {"../escaped.exe", t.Installer()}});
       },
       "outside its folder"},
      {"absolute entry",
       [&absolute](UpdateHttpTest& t, const UpdatePackage& p) {
         t.PublishPackage(p, {{p.program, t.Installer()}, {absolute, t.Installer()}});
       },
       "outside its folder"},
      {"link entry",
       [&outside](UpdateHttpTest& t, const UpdatePackage& p) {
         // The link's target is `outside`, a path beside the download folder.
         t.PublishPackage(p, {{"other.exe", outside, true}, {p.program, t.Installer()}});
       },
       "is a link"},
      {"program is a link",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         // The program entry itself is a link, here to the system shell.
         t.PublishPackage(p, {{p.program, "/bin/sh", true}});
       },
       "is a link"},
      {"program missing",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         // The archive holds an .exe, but not under the name this version needs.
         t.PublishPackage(p, {{"Keyboard-Software-other.exe", t.Installer()}});
       },
       "does not hold"},
      {"not a zip",
       [](UpdateHttpTest& t, const UpdatePackage& p) {
         // The hash matches the served bytes, so verification passes and only the zip reader can
         // refuse it.
         t.Publish(p.archive, t.Installer());
         t.Publish(p.digest, Sha256Of(t.Installer()));
       },
       "not a readable zip"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A distinct version per case ("2.0.1", "2.0.2", …) keeps each case's archive and digest names
    // apart from files earlier cases left on the server.
    const std::string version = "2.0." + std::to_string(++number);
    const auto package = PackageFor(UpdateKind::Software, version);
    c.publish(*this, package);
    // An earlier download's program is there too: it must not be mistaken for this one's.
    WriteTestFile(Downloads() / package.program, Installer());

    const auto download = DownloadUpdate(UpdateKind::Software, Base(), version, Downloads(), {});
    EXPECT_FALSE(download.ok);
    EXPECT_THAT(download.reason, HasSubstr(c.reason));
    std::string reason;
    // A failed download result must never start anything, even with a file of the program's name
    // present.
    EXPECT_FALSE(StartInstaller(download, reason));
    // The download folder is left empty, and nothing appeared beside it.
    EXPECT_EQ(Tree(scratch_ / "work"), std::vector<std::string>{"temp"});
    EXPECT_FALSE(std::filesystem::exists(absolute));
    EXPECT_FALSE(std::filesystem::exists(Marker()));
  }
  // Nothing was started in the background either.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(Marker()));
}

}  // namespace

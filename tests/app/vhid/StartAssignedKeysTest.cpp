/*
 * Tests StartAssignedKeys, which starts the assigned keys on a fake device or, when the device is
 * missing, offers to run the access script through pkexec. The fixture installs fake folders and a
 * fake shell through ScopedBackend and records each question put through offer_.ask, answering
 * every one with answer_. The cases check the result (Running, WithoutThem or Fatal), which
 * questions were asked, and which programs were launched.
 */
#include "app/vhid/StartAssignedKeys.h"

#include <gtest/gtest.h>

#include "app/shell/CurrentLanguage.h"
#include "app/shell/LanguageText.h"
#include "app/vhid/DriverAccess.h"
#include "platform/Backend.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/FakeShell.h"
#include "tests/app/vhid/VirtualKeysFixture.h"

namespace {

using namespace std::chrono_literals;

// The offer when access is missing: what is asked, what runs, and how it ends.
class StartAssignedKeysTest : public VirtualKeysFixture {
 protected:
  StartAssignedKeysTest() {
    folders_->SetProgramFolder(std::filesystem::path(KEYVANE_BINARY_DIR) / "bin");
    // English is set so the asked text can be matched against Text(962) and the English error
    // message.
    SetCurrentLanguage(kLanguageEnglish);
    KeyboardModel model;
    // One model with one mode, so the script's only identity argument is 1209:0201.
    model.modes = {{0, L"", 0x1209, 0x0201, L"", L""}};
    models_ = {model};
    offer_.pkexec = "/usr/bin/pkexec";
    // A 50 ms device wait keeps the fatal case short.
    offer_.device_wait = 50ms;
    // Each question is kept as title|message. When install_on_ok_ is set and the answer is 1, the
    // device is marked installed from inside the question, so it is present once the device wait
    // runs.
    offer_.ask = [this](const std::wstring& title, const std::wstring& message, int) {
      asked_.push_back(title + L"|" + message);
      if (install_on_ok_ && answer_ == 1) device_->SetInstalled(true);
      return answer_;
    };
  }

  AssignedKeysStart Run() {
    return StartAssignedKeys(keys_, *device_, models_, kKeyboard, kProfile, offer_);
  }

  std::shared_ptr<platform::FakeFolders> folders_ =
      std::make_shared<platform::FakeFolders>(scratch_.Path());
  // Declared after folders_, which it is built from, since members are initialized in declaration
  // order; the fake stays installed for the fixture's lifetime.
  platform::ScopedBackend<platform::Folders> installed_folders_{folders_};
  std::shared_ptr<platform::FakeShell> shell_ = std::make_shared<platform::FakeShell>();
  platform::ScopedBackend<platform::Shell> installed_shell_{shell_};
  std::vector<KeyboardModel> models_;
  AccessOffer offer_;
  std::vector<std::wstring> asked_;
  int answer_ = 1;
  bool install_on_ok_ = false;  // the install takes effect while the script runs
};

TEST_F(StartAssignedKeysTest, WithAccessItRunsWithoutAsking) {
  EXPECT_EQ(Run(), AssignedKeysStart::Running);
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(device_->FilterRunning());
}

TEST_F(StartAssignedKeysTest, WithoutPkexecItOnlySaysWhatToRun) {
  device_->SetInstalled(false);
  // Without pkexec there is nothing to offer: no question is asked and nothing is launched.
  offer_.pkexec.reset();
  EXPECT_EQ(Run(), AssignedKeysStart::WithoutThem);
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(shell_->Launches().empty());
}

TEST_F(StartAssignedKeysTest, DeclinedOfferRunsNothingAndGoesOnWithoutThem) {
  device_->SetInstalled(false);
  // Answer 2 declines; the single question asked must carry text 962.
  answer_ = 2;
  EXPECT_EQ(Run(), AssignedKeysStart::WithoutThem);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].find(Text(962)), std::wstring::npos);
  EXPECT_TRUE(shell_->Launches().empty());
}

TEST_F(StartAssignedKeysTest, AcceptedOfferRunsTheScriptWithPkexecAndStarts) {
  device_->SetInstalled(false);
  install_on_ok_ = true;
  EXPECT_EQ(Run(), AssignedKeysStart::Running);
  const auto launches = shell_->Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].program, "/usr/bin/pkexec");
  // The launch must be waited on, and the script run through /bin/sh with the model's identity as
  // its only argument.
  EXPECT_TRUE(launches[0].waited);
  EXPECT_EQ(launches[0].arguments,
            (std::vector<std::string>{"/bin/sh", InstallScript().string(), "1209:0201"}));
  EXPECT_TRUE(std::filesystem::exists(InstallScript())) << "the script is not shipped";
  EXPECT_TRUE(device_->FilterRunning());
}

TEST_F(StartAssignedKeysTest, ScriptThatFailedLeavesTheProgramRunningWithoutThem) {
  device_->SetInstalled(false);
  shell_->SetExitCode(126);  // the password was refused
  EXPECT_EQ(Run(), AssignedKeysStart::WithoutThem);
  // After a failed script only the one question is asked; no second error message follows.
  EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(StartAssignedKeysTest, DeviceStillMissingAfterTheInstallIsFatalAndSaysSo) {
  device_->SetInstalled(false);
  const auto start = std::chrono::steady_clock::now();
  // The script is accepted but the device stays missing. So after waiting at least device_wait, a
  // second message carrying the error text is shown and the result is Fatal.
  EXPECT_EQ(Run(), AssignedKeysStart::Fatal);
  EXPECT_GE(std::chrono::steady_clock::now() - start, offer_.device_wait);
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_NE(asked_[1].find(L"InstallDriver Error!"), std::wstring::npos) << asked_[1];
  // The exit code kept for this case must be nonzero.
  EXPECT_NE(kVirtualDeviceExitCode, 0);
}

}  // namespace

// The custom key dialog on the headless back end: Apply saves the chosen item and closes with OK.
#include "app/macros/CustomKeyDlg.h"

#include <gtest/gtest.h>

#include "app/shell/CurrentLanguage.h"
#include "app/store/DataStore.h"
#include "tests/support/MainWindowBackends.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MText.h"

namespace {

// Set as the program folder in SetUp, under the build directory.
const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";
constexpr int kKeyA = 4;
constexpr int kProfile = 2;

class CustomKeyDlgTest : public testing::Test, protected MainWindowBackends {
 protected:
  // The language is set before SetUp and before any dialog is built, so labels and shortcut texts
  // are the English ones the tests compare.
  CustomKeyDlgTest() { SetCurrentLanguage(1033); }
  void SetUp() override {
    folders_->SetProgramFolder(kProgramFolder);
    ASSERT_TRUE(store_.OpenStore(scratch_.Path(), L"Test K1"));
  }
  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }
  // Opens the dialog, presses Apply and returns what the dialog ended with.
  int ApplyAndRun(CustomKeyDlg& dialog) {
    // The click comes before ShowModal, and the tests expect ShowModal to return the code that
    // click set: 1 for Apply, 2 for Close.
    EXPECT_TRUE(dialog.CreateDialog(0));
    dialog.OnMessage(CustomKeyDlg::kApplyButton, LumoUI::NOTIFY_CLICKED, 0, 0);
    return dialog.ShowModal(platform::SW_SHOWNORMAL);
  }

  DataStore store_;
};

TEST_F(CustomKeyDlgTest, ApplySavesTheChosenShortcutInLayer0) {
  CustomKeyDlg dialog(store_, kKeyA, kProfile, CustomKeyChoice::kKindShortcut);
  ASSERT_TRUE(dialog.CreateDialog(0));
  auto* label = dynamic_cast<LumoUI::MText*>(dialog.GetControl(CustomKeyDlg::kKeyLabel));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetTitle(), L"A");
  ASSERT_TRUE(dialog.ChoiceList());
  EXPECT_EQ(dialog.ChoiceList()->GetItemCount(), 15);
  // The fifth item is stored with value 5, one more than its index, and with the text "Undo
  // (Ctrl+Z)".
  dialog.ChoiceList()->SetCurSel(4);
  dialog.OnMessage(CustomKeyDlg::kApplyButton, LumoUI::NOTIFY_CLICKED, 0, 0);
  EXPECT_EQ(dialog.ShowModal(platform::SW_SHOWNORMAL), 1);
  KeyAssignment saved;
  ASSERT_TRUE(store_.GetKeyAssignment(kProfile, 0, kKeyA, saved));
  EXPECT_EQ(saved.macro_type, 7);
  EXPECT_EQ(saved.macro_value, 5);
  EXPECT_EQ(saved.macro_desc, L"Undo (Ctrl+Z)");
}

TEST_F(CustomKeyDlgTest, AMacroReplacesTheKeysShortcut) {
  KeyAssignment shortcut;
  shortcut.profile = kProfile;
  shortcut.key_code = kKeyA;
  shortcut.macro_type = 7;
  shortcut.macro_value = 1;
  // A shortcut row (type 7) already sits on key A in layer 0. The macro is given one type-2 item
  // so that it has a key step and can be chosen.
  ASSERT_NE(store_.SaveKeyAssignment(shortcut), 0);
  const int macro = store_.AddMacro(L"Combo");
  MacroItem down;
  down.macro_id = macro;
  down.type = 2;
  down.value = 65;
  ASSERT_NE(store_.AddMacroItem(down), 0);

  CustomKeyDlg dialog(store_, kKeyA, kProfile, CustomKeyChoice::kKindMacro);
  // The list is left at its initial selection, which here can only be the single macro.
  EXPECT_EQ(ApplyAndRun(dialog), 1);
  std::vector<KeyAssignment> rows;
  ASSERT_EQ(store_.GetKeyAssignments(kProfile, 0, rows), 1);
  EXPECT_EQ(rows[0].macro_type, 3);
  EXPECT_EQ(rows[0].macro_value, macro);
  EXPECT_EQ(rows[0].macro_desc, L"Combo");
}

TEST_F(CustomKeyDlgTest, TheCloseButtonCancels) {
  CustomKeyDlg dialog(store_, kKeyA, kProfile, CustomKeyChoice::kKindShortcut);
  ASSERT_TRUE(dialog.CreateDialog(0));
  dialog.OnMessage(CustomKeyDlg::kCloseButton, LumoUI::NOTIFY_CLICKED, 0, 0);
  EXPECT_EQ(dialog.ShowModal(platform::SW_SHOWNORMAL), 2);
  std::vector<KeyAssignment> rows;
  // Closing saves nothing, so the profile has no layer-0 rows.
  EXPECT_EQ(store_.GetKeyAssignments(kProfile, 0, rows), 0);
}

}  // namespace

/*
 * Drives a DListBox inside an MPanel in a test window, checking row bookkeeping, mouse selection,
 * in-place rename, scrolling and icon drawing. The fixture builds the panel and creates the list
 * through the panel's factory by name. It swaps in a FakeEditor so a test can watch and steer a
 * rename without a native field, then adds three rows whose data are 100, 101 and 102. Tests act
 * either by calling the list directly or by feeding headless mouse input and pumping the window.
 * They then compare the selection, the row texts and the notices the window collected.
 */
#include <gtest/gtest.h>

#include "tests/ui/support/SkinFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MScroll.h"

namespace {

using LumoUI::CRect;
using LumoUI::DListBox;
using uitest::Notice;

// Stands in for the native rename field: holds the text the user would have typed.
class FakeEditor : public LumoUI::InPlaceEditor {
 public:
  // Records the rectangle, starting text and length limit the list asks for, so tests can check
  // where the field would appear and what it would hold.
  void Open(const CRect& rect, const std::wstring& text, const Look& look) override {
    opened_at = rect;
    typed = text;
    limit = look.limit;
    open = true;
  }
  // Returns whatever a test last wrote into typed; a test plays the user's typing this way before
  // it triggers the commit.
  std::wstring GetText() override { return typed; }
  // Only clears the open flag, which tests read to see that the list ended the edit.
  void Close() override { open = false; }

  // Hold the last arguments given to Open; limit stays 0 and open stays false until the list opens
  // the field.
  CRect opened_at;
  std::wstring typed;
  int limit = 0;
  bool open = false;
};

class DListBoxTest : public testing::Test {
 protected:
  // The panel covers the window from (0, 0), so the list's rectangle {10, 10, 210, 138} is also
  // where the list sits in window coordinates, the coordinates the mouse tests click at.
  DListBoxTest() {
    panel = static_cast<LumoUI::MPanel*>(
        window.manager.AddControl(new LumoUI::MPanel(&window, 50, {0, 0, 300, 200}, 1, 1)));
    list = dynamic_cast<DListBox*>(
        panel->CreateControl(L"DListBox", 60, {10, 10, 210, 138}, L"", 1, 1));
    // The list takes ownership through the unique_ptr; fake keeps a raw pointer that stays usable
    // only while the list lives.
    auto editor = std::make_unique<FakeEditor>();
    fake = editor.get();
    list->SetInPlaceEditor(std::move(editor));
    // Each item's data is 100 plus the row count before it is added, giving Default 100, Game 101
    // and Office 102.
    for (const wchar_t* name : {L"Default", L"Game", L"Office"})
      list->AddItem(name, 100 + list->GetItemCount());
  }
  uitest::TestWindow window;
  LumoUI::MPanel* panel;
  DListBox* list;
  FakeEditor* fake;
};

TEST_F(DListBoxTest, RowsSelectionAndBadIndexes) {
  ASSERT_NE(list, nullptr);
  // The window manager returns null for this call, whereas the panel's factory built the fixture's
  // list.
  EXPECT_EQ(window.manager.CreateControl(L"DListBox", 1, {}, L"", 1, 1), nullptr);

  struct Case {
    long data;
    int result;
    int selection_after;
  };
  list->SetCurSel(1);
  // Starting from row 1: data 102 selects row 2 and returns 2; 999 matches no row, returns -1 and
  // leaves row 2 selected; 100 selects row 0 and returns 0.
  for (const Case& c : {Case{102, 2, 2}, Case{999, -1, 2}, Case{100, 0, 0}}) {
    EXPECT_EQ(list->SetCurData(c.data), c.result) << c.data;
    EXPECT_EQ(list->GetCurSel(), c.selection_after) << c.data;
  }
  EXPECT_EQ(list->GetCurData(), 100);

  // Index 5 lies beyond the three rows, and -2 is neither a row nor the append marker -1, so both
  // inserts are refused with -1.
  EXPECT_EQ(list->InsertString(5, L"x", 1, 0), -1);
  EXPECT_EQ(list->InsertString(-2, L"x", 1, 0), -1);
  // Here the kind is the third argument, as GetItemKind(0) returning 3 shows, while AddString
  // below takes the kind last.
  EXPECT_EQ(list->InsertString(0, L"First", 3, 7), 0);
  EXPECT_EQ(list->GetCurSel(), 1);  // the selected row moved down with its row
  EXPECT_EQ(list->GetItemKind(0), 3);
  // -1 appends: after First there are four rows, so Last lands at 4 and AddString then returns 5.
  EXPECT_EQ(list->InsertString(-1, L"Last", 1, 8), 4);
  EXPECT_EQ(list->AddString(L"Kind", 9, 5), 5);
  EXPECT_EQ(list->GetItemKind(5), 5);

  // Out-of-range reads give an empty text and data 0, and out-of-range writes return false.
  // SetCurSel(-1) is accepted and clears the selection, after which GetCurData reports 0.
  EXPECT_EQ(list->GetItemText(-1), L"");
  EXPECT_EQ(list->GetItemText(99), L"");
  EXPECT_EQ(list->GetItemData(99), 0);
  EXPECT_FALSE(list->SetItemData(99, 1));
  EXPECT_FALSE(list->SetCurSel(99));
  EXPECT_TRUE(list->SetCurSel(-1));
  EXPECT_EQ(list->GetCurData(), 0);
  EXPECT_FALSE(list->DeleteItem(99));
  EXPECT_FALSE(list->SwapItem(0, 99));
  EXPECT_TRUE(list->GetItemRect(99).IsRectEmpty());
  // Office was row 2 and is now row 3 because First was inserted at 0.
  EXPECT_EQ(list->FindString(L"Office"), 3);
  EXPECT_EQ(list->FindItemData(12345), -1);
  list->DeleteAllItems();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(DListBoxTest, MouseSelectsAndReportsRowsThroughTheContainer) {
  auto& input = window.Headless();
  input.MoveMouse(window.id, {60, 50});  // row 1 (rows from y = 10, 32 high)
  // A left click, then a right release at the same point; after Pump the window holds three
  // notices, each tagged with the list's id 60.
  input.Click(window.id, {60, 50});
  input.ReleaseButton(window.id, platform::HeadlessWindows::Button::Right, {60, 50});
  window.Pump();
  EXPECT_EQ(list->GetCurSel(), 1);
  // The right release also carries where it happened, for a menu there.
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{60, 1, 1, 0},
                                 {60, 2, 1, 0},
                                 {60, 5, 1, static_cast<long>(platform::MakePointParam(60, 50))}}));
}

TEST_F(DListBoxTest, RenameCommitsOnlyChangedTexts) {
  struct Case {
    const wchar_t* typed;
    bool sends_29;
  };
  // Typing the same text changes nothing and sends nothing. An empty text and a new text both
  // replace the row and send one NOTIFY_EDIT_CLOSED notice whose last field is the row, 1.
  for (const Case& c : {Case{L"Game", false}, Case{L"", true}, Case{L"Racing", true}}) {
    window.notices.clear();
    // Each pass resets row 1 to Game, since an earlier pass renamed it.
    list->ModifyItemString(1, L"Game");
    list->SetCurSel(1);
    // With the switch on and row 1 selected, ShowEdit opens the fake holding the row's current
    // text.
    list->EnableShowEdit(1);
    ASSERT_TRUE(list->ShowEdit());
    EXPECT_TRUE(fake->open);
    EXPECT_EQ(fake->typed, L"Game");
    EXPECT_EQ(fake->limit, 10);
    fake->typed = c.typed;
    list->SetControlFocus(0);  // losing the focus commits
    EXPECT_FALSE(fake->open);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetItemText(1), c.typed);
    const std::vector<Notice> expected =
        c.sends_29 ? std::vector<Notice>{{60, LumoUI::NOTIFY_EDIT_CLOSED, 0, 1}}
                   : std::vector<Notice>{};
    EXPECT_EQ(window.notices, expected) << c.typed;
  }
}

TEST_F(DListBoxTest, RenameNeedsTheSwitchASelectionAndAnEnabledList) {
  // Each block removes one of the three needs in turn: no selection, then the switch off, then the
  // list disabled. None of them opens the editor.
  list->SetCurSel(-1);
  list->EnableShowEdit(1);
  EXPECT_FALSE(list->ShowEdit());
  list->SetCurSel(0);
  list->EnableShowEdit(0);
  EXPECT_FALSE(list->ShowEdit());
  list->EnableShowEdit(1);
  list->SetEnabled(0);
  EXPECT_FALSE(list->ShowEdit());
  EXPECT_FALSE(fake->open);
}

TEST_F(DListBoxTest, PressingAnotherRowCommitsAndTheFieldSitsOverTheRow) {
  list->SetCurSel(0);
  // Turns rename on through the public show_edit field instead of through EnableShowEdit.
  list->show_edit = 1;
  ASSERT_TRUE(list->ShowEdit());
  // Row 0 spans y 10..42; size 14 gives a 20-pixel field one pixel above centre.
  EXPECT_EQ(fake->opened_at, CRect(60, 15, 200, 35));
  fake->typed = L"Renamed";
  // Row 2 spans y 74..106 (10 + 2 * 32), so this click commits the rename of row 0 and selects row
  // 2; the commit's notice arrives first.
  window.Headless().Click(window.id, {60, 80});
  window.Pump();
  EXPECT_EQ(list->GetItemText(0), L"Renamed");
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(window.notices.front(), (Notice{60, LumoUI::NOTIFY_EDIT_CLOSED, 0, 0}));
}

TEST_F(DListBoxTest, RowsThatDoNotFitScrollTenUnitsPerNotch) {
  // Ten more rows make thirteen, 13 * 32 = 416 pixels of content in a list only 128 high, so the
  // vertical bar must appear.
  for (int i = 0; i < 10; ++i)
    list->AddItem(L"more", i);
  ASSERT_TRUE(list->GetVerticalBar()->IsVisible());
  EXPECT_EQ(list->GetVerticalBar()->GetRect().Width(), 7);
  // Rows take the view's width: the vertical bar does not bring a horizontal one.
  EXPECT_FALSE(list->GetHorizontalBar()->IsVisible());
  window.Headless().MoveMouse(window.id, {60, 50});
  // A delta of -120 is one notch downward, and it moves the scroll position from 0 to 10.
  window.Headless().Wheel(window.id, {60, 50}, -120);
  window.Pump();
  EXPECT_EQ(list->GetScrollPos().y, 10);
  // Scrolled by 10, the click at y = 50 lands on content y = 60: row 1 still; y = 70 is row 2.
  window.Headless().Click(window.id, {60, 70});
  window.Pump();
  EXPECT_EQ(list->GetCurSel(), 2);
}

// The image of the list is its row icon strip: frame 1 beside the selected row, frame 0 beside
// the others, and nothing of it under the rows or below them.
TEST_F(DListBoxTest, IconStripMarksTheSelectedRowAndIsNoBackground) {
  constexpr uint32_t kOther = 0xFFFF0000, kSelected = 0xFF00FF00;
  uitest::SkinFolder skins;
  // The strip holds two 10 x 10 frames, matching the 2 passed to SetImage.
  skins.WriteStrip("rows.png", {kOther, kSelected}, 10, 10);
  ASSERT_TRUE(list->SetImage(L"rows.png", 2));
  list->SetCurSel(1);
  window.Settle();
  // Samples the middle of a row's icon: x 35 is 25 pixels into the list, and y is the row's top
  // plus 16, half of the 32-pixel row.
  const auto icon = [&](int row) { return window.PixelAt(10 + 25, 10 + row * 32 + 16); };
  EXPECT_TRUE(uitest::SameColor(icon(0), kOther));
  EXPECT_TRUE(uitest::SameColor(icon(1), kSelected));
  // (250, 150) lies inside the panel but outside the list, so it gives the plain background to
  // compare against.
  const uint32_t background = window.PixelAt(250, 150);
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(150, 125), background));  // below the rows
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(150, 10 + 2 * 32 + 3), background));  // row 2
}

}  // namespace

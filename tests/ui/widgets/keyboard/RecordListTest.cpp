/*
 * Exercises CRecordList, a list of recorded key rows (text, action, code and delay) hosted in a
 * panel of a 600 x 300 test window. A FakeEditor replaces the in-place delay field: the list opens
 * it with a rect, the row's delay text and a look. A test sets typed to stand for the user's
 * typing, and the list reads it back on commit. Tests drive the list by direct calls, by headless
 * mouse input pumped through the window, and by key and focus calls. They then compare the stored
 * delays and the recorded notices.
 */
#include <gtest/gtest.h>

#include "platform/WindowMessages.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MScroll.h"
#include "ui/widgets/keyboard/CRecordList.h"

namespace {

using LumoUI::CRecordList;
using LumoUI::CRect;
using LumoUI::RecordItem;
using uitest::Notice;

// Stands in for the native delay field: holds the text the user would have typed.
class FakeEditor : public LumoUI::InPlaceEditor {
 public:
  // Records the rect, text and look the list asked for, so tests can check each of them.
  void Open(const CRect& rect, const std::wstring& text, const Look& look) override {
    opened_at = rect;
    typed = text;
    look_ = look;
    open = true;
  }
  std::wstring GetText() override { return typed; }
  // Only marks the editor closed. typed is kept, so a test can show that a commit after closing
  // wrote nothing.
  void Close() override { open = false; }

  CRect opened_at;
  std::wstring typed;
  Look look_;
  bool open = false;
};

// The list's id, which every notice expected from it carries.
constexpr unsigned kListId = 236;

// Rows are 41 high from y = 10: row k spans 10 + 41k to 51 + 41k. The delay column is
// x 310 to 430 in the window, the name column 10 to 170.
class RecordListTest : public testing::Test {
 protected:
  // The list is 10,10-510,133: 123 pixels high, exactly three 41-high rows. Three rows fit without
  // a scroll bar.
  RecordListTest() : window(CRect{100, 100, 700, 400}) {
    panel = static_cast<LumoUI::MPanel*>(
        window.manager.AddControl(new LumoUI::MPanel(&window, 50, {0, 0, 600, 300}, 1, 1)));
    list = dynamic_cast<CRecordList*>(
        panel->CreateControl(L"CRecordList", kListId, {10, 10, 510, 133}, L"", 1, 1));
    auto editor = std::make_unique<FakeEditor>();
    fake = editor.get();
    // The list owns the editor from here, and fake stays a non-owning pointer that is valid while
    // the list lives.
    list->SetInPlaceEditor(std::move(editor));
  }
  // Delays 100, 200 and 300. The first two rows share the text A and the code 65.
  void AddThree() {
    list->AddString(L"A", 2, 65, 100);
    list->AddString(L"A", 3, 65, 200);
    list->AddString(L"B", 2, 66, 300);
  }
  std::vector<int> Delays() const {
    std::vector<int> delays;
    for (const RecordItem& item : list->GetRecordItems())
      delays.push_back(item.delay);
    return delays;
  }
  // The mouse moves before the press so the list's hover state matches the click point.
  void Click(int x, int y) {
    window.Headless().MoveMouse(window.id, {x, y});
    window.Headless().Click(window.id, {x, y});
    window.Pump();
  }

  uitest::TestWindow window;
  LumoUI::MPanel* panel;
  CRecordList* list;
  FakeEditor* fake;
};

TEST_F(RecordListTest, AnEmptyListDrawsNothingAndRefusesRowOperations) {
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->UpdateDelayTime(50));
  EXPECT_FALSE(list->DeleteItem(0));
  EXPECT_FALSE(list->SetCurSel(0));
  EXPECT_FALSE(list->ShowEdit());
  window.Settle();
  // Inside the list and outside it, the panel's background alike.
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(200, 30), window.PixelAt(550, 250)));
  Click(200, 30);
  // A press on an empty list still reports NOTIFY_PRESSED, with index -1 cast to unsigned.
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{kListId, LumoUI::NOTIFY_PRESSED, static_cast<unsigned>(-1), 0}}));
}

TEST_F(RecordListTest, RowsKeepTheirFieldsAndTheLastRowTakesUpdatedDelays) {
  AddThree();
  // The selection is row 0, but UpdateDelayTime writes the last row.
  list->SetCurSel(0);
  EXPECT_TRUE(list->UpdateDelayTime(45));
  EXPECT_EQ(Delays(), (std::vector<int>{100, 200, 45}));
  // An oversized delay is stored as kMaxDelay.
  EXPECT_TRUE(list->UpdateDelayTime(99999));
  EXPECT_EQ(Delays().back(), CRecordList::kMaxDelay);
  const RecordItem second = list->GetRecordItem(1);
  EXPECT_EQ(second.text, L"A");
  EXPECT_EQ(second.action, 3);
  EXPECT_EQ(second.code, 65);
  // AddString returns the new row's index, and a negative delay is stored as 0.
  EXPECT_EQ(list->AddString(L"C", 2, 67, -5), 3);
  EXPECT_EQ(Delays().back(), 0);
}

TEST_F(RecordListTest, SwapItemOnBadIndexesDoesNothing) {
  AddThree();
  struct Case {
    int first, second;
    bool swapped;
  };
  // Equal, negative and past-the-end indexes are refused. Only 0 and 2 swap.
  for (const Case& c : {Case{0, 0, false}, Case{-1, 2, false}, Case{0, 3, false},
                        Case{2, -1, false}, Case{0, 2, true}}) {
    EXPECT_EQ(list->SwapItem(c.first, c.second), c.swapped) << c.first << "," << c.second;
  }
  EXPECT_EQ(Delays(), (std::vector<int>{300, 200, 100}));
  EXPECT_FALSE(list->SetCurSel(3));
  EXPECT_FALSE(list->SetCurSel(-2));
  // -1 is accepted and clears the selection; other out-of-range indexes are refused.
  EXPECT_TRUE(list->SetCurSel(-1));
  EXPECT_TRUE(list->SetCurSel(2));
}

TEST_F(RecordListTest, CommittedDelaysSendCode29OnlyWhenChanged) {
  struct Case {
    int old_delay;
    const wchar_t* typed;
    int stored;
    bool sends_29;
  };
  // Each case pairs an old delay with the typed text. Unchanged text sends nothing. Empty text
  // stores 10, with a notice only when the old delay differed. 99999 is stored as 31000, and 0 is
  // kept as 0.
  for (const Case& c :
       {Case{100, L"100", 100, false}, Case{100, L"", 10, true}, Case{10, L"", 10, false},
        Case{100, L"99999", 31000, true}, Case{100, L"0", 0, true}}) {
    // Rebuilt for every case, so each starts from its own old delay with row 0 selected.
    list->DeleteAllItems();
    list->AddString(L"A", 2, 65, c.old_delay);
    list->AddString(L"A", 3, 65, 7);
    list->SetCurSel(0);
    window.notices.clear();
    ASSERT_TRUE(list->ShowEdit());
    // The editor opens on the current delay as text, digits only, at most 5 characters.
    EXPECT_EQ(fake->typed, std::to_wstring(c.old_delay));
    EXPECT_TRUE(fake->look_.digits_only);
    EXPECT_EQ(fake->look_.limit, 5);
    fake->typed = c.typed;
    EXPECT_EQ(list->OnControlKeyDown(platform::VK_RETURN, 1, 0), 1);  // Enter commits
    EXPECT_FALSE(fake->open);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetRecordItem(0).delay, c.stored) << c.typed;
    const std::vector<Notice> expected =
        c.sends_29 ? std::vector<Notice>{{kListId, LumoUI::NOTIFY_EDIT_CLOSED, 0, 0}}
                   : std::vector<Notice>{};
    EXPECT_EQ(window.notices, expected) << c.typed;
  }
}

TEST_F(RecordListTest, TheEditorWorksOnTheSelectedRowNotTheHoveredOne) {
  AddThree();
  list->SetCurSel(0);
  // y 112 lies in row 2 (92..133), while row 0 stays selected.
  window.Headless().MoveMouse(window.id, {60, 10 + 2 * 41 + 20});  // hover row 2
  window.Pump();
  ASSERT_EQ(list->GetHoverItem(), 2);
  ASSERT_TRUE(list->ShowEdit());
  EXPECT_EQ(fake->typed, L"100");
  fake->typed = L"555";
  list->SetControlFocus(0);  // losing the focus commits
  EXPECT_EQ(Delays(), (std::vector<int>{555, 200, 300}));
}

TEST_F(RecordListTest, APressOnTheDelayColumnOpensTheEditorOverThatRow) {
  AddThree();
  // x 350 is in the delay column (310..430), and y 71 is in row 1 (51..92). One press selects the
  // row and opens the editor.
  Click(350, 10 + 41 + 20);
  EXPECT_EQ(list->GetCurSel(), 1);
  ASSERT_TRUE(fake->open);
  EXPECT_EQ(list->GetEditRow(), 1);
  EXPECT_EQ(fake->typed, L"200");
  // Font size 14 in a 41-high row from y 51: from 51 + 13 - 3 to that + 17.
  EXPECT_EQ(fake->opened_at, CRect(310, 61, 430, 78));
  // Another row commits it.
  fake->typed = L"250";
  // A press in another row's name column commits 250 to row 1, selects row 0 and opens no editor.
  Click(60, 10 + 20);
  EXPECT_FALSE(fake->open);
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(Delays(), (std::vector<int>{100, 250, 300}));
}

TEST_F(RecordListTest, DeletingRowsClosesAnOpenEditorWithoutWriting) {
  AddThree();
  list->SetCurSel(2);
  ASSERT_TRUE(list->ShowEdit());
  fake->typed = L"7";
  // Deleting closes the editor without writing and leaves no selection. The later CommitEdit and
  // focus loss then have nothing to write and send no notice.
  EXPECT_TRUE(list->DeleteItem(2));
  EXPECT_FALSE(fake->open);
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetCurSel(), -1);
  list->CommitEdit();
  list->SetControlFocus(0);
  EXPECT_EQ(Delays(), (std::vector<int>{100, 200}));
  EXPECT_TRUE(window.notices.empty());

  list->SetCurSel(0);
  ASSERT_TRUE(list->ShowEdit());
  // Clearing all rows closes an open editor the same way.
  list->DeleteAllItems();
  EXPECT_FALSE(fake->open);
  EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(RecordListTest, TheWheelScrollsOnlyALongListAndCommitsAnOpenEdit) {
  AddThree();
  // Three rows fill the 123 pixel height exactly, so no bar is shown.
  ASSERT_FALSE(list->GetVerticalBar()->IsVisible());
  list->SetCurSel(0);
  ASSERT_TRUE(list->ShowEdit());
  window.Headless().Wheel(window.id, {60, 30}, -120);
  window.Pump();
  EXPECT_TRUE(fake->open);  // nothing to scroll: the edit stays
  // Eight rows need 328 pixels, so the bar appears.
  for (int i = 0; i < 5; ++i)
    list->AddString(L"X", 2, 88, 1);
  ASSERT_TRUE(list->GetVerticalBar()->IsVisible());
  fake->typed = L"42";
  // Once scrolling is possible, the wheel commits 42 to row 0 and scrolls by 10 pixels.
  window.Headless().Wheel(window.id, {60, 30}, -120);
  window.Pump();
  EXPECT_FALSE(fake->open);
  EXPECT_EQ(list->GetRecordItem(0).delay, 42);
  EXPECT_EQ(list->GetScrollPos().y, 10);
}

TEST_F(RecordListTest, RightReleaseOverARowSelectsAndReportsIt) {
  AddThree();
  // y 56 lies in row 1 (51..92). A right release there selects the row and reports its index.
  window.Headless().MoveMouse(window.id, {60, 10 + 41 + 5});
  window.Headless().ReleaseButton(window.id, platform::HeadlessWindows::Button::Right,
                                  {60, 10 + 41 + 5});
  window.Pump();
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(window.notices, (std::vector<Notice>{{kListId, LumoUI::NOTIFY_RIGHT_RELEASED, 1, 0}}));
}

}  // namespace

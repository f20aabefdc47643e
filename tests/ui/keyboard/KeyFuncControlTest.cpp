#include <gtest/gtest.h>

#include "tests/ui/support/SkinFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/core/Tooltip.h"
#include "ui/widgets/MScroll.h"
#include "ui/widgets/keyboard/KeyFuncControl.h"

namespace {

using LumoUI::CRect;
using LumoUI::KeyFuncControl;
using uitest::Notice;

constexpr unsigned kPickerId = 69;
constexpr unsigned kBetweenCaps = static_cast<unsigned>(-1);
// Cap frames: normal, hover, selected, unused.
constexpr uint32_t kNormal = 0xFF303030, kHover = 0xFF3060A0, kSelected = 0xFFC03030;
constexpr int kLeft = 10, kTop = 20;

// The picker at (10, 20) of a window big enough for its whole keyboard.
class KeyFuncControlTest : public testing::Test {
 protected:
  void SetUp() override {
    skins.WriteStrip("img_customkey.png", {kNormal, kHover, kSelected, 0xFF00FF00}, 36, 28);
    skins.WriteStrip("icon/icon_cal.png", {0xFFFFFFFF}, 20, 20);
    picker = dynamic_cast<KeyFuncControl*>(window.manager.CreateControl(
        L"KeyFuncControl", kPickerId, {kLeft, kTop, kLeft + 949, kTop + 270}, L"", 1, 1));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->SetImage(L"img_customkey.png", 4));
    picker->InitItemInfo();
    ASSERT_EQ(picker->GetItemCount(), KeyFuncControl::kItemCount);
  }

  // The middle of the first cap with `value`, in the window.
  platform::Point CapCentre(int value) {
    const CRect cap = picker->GetItemScreenRect(picker->FindItem(value));
    EXPECT_FALSE(cap.IsRectEmpty()) << "no cap " << value;
    return {(cap.left + cap.right) / 2, (cap.top + cap.bottom) / 2};
  }
  void Move(platform::Point point) {
    window.Headless().MoveMouse(window.id, point);
    window.Pump();
  }
  void Press(platform::Point point) {
    window.Headless().MoveMouse(window.id, point);
    window.Headless().Click(window.id, point);
    window.Pump();
  }
  // What the last press picked: its value, or -1 when GetCurItemData gives nothing.
  int Picked() {
    int first = 7, value = 0, value2 = 0, value3 = 0;
    std::wstring label;
    if (!picker->GetCurItemData(first, value, value2, value3, label)) return -1;
    EXPECT_EQ(first, 7) << "the first argument is the caller's";
    return value;
  }
  std::vector<Notice> Presses() {
    std::vector<Notice> presses;
    for (const Notice& notice : window.notices)
      if (notice.code == LumoUI::NOTIFY_PRESSED) presses.push_back(notice);
    return presses;
  }
  bool TooltipShown(std::wstring* text = nullptr) {
    LumoUI::Tooltip* tip = window.manager.GetToolTip();
    if (text && tip) *text = tip->Text();
    return tip && tip->IsShown();
  }

  uitest::SkinFolder skins;
  uitest::TestWindow window{{0, 0, 1000, 320}};
  KeyFuncControl* picker = nullptr;
};

TEST_F(KeyFuncControlTest, TheTableHoldsTheWholeKeyboardAndTheIconRow) {
  // The content spans 903 x 236.
  CRect extent;
  for (int i = 0; i < picker->GetItemCount(); ++i)
    extent = extent.Union(picker->GetItem(i).rect);
  EXPECT_EQ(extent, CRect(0, 0, 903, 236));
  // The icon row first, each function once, with no label until the program names it.
  for (int i = 0; i < 18; ++i) {
    const KeyFuncControl::Item item = picker->GetItem(i);
    EXPECT_GE(item.value, 232);
    EXPECT_LE(item.value, 249);
    EXPECT_TRUE(item.label.empty());
    EXPECT_EQ(item.rect, CRect(50 * i, 0, 50 * i + 43, 28));
  }
  // The twin caps are separate items with their own values.
  struct Twin {
    const wchar_t* label;
    int main, other;
  };
  for (const Twin& twin : {Twin{L"Enter", 40, 88}, Twin{L"-", 45, 86}, Twin{L"Shift", 225, 229}}) {
    const int main = picker->FindItem(twin.main), other = picker->FindItem(twin.other);
    ASSERT_GE(main, 0);
    ASSERT_GE(other, 0);
    EXPECT_NE(main, other);
    EXPECT_EQ(picker->GetItem(main).label, twin.label);
    EXPECT_EQ(picker->GetItem(other).label, twin.label);
  }
  // The loaded icon is there; a picture the skin lacks leaves its cap empty but present.
  EXPECT_TRUE(picker->GetItem(picker->FindItem(242)).icon);
  EXPECT_FALSE(picker->GetItem(picker->FindItem(249)).icon);
  EXPECT_EQ(picker->GetItem(picker->FindItem(49)).label, L"\\");
}

TEST_F(KeyFuncControlTest, APressPicksTheCapUnderThePressPoint) {
  struct Case {
    const char* what;
    platform::Point hover;  // where the mouse was last seen moving
    platform::Point press;
    int picked;  // -1: nothing
  };
  const CRect q = picker->GetItemScreenRect(picker->FindItem(20));
  const Case cases[] = {
      {"on A", CapCentre(4), CapCentre(4), 4},
      {"on the calculator", CapCentre(242), CapCentre(242), 242},
      // The cap under the press, not the one last hovered.
      {"on B after hovering A", CapCentre(4), CapCentre(5), 5},
      // Between Tab and Q: nothing is picked, and the earlier pick is gone.
      {"between caps", CapCentre(43), {q.left - 2, (q.top + q.bottom) / 2}, -1},
      {"on the keypad Enter", CapCentre(88), CapCentre(88), 88},
      {"on the main Enter", CapCentre(40), CapCentre(40), 40},
  };
  for (const Case& c : cases) {
    window.notices.clear();
    Move(c.hover);
    window.Headless().Click(window.id, c.press);
    window.Pump();
    EXPECT_EQ(Picked(), c.picked) << c.what;
    const auto presses = Presses();
    ASSERT_EQ(presses.size(), 1u) << c.what;
    EXPECT_EQ(presses[0].id, kPickerId);
    EXPECT_EQ(presses[0].wparam,
              c.picked < 0 ? kBetweenCaps : static_cast<unsigned>(picker->FindItem(c.picked)))
        << c.what;
    EXPECT_EQ(picker->GetClickedItem(), c.picked < 0 ? -1 : picker->FindItem(c.picked));
  }
}

TEST_F(KeyFuncControlTest, PressesOutsideOrWhileDisabledAreNotReported) {
  Press({kLeft + 940, kTop + 260});  // inside the control, below every cap
  EXPECT_EQ(Presses().size(), 1u);
  window.notices.clear();
  picker->SetEnabled(0);
  Press(CapCentre(4));
  EXPECT_TRUE(Presses().empty());
  EXPECT_EQ(Picked(), -1);
}

TEST_F(KeyFuncControlTest, MarkingAndClearingResetThePick) {
  Press(CapCentre(4));
  ASSERT_EQ(Picked(), 4);
  picker->SetItemCheckByItemData(5, 0, 0);
  EXPECT_EQ(picker->GetMarkedItem(), picker->FindItem(5));
  EXPECT_EQ(Picked(), -1) << "a mark clears the last press";
  // Values that no cap has in all three mark nothing.
  picker->SetItemCheckByItemData(5, 1, 0);
  EXPECT_EQ(picker->GetMarkedItem(), -1);
  picker->SetItemCheckByItemData(5, 0, 0);
  picker->SetItemCheckByItemData(0, 0, 0);
  EXPECT_EQ(picker->GetMarkedItem(), -1);

  // Clearing and refilling leave no stale index behind.
  Move(CapCentre(6));
  Press(CapCentre(6));
  picker->SetItemCheckByItemData(7, 0, 0);
  ASSERT_GE(picker->GetHoverItem(), 0);
  const platform::Point a = CapCentre(4);
  picker->ClearItems();
  EXPECT_EQ(picker->GetItemCount(), 0);
  EXPECT_EQ(picker->GetHoverItem(), -1);
  EXPECT_EQ(picker->GetClickedItem(), -1);
  EXPECT_EQ(picker->GetMarkedItem(), -1);
  EXPECT_EQ(Picked(), -1);
  window.Settle();  // drawing with no items is fine
  Press(a);
  EXPECT_EQ(Picked(), -1);
  picker->InitItemInfo();
  Press(a);
  picker->SetItemCheckByItemData(4, 0, 0);
  Move(a);
  picker->InitItemInfo();
  EXPECT_EQ(picker->GetHoverItem(), -1);
  EXPECT_EQ(picker->GetClickedItem(), -1);
  EXPECT_EQ(picker->GetMarkedItem(), -1);
  EXPECT_EQ(Picked(), -1);
}

TEST_F(KeyFuncControlTest, OnlyNamedMultimediaCapsShowTheirTooltip) {
  picker->SetItemDesc(242, L"Calculator");
  picker->SetItemDesc(999, L"nobody");  // no such value: nothing changes
  EXPECT_EQ(picker->FindItem(999), -1);
  EXPECT_EQ(picker->GetItem(picker->FindItem(242)).label, L"Calculator");

  // The first move finds the cap, the next one over it shows the tip.
  Move(CapCentre(242));
  Move({CapCentre(242).x + 1, CapCentre(242).y});
  std::wstring text;
  EXPECT_TRUE(TooltipShown(&text));
  EXPECT_EQ(text, L"Calculator");
  EXPECT_EQ(picker->GetTooltipItem(), picker->FindItem(242));

  // F1 is a keyboard cap: no tip, and the calculator's goes.
  Move(CapCentre(58));
  Move({CapCentre(58).x + 1, CapCentre(58).y});
  EXPECT_FALSE(TooltipShown());
  EXPECT_EQ(picker->GetTooltipItem(), -1);
  // An icon cap without a name shows none either.
  Move(CapCentre(240));
  Move({CapCentre(240).x + 1, CapCentre(240).y});
  EXPECT_FALSE(TooltipShown());
}

TEST_F(KeyFuncControlTest, CapsShowNormalHoverAndSelectedFrames) {
  picker->SetItemCheckByItemData(4, 0, 0);  // A marked
  Move(CapCentre(5));                       // B hovered
  window.Settle();
  const auto inside = [&](int value) {
    const CRect cap = picker->GetItemScreenRect(picker->FindItem(value));
    return window.PixelAt(cap.left + 3, cap.top + 3);  // away from the label
  };
  EXPECT_TRUE(uitest::SameColor(inside(4), kSelected)) << std::hex << inside(4);
  EXPECT_TRUE(uitest::SameColor(inside(5), kHover)) << std::hex << inside(5);
  EXPECT_TRUE(uitest::SameColor(inside(6), kNormal)) << std::hex << inside(6);
  // The wide Space cap keeps its frame colour across its whole width.
  const CRect space = picker->GetItemScreenRect(picker->FindItem(44));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(space.left + 3, space.top + 3), kNormal));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(space.right - 4, space.bottom - 4), kNormal));
  // Between caps the window's own background shows.
  const CRect a = picker->GetItemScreenRect(picker->FindItem(4));
  EXPECT_FALSE(uitest::SameColor(window.PixelAt(a.left - 2, a.top + 3), kNormal));
}

TEST_F(KeyFuncControlTest, TheWheelIsSwallowed) {
  EXPECT_EQ(picker->OnControlScroll(0, 1, {kLeft + 5, kTop + 5}), 1);
  EXPECT_EQ(picker->GetScrollPos(), (LumoUI::CPoint{0, 0}));
  EXPECT_FALSE(picker->GetVerticalBar()->IsVisible());
}

}  // namespace

/*
 * Tests the colour pickers' factory entries and CColorButton, a checkable colour swatch grouped by
 * name. The fixture's Make creates a button through the window manager, sets its group and sets
 * its check through SetControlCheck. SetControlCheck leaves the group alone, so several buttons of
 * one group can start checked. Tests then press, move and release through headless input, pump the
 * window, and compare each button's check and state. They also compare the notice codes, reduced
 * to a plain list by Codes.
 */
#include <gtest/gtest.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/core/ControlFactory.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/colour/CColorButton.h"
#include "ui/widgets/colour/CColorPalette.h"
#include "ui/widgets/colour/CColorSelect.h"
#include "ui/widgets/colour/CirclePalette.h"
#include "ui/widgets/colour/MPalette.h"

namespace {

using LumoUI::CColorButton;
using LumoUI::CRect;
using Button = platform::HeadlessWindows::Button;
using uitest::Notice;

class ColourButtonTest : public testing::Test {
 protected:
  CColorButton* Make(unsigned id, CRect rect, const wchar_t* group, int check = 0) {
    auto* button = dynamic_cast<CColorButton*>(
        window.manager.CreateControl(L"CColorButton", id, rect, L"", 1, 1));
    // EXPECT_NE rather than ASSERT_NE, because gtest's fatal assertions can be used only in
    // functions that return void.
    EXPECT_NE(button, nullptr);
    button->SetGroupName(group);
    button->SetControlCheck(check);
    return button;
  }
  std::vector<unsigned> Codes() const {
    std::vector<unsigned> codes;
    for (const Notice& n : window.notices)
      codes.push_back(n.code);
    return codes;
  }

  uitest::TestWindow window;
};

TEST(ColourWidgetFactoryTest, EveryPickerIsMadeByItsNameForWindowsAndContainers) {
  uitest::TestWindow window;
  struct Case {
    const wchar_t* name;
    bool disabled_stays_disabled;
  };
  const Case cases[] = {{L"CColorButton", true},
                        {L"CirclePalette", false},
                        {L"MPalette", false},
                        {L"CColorSelect", false},
                        {L"CColorPalette", false}};
  auto* panel = dynamic_cast<LumoUI::MPanel*>(
      window.manager.CreateControl(L"MTabLayout", 1, {0, 0, 300, 200}, L"", 1, 1));
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    // Each name is made both by the window manager and by the panel, with visible and enabled at
    // 0; in the table only CColorButton stays disabled.
    for (bool in_panel : {false, true}) {
      LumoUI::MControl* control =
          in_panel ? panel->CreateControl(c.name, 9, {0, 0, 40, 40}, L"", 0, 0)
                   : window.manager.CreateControl(c.name, 9, {0, 0, 40, 40}, L"", 0, 0);
      ASSERT_NE(control, nullptr) << c.name;
      EXPECT_FALSE(control->IsVisible()) << c.name;
      EXPECT_EQ(!control->IsEnabled(), c.disabled_stays_disabled) << c.name;
    }
  }
  // CirclePalette is created even from an empty rectangle.
  EXPECT_NE(dynamic_cast<LumoUI::CirclePalette*>(
                window.manager.CreateControl(L"CirclePalette", 2, {}, L"", 1, 1)),
            nullptr);
}

// A press checks the button and unchecks its group's other visible, enabled buttons only.
TEST_F(ColourButtonTest, PressChecksItAndClearsOnlyItsOwnGroup) {
  CColorButton* pressed = Make(1, {10, 10, 30, 30}, L"a");
  CColorButton* same_group = Make(2, {40, 10, 60, 30}, L"a", 1);
  CColorButton* other_group = Make(3, {70, 10, 90, 30}, L"b", 1);
  CColorButton* hidden = Make(4, {100, 10, 120, 30}, L"a", 1);
  CColorButton* disabled = Make(5, {130, 10, 150, 30}, L"a", 1);
  hidden->SetVisible(0);
  disabled->SetEnabled(0);

  // (20, 20) lies inside pressed alone, whose rectangle runs 10..30 on both axes.
  window.Headless().Click(window.id, {20, 20});
  window.Pump();
  EXPECT_EQ(pressed->GetCheck(), 1);
  EXPECT_EQ(same_group->GetCheck(), 0);
  EXPECT_EQ(other_group->GetCheck(), 1);
  EXPECT_EQ(hidden->GetCheck(), 1);
  EXPECT_EQ(disabled->GetCheck(), 1);
  // A full click gives a pressed notice followed by a clicked notice.
  EXPECT_EQ(Codes(), (std::vector<unsigned>{LumoUI::NOTIFY_PRESSED, LumoUI::NOTIFY_CLICKED}));
}

TEST_F(ColourButtonTest, ReleaseOutsideTakesThePressBack) {
  CColorButton* pressed = Make(1, {10, 10, 30, 30}, L"a");
  CColorButton* was_checked = Make(2, {40, 10, 60, 30}, L"a", 1);
  window.Headless().PressButton(window.id, Button::Left, {20, 20});
  window.Pump();
  EXPECT_EQ(pressed->GetCheck(), 1);
  EXPECT_EQ(was_checked->GetCheck(), 0);
  // Moving off the button before the release cancels the press: its own check and the group's
  // earlier check come back, and no clicked notice follows the pressed one.
  window.Headless().MoveMouse(window.id, {200, 200});
  window.Headless().ReleaseButton(window.id, Button::Left, {200, 200});
  window.Pump();
  EXPECT_EQ(pressed->GetCheck(), 0);
  EXPECT_EQ(pressed->GetState(), CColorButton::StateNormal);
  EXPECT_EQ(was_checked->GetCheck(), 1);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{LumoUI::NOTIFY_PRESSED}));

  // Pressed again where it already was checked, and taken back: it stays checked.
  window.notices.clear();
  // SetCheck, unlike SetControlCheck, clears the rest of the group, so was_checked drops to 0.
  pressed->SetCheck(1);
  EXPECT_EQ(was_checked->GetCheck(), 0);
  window.Headless().PressButton(window.id, Button::Left, {20, 20});
  window.Headless().MoveMouse(window.id, {200, 200});
  window.Headless().ReleaseButton(window.id, Button::Left, {200, 200});
  window.Pump();
  // A cancelled press restores the check the button had before the press, here 1, and the group
  // stays as it was.
  EXPECT_EQ(pressed->GetCheck(), 1);
  EXPECT_EQ(was_checked->GetCheck(), 0);
}

TEST_F(ColourButtonTest, SetCheckWorksOnlyWhileEnabled) {
  CColorButton* button = Make(1, {10, 10, 30, 30}, L"a");
  CColorButton* other = Make(2, {40, 10, 60, 30}, L"a", 1);
  button->SetEnabled(0);
  // While disabled, SetCheck returns 0 and the button stays in StateDisabled; enabled again,
  // SetCheck returns 1 and clears the other button of group a.
  EXPECT_EQ(button->SetCheck(1), 0);
  EXPECT_EQ(button->GetState(), CColorButton::StateDisabled);
  button->SetEnabled(1);
  EXPECT_EQ(button->SetCheck(1), 1);
  EXPECT_EQ(other->GetCheck(), 0);
  // SetControlCheck leaves the group alone.
  other->SetControlCheck(1);
  EXPECT_EQ(button->GetCheck(), 1);
}

TEST_F(ColourButtonTest, DrawsItsColourWithAFrameWhenHoveredAndTheBorderStyle) {
  CColorButton* plain = Make(1, {10, 10, 40, 40}, L"a");
  // COLORREF holds blue, green, red from high to low, so 0x0000FF is red and shows as ARGB
  // 0xFFFF0000.
  plain->SetColor(0x0000FF);  // red
  CColorButton* bordered = Make(2, {60, 10, 90, 40}, L"b");
  bordered->SetColor(0xFF0000);  // blue
  bordered->SetBorderStyle(1);
  window.Settle();
  const uint32_t back = window.PixelAt(200, 200);
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(25, 25), 0xFFFF0000));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(12, 25), 0xFFFF0000));  // inset by 2
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(11, 25), back));
  // With the border style, the bordered button draws a light line at x 60 and a dark line at x 61,
  // and its blue fill is in place by x 63.
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(60, 25), 0xFFEBEBEB));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(61, 25), 0xFF050505));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(63, 25), 0xFF0000FF));

  // Hovering paints the frame colour over the two-pixel inset, x 11 and 12, so the red fill now
  // starts at x 13.
  window.Headless().MoveMouse(window.id, {25, 25});
  window.Settle();
  EXPECT_EQ(plain->GetState(), CColorButton::StateHover);
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(11, 25), CColorButton::kFrameArgb));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(12, 25), CColorButton::kFrameArgb));
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(13, 25), 0xFFFF0000));
}

}  // namespace

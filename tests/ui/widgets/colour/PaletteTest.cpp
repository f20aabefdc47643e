/*
 * Tests the HSL conversion and three colour pickers that use it. HslColourTest round-trips fixed
 * colours through ColorRefFromHsl and HslFromColorRef. MPaletteTest drives an MPalette whose field
 * picks hue across and lightness down and whose side bar sets saturation, through headless press,
 * drag and release. ColorSelectTest checks a row of swatches chosen by index or by click.
 * ColorPaletteTest checks that a CColorPalette keeps its swatches, spin boxes, hex field, palette
 * and preview on one colour and reports each change to its parent.
 */
#include <gtest/gtest.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MSpinButton.h"
#include "ui/widgets/colour/CColorButton.h"
#include "ui/widgets/colour/CColorPalette.h"
#include "ui/widgets/colour/CColorSelect.h"
#include "ui/widgets/colour/HslColour.h"
#include "ui/widgets/colour/MPalette.h"

namespace {

using LumoUI::COLORREF;
using LumoUI::CPoint;
using LumoUI::CRect;
using LumoUI::HslColour;
using LumoUI::MPalette;
using LumoUI::NOTIFY_COLOR_CHANGED;
using Button = platform::HeadlessWindows::Button;
using uitest::Notice;

TEST(HslColourTest, KnownColoursBothWays) {
  struct Case {
    HslColour hsl;
    COLORREF colour;
  };
  // Lightness 100 with saturation 200 gives the pure hues; with saturation 0, lightness 100 gives
  // 0x808080 and 200 gives white.
  const Case cases[] = {
      {{0, 200, 100}, 0x0000FF},   {{120, 200, 100}, 0x00FF00}, {{240, 200, 100}, 0xFF0000},
      {{60, 200, 100}, 0x00FFFF},  {{0, 0, 200}, 0xFFFFFF},     {{0, 0, 0}, 0x000000},
      {{180, 200, 100}, 0xFFFF00}, {{0, 0, 100}, 0x808080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LumoUI::ColorRefFromHsl(c.hsl), c.colour) << std::hex << c.colour;
    // Converting each colour to HSL and back must return the exact same COLORREF.
    EXPECT_EQ(LumoUI::ColorRefFromHsl(LumoUI::HslFromColorRef(c.colour)), c.colour)
        << std::hex << c.colour;
  }
}

// A 300 x 170 palette at (10, 10): the field is (10, 10) to (272, 160), the bar (304, 10) to
// (320, 160).
class MPaletteTest : public testing::Test {
 protected:
  MPaletteTest() {
    palette = dynamic_cast<MPalette*>(
        window.manager.CreateControl(L"MPalette", 620, {10, 10, 320, 180}, L"", 1, 1));
  }
  void Press(CPoint at) {
    window.Headless().PressButton(window.id, Button::Left, {at.x, at.y});
    window.Pump();
  }
  void Move(CPoint at) {
    window.Headless().MoveMouse(window.id, {at.x, at.y});
    window.Pump();
  }
  void Release(CPoint at) {
    window.Headless().ReleaseButton(window.id, Button::Left, {at.x, at.y});
    window.Pump();
  }

  uitest::TestWindow window;
  MPalette* palette = nullptr;
};

TEST_F(MPaletteTest, FieldAndBarSitWhereTheyShould) {
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->GetFieldRect(), CRect(10, 10, 282, 160));
  EXPECT_EQ(palette->GetBarRect(), CRect(304, 10, 320, 160));
  // A fresh palette starts at hue 180, saturation 200 and lightness 120.
  EXPECT_EQ(palette->GetHsl(), (HslColour{180, 200, 120}));
}

TEST_F(MPaletteTest, APressInTheFieldPicksHueAndLightnessAndShowsThatColour) {
  // Hue is 136 * 360 / 272 = 180, and lightness is 20 + 75 * 180 / 150 = 110, with lightness
  // growing downward from the field's top.
  Press({10 + 136, 10 + 75});  // half way across, half way down
  Release({10 + 136, 10 + 75});
  EXPECT_EQ(palette->GetHsl(), (HslColour{180, 200, 110}));
  const COLORREF picked = palette->GetSelectColor();
  ASSERT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(window.notices[0], (Notice{620, NOTIFY_COLOR_CHANGED, picked, 0}));
  // The thumb is centred on the press point itself.
  EXPECT_EQ(palette->GetThumbPos(), CPoint(146, 85));
  // The field under the thumb's centre shows the colour picked there.
  window.Settle();
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(146, 85), LumoUI::ArgbFromColorRef(picked), 8));
  // The same press again changes nothing and says nothing.
  Press({146, 85});
  Release({146, 85});
  EXPECT_EQ(window.notices.size(), 1u);
}

TEST_F(MPaletteTest, NeverReportsLightnessBelow20) {
  // Presses run from the top of the field to its bottom, and each is dragged 30 pixels above the
  // field. That drag is ignored, so the value set by the press stands.
  for (int y : {10, 11, 12, 20, 159}) {
    Press({60, y});
    Move({60, y - 30});  // dragged above the field: ignored
    Release({60, y - 30});
    EXPECT_GE(palette->GetHsl().lightness, MPalette::kLowestLightness) << y;
    // The colour's own lightness is allowed one less, for rounding on the way from HSL to COLORREF
    // and back.
    EXPECT_GE(LumoUI::HslFromColorRef(palette->GetSelectColor()).lightness,
              MPalette::kLowestLightness - 1)
        << y;
  }
  for (const Notice& notice : window.notices)
    EXPECT_GE(LumoUI::HslFromColorRef(notice.wparam).lightness, MPalette::kLowestLightness - 1);
  Press({60, 10});
  EXPECT_EQ(palette->GetHsl().lightness, MPalette::kLowestLightness);
  EXPECT_NE(palette->GetSelectColor(), 0u);
}

TEST_F(MPaletteTest, AFieldDragFollowsAndTellsTheParent) {
  // The press and the move to (200, 50) each report a colour, two notices in all. The move to x
  // 400 lies outside the control, which ends at 320, and is dropped.
  Press({20, 50});
  Move({200, 50});
  Move({400, 50});  // outside the control: ignored
  Release({400, 50});
  EXPECT_EQ(palette->GetThumbPos(), CPoint(200, 50));
  ASSERT_EQ(window.notices.size(), 2u);
  EXPECT_EQ(window.notices.back().wparam, palette->GetSelectColor());
}

TEST_F(MPaletteTest, TheBarSetsTheSaturation) {
  // Saturation runs from 0 at the top of the bar to 200 at its bottom. Unlike a field drag, the
  // move to y 500 counts and is clamped, so press and two moves make three notices.
  Press({310, 10});  // top of the bar: grey
  EXPECT_EQ(palette->GetHsl().saturation, 0);
  const COLORREF grey = palette->GetSelectColor();
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  Move({310, 85});
  Move({310, 500});  // a bar drag follows anywhere, clamped
  Release({310, 500});
  EXPECT_EQ(palette->GetHsl().saturation, 200);
  EXPECT_EQ(window.notices.size(), 3u);
}

TEST_F(MPaletteTest, SetSelectColorKeepsTheColourAndPlacesTheThumb) {
  // Green is hue 120, lightness 100: x = 10 + 272 * 120 / 360 = 100, and y = 10 + (100 - 20) * 150
  // / 180 = 76 in integer arithmetic.
  palette->SetSelectColor(0x00FF00);
  EXPECT_EQ(palette->GetSelectColor(), 0x00FF00u);
  EXPECT_EQ(palette->GetHsl(), (HslColour{120, 200, 100}));
  EXPECT_EQ(palette->GetThumbPos(), CPoint(10 + 272 * 120 / 360, 10 + 80 * 150 / 180));
  palette->SetSelectColor(0);  // black sits at the top, not above it
  EXPECT_EQ(palette->GetThumbPos().y, 10);
  EXPECT_TRUE(window.notices.empty());
}

TEST_F(MPaletteTest, FieldsWithoutAreaAreGuarded) {
  // Heights of zero and below are ignored, so the default of 150 stays.
  palette->SetPalletHeight(0);
  palette->SetPalletHeight(-4);
  EXPECT_EQ(palette->GetPalletHeight(), 150);
  // Narrower than the bar and its margin: no field to pick from, nothing divides by zero.
  palette->SetRect({10, 10, 40, 180});
  EXPECT_LE(palette->GetFieldRect().Width(), 0);
  Press({12, 50});
  Release({12, 50});
  palette->SetSelectColor(0x123456);
  window.Settle();
  EXPECT_TRUE(window.notices.empty());
}

TEST(ColorSelectTest, SwatchesCheckByIndexAndReportTheirColour) {
  uitest::TestWindow window;
  auto* select = dynamic_cast<LumoUI::CColorSelect*>(
      window.manager.CreateControl(L"CColorSelect", 70, {10, 10, 200, 40}, L"", 1, 1));
  ASSERT_NE(select, nullptr);
  // Swatches are 20 pixels square and start 5 pixels below the control's top, the first at (10,
  // 15) to (30, 35).
  EXPECT_EQ(select->GetSwatch(0)->GetRect(), CRect(10, 15, 30, 35));
  struct Step {
    int index;
    int checked_after;
  };
  // Index 6 is the highest accepted; 7, -2 and 100 leave the check on 6, and -1 clears it.
  for (const Step& step :
       std::vector<Step>{{3, 3}, {6, 6}, {7, 6}, {-2, 6}, {100, 6}, {-1, -1}, {0, 0}}) {
    select->SetColorIndex(step.index);
    EXPECT_EQ(select->GetColorIndex(), step.checked_after) << step.index;
  }
  const CRect blue = select->GetSwatch(2)->GetRect();
  window.Headless().Click(window.id, {blue.left + 5, blue.top + 5});
  window.Pump();
  // The click on swatch 2 reports its index as wparam and its colour as the last field.
  EXPECT_EQ(window.notices, (std::vector<Notice>{{70, NOTIFY_COLOR_CHANGED, 2, 0xFF0000}}));
  EXPECT_EQ(select->GetColorIndex(), 2);
  EXPECT_EQ(select->GetSelectColor(), 0xFF0000u);
}

class ColorPaletteTest : public testing::Test {
 protected:
  ColorPaletteTest() {
    picker = dynamic_cast<LumoUI::CColorPalette*>(
        window.manager.CreateControl(L"CColorPalette", 600, {5, 5, 330, 215}, L"", 1, 1));
  }
  std::vector<int> Spins() const {
    return {picker->GetSpin(0)->GetValue(), picker->GetSpin(1)->GetValue(),
            picker->GetSpin(2)->GetValue()};
  }
  void ClickAt(CRect rect) {
    window.Headless().Click(window.id, {rect.left + 3, rect.top + 3});
    window.Pump();
  }
  // Clicks the hex field to open its editor, erases six characters with backspace to clear the
  // six-digit text, then types the new text.
  void TypeIntoHex(const std::wstring& text) {
    ClickAt(picker->GetHexEdit()->GetRect());
    ASSERT_TRUE(picker->GetHexEdit()->IsEditOpen());
    for (int i = 0; i < 6; ++i)
      window.Headless().TypeKey(platform::VK_BACK);
    window.Headless().TypeText(text);
    window.Pump();
  }

  uitest::TestWindow window;
  LumoUI::CColorPalette* picker = nullptr;
};

TEST_F(ColorPaletteTest, StartsWithThePreviewColourEverywhere) {
  ASSERT_NE(picker, nullptr);
  // As a COLORREF 0x00E1FF is red FF, green E1, blue 00, so the spin boxes read red, green, blue
  // in that order and the hex field shows FFE100.
  EXPECT_EQ(picker->GetSelectColor(), 0x00E1FFu);
  EXPECT_EQ(Spins(), (std::vector<int>{0xFF, 0xE1, 0x00}));
  EXPECT_EQ(picker->GetHexEdit()->GetEditText(), L"FFE100");
  EXPECT_EQ(picker->GetPalette()->GetSelectColor(), 0x00E1FFu);
  EXPECT_EQ(picker->GetPreview()->GetCheck(), 1);
  EXPECT_EQ(picker->GetPalette()->GetRect(), CRect(5, 27, 238, 211));
  EXPECT_EQ(picker->GetPalette()->GetPalletHeight(), 182);
}

TEST_F(ColorPaletteTest, EveryChildKeepsTheOthersInStep) {
  // A swatch.
  ClickAt(picker->GetSwatch(5)->GetRect());
  EXPECT_EQ(picker->GetSelectColor(), 0xFC1517u);
  EXPECT_EQ(Spins(), (std::vector<int>{0x17, 0x15, 0xFC}));
  EXPECT_EQ(picker->GetHexEdit()->GetEditText(), L"1715FC");
  EXPECT_EQ(picker->GetPalette()->GetSelectColor(), 0xFC1517u);
  EXPECT_EQ(picker->GetPreview()->GetColor(), 0xFC1517u);

  // The red spin box's up arrow.
  ClickAt(picker->GetSpin(0)->UpArrowRect());
  // One step up on the red spin box adds 1 to red, 0x17 becoming 0x18, and the hex field and the
  // palette follow.
  EXPECT_EQ(picker->GetSelectColor(), 0xFC1518u);
  EXPECT_EQ(picker->GetHexEdit()->GetEditText(), L"1815FC");
  EXPECT_EQ(picker->GetPalette()->GetSelectColor(), 0xFC1518u);

  // The palette.
  const CRect field = picker->GetPalette()->GetFieldRect();
  ClickAt(field);
  // The colour depends on the palette's own mapping, so the test reads it back and checks that the
  // picker and spins agree with it.
  const COLORREF picked = picker->GetPalette()->GetSelectColor();
  EXPECT_EQ(picker->GetSelectColor(), picked);
  EXPECT_EQ(Spins(), (std::vector<int>{static_cast<int>(picked & 0xFF),
                                       static_cast<int>((picked >> 8) & 0xFF),
                                       static_cast<int>((picked >> 16) & 0xFF)}));

  // The hex field, typed into.
  TypeIntoHex(L"0a80ff");
  EXPECT_EQ(picker->GetSelectColor(), 0xFF800Au);
  EXPECT_EQ(Spins(), (std::vector<int>{0x0A, 0x80, 0xFF}));
  EXPECT_EQ(picker->GetPalette()->GetSelectColor(), 0xFF800Au);

  // Every change reached the parent as code 27 with the colour, and only that.
  std::vector<long> colours;
  for (const Notice& notice : window.notices) {
    EXPECT_EQ(notice.id, 600u);
    EXPECT_EQ(notice.code, NOTIFY_COLOR_CHANGED);
    colours.push_back(notice.lparam);
  }
  // The count is bounded only from below, so the checks pin the first three notices and the last.
  ASSERT_GE(colours.size(), 4u);
  EXPECT_EQ(colours[0], 0xFC1517);
  EXPECT_EQ(colours[1], 0xFC1518);
  EXPECT_EQ(colours[2], static_cast<long>(picked));
  EXPECT_EQ(colours.back(), 0xFF800A);
}

TEST_F(ColorPaletteTest, FiveHexDigitsOrAStrayLetterChangeNothing) {
  // Five digits are one short and g is not a hex digit, so the starting colour stays and no notice
  // is sent.
  for (const std::wstring typed : {L"12345", L"12345g"}) {
    window.notices.clear();
    TypeIntoHex(typed);
    EXPECT_EQ(picker->GetSelectColor(), 0x00E1FFu) << typed.size();
    EXPECT_EQ(Spins(), (std::vector<int>{0xFF, 0xE1, 0x00}));
    EXPECT_TRUE(window.notices.empty());
  }
}

}  // namespace

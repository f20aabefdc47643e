#include <gtest/gtest.h>

#include "tests/ui/support/SkinFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/colour/CirclePalette.h"

namespace {

using LumoUI::CirclePalette;
using LumoUI::COLORREF;
using LumoUI::CPoint;
using LumoUI::CRect;
using Button = platform::HeadlessWindows::Button;
using uitest::Notice;

constexpr unsigned kId = 107;
// A 140 x 140 wheel at (20, 20): its centre is (90, 90).
const CRect kWheel{20, 20, 160, 160};
const CPoint kCentre{90, 90};
// Where the thumb rests: (120, 50) to (130, 60), centred on (125, 55).
const CPoint kThumbCentre{125, 55};

class CirclePaletteTest : public testing::Test {
 protected:
  CirclePaletteTest() {
    // Left half red, right half blue (a two-frame strip read as one picture).
    skins.WriteStrip("halves.png", {0xFFFF0000, 0xFF0000FF}, 70, 140);
    wheel = dynamic_cast<CirclePalette*>(
        window.manager.CreateControl(L"CirclePalette", kId, kWheel, L"", 1, 1));
  }
  std::vector<Notice> Colours() const { return window.notices; }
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

  uitest::SkinFolder skins;
  uitest::TestWindow window;
  CirclePalette* wheel = nullptr;
};

TEST_F(CirclePaletteTest, TheColourComesFromTheWheelAtThePoint) {
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(wheel->SetImage(L"halves.png", 1));
  window.Headless().Click(window.id, {50, 90});
  window.Pump();
  window.Headless().Click(window.id, {130, 90});
  window.Pump();
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{kId, LumoUI::NOTIFY_COLOR_CHANGED, 0, 0x0000FF},
                                 {kId, LumoUI::NOTIFY_COLOR_CHANGED, 0, 0xFF0000}}));
  EXPECT_EQ(wheel->GetSelectColor(), 0xFF0000u);
}

// Whatever covers the wheel on screen, the colour is the wheel's own.
TEST_F(CirclePaletteTest, AControlDrawnOverTheWheelDoesNotChangeTheColour) {
  ASSERT_TRUE(wheel->SetImage(L"halves.png", 1));
  window.manager.AddControl(new uitest::Box(&window, 5, {40, 70, 80, 110}, 0xFF00FF00));
  window.Settle();
  ASSERT_TRUE(uitest::SameColor(window.PixelAt(60, 95), 0xFF00FF00));
  wheel->MoveThumbPos(60, 90);
  EXPECT_EQ(wheel->GetSelectColor(), 0x0000FFu);
}

TEST_F(CirclePaletteTest, WithoutAPictureItDrawsAndSamplesAHueWheel) {
  window.Settle();
  // Hue 0 (red) to the right of the centre, hue 120 (green) up and left, white at the centre.
  const COLORREF right = wheel->ColourAt(kCentre.x + 60, kCentre.y);
  EXPECT_GT(right & 0xFF, 240u);
  EXPECT_LT((right >> 8) & 0xFF, 40u);
  EXPECT_LT((right >> 16) & 0xFF, 40u);
  const COLORREF centre = wheel->ColourAt(kCentre.x, kCentre.y);
  EXPECT_GT(centre & 0xFF, 240u);
  EXPECT_GT((centre >> 8) & 0xFF, 240u);
  EXPECT_GT((centre >> 16) & 0xFF, 240u);
  // What is sampled is what the window shows.
  for (CPoint at : {CPoint{kCentre.x - 40, kCentre.y + 20}, CPoint{kCentre.x, kCentre.y + 55}}) {
    EXPECT_TRUE(uitest::SameColor(window.PixelAt(at.x, at.y),
                                  LumoUI::ArgbFromColorRef(wheel->ColourAt(at.x, at.y)), 3))
        << at.x << "," << at.y;
  }
}

TEST_F(CirclePaletteTest, PointsMoreThan65PixelsFromTheCentreAreRefused) {
  struct Case {
    CPoint at;
    bool accepted;
  };
  const Case cases[] = {
      {{kCentre.x + 65, kCentre.y}, true},        // 65
      {{kCentre.x + 46, kCentre.y + 46}, true},   // 65.05, cut to 65
      {{kCentre.x + 66, kCentre.y}, false},       // 66
      {{kCentre.x + 47, kCentre.y + 47}, false},  // 66.5
      {{kCentre.x - 60, kCentre.y - 60}, false},  // inside the control, outside the wheel
  };
  for (const Case& c : cases) {
    window.notices.clear();
    wheel->MoveThumbPos(kCentre.x, kCentre.y);
    window.notices.clear();
    const CRect thumb = wheel->GetThumbRect();
    Press(c.at);
    Release(c.at);
    EXPECT_EQ(window.notices.size(), c.accepted ? 1u : 0u) << c.at.x << "," << c.at.y;
    EXPECT_EQ(wheel->GetThumbRect() == thumb, !c.accepted) << c.at.x << "," << c.at.y;
  }
}

TEST_F(CirclePaletteTest, ADragFollowsOnlyOnceItLeavesFivePixels) {
  EXPECT_EQ(wheel->GetThumbRect(), CRect(120, 50, 130, 60));
  Press(kThumbCentre);  // on the thumb: a drag starts, the thumb stays
  EXPECT_EQ(wheel->GetMode(), CirclePalette::ModeDragging);
  Move({kThumbCentre.x - 3, kThumbCentre.y + 3});
  Move({kThumbCentre.x - 5, kThumbCentre.y + 5});
  EXPECT_TRUE(window.notices.empty());
  EXPECT_EQ(wheel->GetThumbRect(), CRect(120, 50, 130, 60));
  Move({kThumbCentre.x - 10, kThumbCentre.y + 2});
  EXPECT_EQ(window.notices.size(), 1u);
  EXPECT_EQ(wheel->GetThumbRect(), CRect(110, 52, 120, 62));
  Release({kThumbCentre.x - 10, kThumbCentre.y + 2});
  EXPECT_EQ(wheel->GetMode(), CirclePalette::ModeOverThumb);
  // Not dragging any more: moves only say whether the mouse is over the thumb.
  Move({60, 90});
  EXPECT_EQ(wheel->GetMode(), CirclePalette::ModeIdle);
  EXPECT_EQ(window.notices.size(), 1u);
}

TEST_F(CirclePaletteTest, SetSelectColorMovesTheThumbToThatColourSilently) {
  wheel->SetSelectColor(0xFF0000);  // blue: hue 240, on the rim down and left
  EXPECT_EQ(wheel->GetSelectColor(), 0xFF0000u);
  const CRect thumb = wheel->GetThumbRect();
  const CPoint at{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  EXPECT_LE(static_cast<int>(wheel->GetDistanse(at.x, at.y)), CirclePalette::kMaxDistance);
  EXPECT_LT(at.x, kCentre.x);
  EXPECT_GT(at.y, kCentre.y);
  const COLORREF shown = wheel->ColourAt(at.x, at.y);
  EXPECT_GT((shown >> 16) & 0xFF, 200u);
  EXPECT_LT(shown & 0xFF, 60u);
  EXPECT_TRUE(window.notices.empty());
}

TEST_F(CirclePaletteTest, AResizePutsTheThumbBackAndRedrawsTheWheel) {
  ASSERT_TRUE(wheel->SetImage(L"halves.png", 1));
  wheel->SetRect({0, 0, 200, 200});
  EXPECT_EQ(wheel->GetThumbRect(), CRect(100, 30, 110, 40));
  wheel->MoveThumbPos(60, 100);  // now in the left half of a wider wheel
  EXPECT_EQ(wheel->GetSelectColor(), 0x0000FFu);
  wheel->MoveThumbPos(140, 100);
  EXPECT_EQ(wheel->GetSelectColor(), 0xFF0000u);
  // No size at all: nothing to sample, nothing breaks.
  wheel->SetRect({0, 0, 0, 0});
  wheel->MoveThumbPos(0, 0);
  EXPECT_EQ(wheel->GetSelectColor(), 0u);
}

}  // namespace

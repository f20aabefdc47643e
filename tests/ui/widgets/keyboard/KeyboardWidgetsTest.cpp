/*
 * Runs the keyboard-page widgets in a headless test window. Each test writes skin strips into a
 * scratch skin folder, builds a widget through the window's manager or through a page container,
 * and settles the window. It then checks sampled surface pixels and the notices the window
 * recorded. The fixture makes its covering page on first use, so tests that only use the manager
 * never create one. BatteryTest extends the fixture by building a skinned battery before each of
 * its tests.
 */
#include <gtest/gtest.h>

#include "tests/ui/support/SkinFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/keyboard/BatteryCtrl.h"
#include "ui/widgets/keyboard/CDeviceCtrl.h"
#include "ui/widgets/keyboard/DPIControl.h"
#include "ui/widgets/keyboard/DownloadButton.h"
#include "ui/widgets/keyboard/UpgradeButton.h"

namespace {

using LumoUI::CDeviceCtrl;
using LumoUI::CRect;
using uitest::Notice;
using uitest::SameColor;

// Opaque ARGB colours. The skin strips are painted from these, so a sampled pixel can be matched
// back to the frame it came from.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF404040,
                   kYellow = 0xFFFFFF00, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

class KeyboardWidgetsTest : public testing::Test {
 protected:
  // The update and download buttons live in containers only: a page covering the window.
  LumoUI::MPanel* Page() {
    // Made once on the first call, with id 100 and covering the whole 320 x 240 window. Every
    // later call returns the same panel, so widgets from different calls share one container.
    if (!page_) {
      page_ = dynamic_cast<LumoUI::MPanel*>(
          window.manager.CreateControl(L"MTabLayout", 100, {0, 0, 320, 240}, L"", 1, 1));
    }
    return page_;
  }
  // Whether any pixel of the box has (nearly) that colour.
  bool AnyPixel(CRect box, uint32_t colour) {
    // Takes one snapshot and scans the box half-open on its right and bottom edges with a
    // tolerance of 40. An empty box finds nothing and returns false.
    const platform::Image surface = window.Headless().Surface(window.id);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (SameColor(surface.Pixel(x, y), colour, 40)) return true;
    return false;
  }

  uitest::SkinFolder skins;
  // window.notices collects notifications in arrival order, and the tests compare the whole
  // vector.
  uitest::TestWindow window;

 private:
  // Null until Page() first runs.
  LumoUI::MPanel* page_ = nullptr;
};

TEST_F(KeyboardWidgetsTest, EachIndicatorIsMadeByNameByTheOwnersThatKnowIt) {
  struct Case {
    const wchar_t* name;
    bool window;
    bool container;
  };
  // Expected support per owner: CDeviceCtrl from both, BatteryCtrl only from the window, and the
  // two buttons only from a container.
  const Case cases[] = {
      {L"CDeviceCtrl", true, true},
      {L"BatteryCtrl", true, false},
      {L"UpgradeButton", false, true},
      {L"DownloadButton", false, true},
  };
  for (const Case& c : cases) {
    auto* made = window.manager.CreateControl(c.name, 1, {0, 0, 10, 10}, L"t", 1, 0);
    EXPECT_EQ(made != nullptr, c.window) << c.name;
    made = Page()->CreateControl(c.name, 2, {0, 0, 10, 10}, L"t", 1, 0);
    // ASSERT ends the test at the first container mismatch, so the cases after it go unchecked.
    ASSERT_EQ(made != nullptr, c.container) << c.name;
    // Indicators are always created enabled, whatever the factory is given.
    if (made) {
      EXPECT_TRUE(made->IsEnabled()) << c.name;
    }
  }
}

TEST_F(KeyboardWidgetsTest, DeviceListShowsConnectedModelsThenUnavailableOnesAndPicksOnPress) {
  // Two 40 x 38 frames, grey then blue. The row rects below are 38 high to match, on a 50 pixel
  // pitch.
  skins.WriteStrip("device.png", {kGrey, kBlue}, 40, 38);
  auto* list = dynamic_cast<CDeviceCtrl*>(
      window.manager.CreateControl(L"CDeviceCtrl", 40, {10, 10, 210, 200}, L"", 1, 1));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->SetImage(L"device.png", 2));
  list->AddDevice(L"K1", 0, 0, 201, false);
  list->AddDevice(L"K2", 0, 0, 202, false);
  // The only entry added with the last flag set. It is drawn greyed after all connected rows.
  list->AddDevice(L"Old", 0, 0, 150, true);
  list->AddDevice(L"K3", 0, 0, 203, false);
  window.Settle();
  // Nothing connected: nothing drawn, not even the unavailable model.
  EXPECT_FALSE(AnyPixel({10, 10, 210, 200}, kGrey));
  // With nothing connected, the current type is 0.
  EXPECT_EQ(list->GetCurDeviceType(), 0);

  // Connected out of list order: 203 first, then 201. Rows still follow list order, and 201, the
  // earlier entry, becomes current.
  list->SetDeviceState(203, CDeviceCtrl::kConnected);
  list->SetDeviceState(201, CDeviceCtrl::kConnected);
  window.Settle();
  EXPECT_EQ(list->GetConnectCount(), 2);
  EXPECT_EQ(list->GetCurDeviceType(), 201);
  // Connected rows in list order, 50 pixels apart, then the unavailable one greyed.
  EXPECT_EQ(list->GetDeviceRect(0), CRect(10, 10, 210, 48));
  EXPECT_EQ(list->GetDeviceRect(3), CRect(10, 60, 210, 98));
  EXPECT_EQ(list->GetDeviceRect(2), CRect(10, 110, 210, 148));
  EXPECT_EQ(list->GetDeviceRect(1), CRect());
  // The connected row shows the strip's second frame and the unavailable row its first.
  EXPECT_TRUE(SameColor(window.PixelAt(20, 64), kBlue));
  EXPECT_TRUE(SameColor(window.PixelAt(20, 114), kGrey));
  // Nothing is drawn below the last row.
  EXPECT_FALSE(AnyPixel({10, 150, 210, 200}, kGrey));

  // y 75 falls inside index 3's rect (60..98).
  window.Headless().MoveMouse(window.id, {100, 75});
  window.Headless().Click(window.id, {100, 75});
  window.Pump();
  // One notice from id 40, whose third field is the picked row index 3.
  EXPECT_EQ(window.notices, (std::vector<Notice>{{40, 1, 3, 0}}));
  EXPECT_EQ(list->GetCurDeviceType(), 203);
  // A press between rows picks nothing.
  window.Headless().Click(window.id, {100, 54});
  window.Pump();
  EXPECT_EQ(window.notices.size(), 1u);

  list->ResetAllState();
  window.Settle();
  EXPECT_FALSE(AnyPixel({10, 10, 210, 200}, kBlue));
  // The count and the current model wait for the next scan's SetDeviceState.
  EXPECT_EQ(list->GetConnectCount(), 2);
  EXPECT_EQ(list->GetCurDeviceType(), 203);
  list->SetDeviceState(999, CDeviceCtrl::kConnected);  // a type no entry has: recount only
  // After the reset no entry is connected, so the recount gives 0 and the current type drops to 0.
  EXPECT_EQ(list->GetConnectCount(), 0);
  EXPECT_EQ(list->GetCurDeviceType(), 0);

  list->ClearList();
  EXPECT_EQ(list->GetDeviceCount(), 0);
}

// Builds a battery at 20,20-120,50 from a 40 x 20 black frame, a 40 x 20 green level and a 14 x 20
// yellow charge icon, with white text. The constructor uses EXPECT because gtest's fatal
// assertions cannot be used in a constructor.
class BatteryTest : public KeyboardWidgetsTest {
 protected:
  BatteryTest() {
    skins.WriteStrip("frame.png", {kBlack}, 40, 20);
    skins.WriteStrip("level.png", {kGreen}, 40, 20);
    skins.WriteStrip("charge.png", {kYellow}, 14, 20);
    battery = dynamic_cast<LumoUI::BatteryCtrl*>(
        window.manager.CreateControl(L"BatteryCtrl", 50, {20, 20, 120, 50}, L"", 1, 1));
    EXPECT_NE(battery, nullptr);
    EXPECT_TRUE(battery->SetImage(L"frame.png", 1));
    // SetBatteryIcon reports success as 1.
    EXPECT_EQ(battery->SetBatteryIcon(L"level.png", L"charge.png"), 1);
    battery->SetTextColor(kWhite);
  }
  LumoUI::BatteryCtrl* battery = nullptr;
};

TEST_F(BatteryTest, ShowsItsLevelCutFromTheLevelPictureWithThePercentText) {
  // A failed load returns false, and the black frame already set stays in use, as the later pixels
  // show.
  EXPECT_FALSE(battery->SetImage(L"missing.png", 1));
  window.Settle();
  // Never told a level: full, with the text "100%".
  EXPECT_EQ(battery->GetBatteryLevel(), 100);
  // At 100 the level picture covers all 40 columns of the frame, so x 58, near its right end, is
  // green.
  EXPECT_TRUE(SameColor(window.PixelAt(58, 21), kGreen));
  EXPECT_TRUE(AnyPixel({20, 20, 60, 40}, kWhite));

  // At 50 only about the left half (x 20..40) is green, and the black frame shows to the right.
  battery->SetBatteryInfo(50, 0);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(21, 21), kGreen));
  EXPECT_TRUE(SameColor(window.PixelAt(58, 21), kBlack));

  // Level 0: the empty frame, no text.
  battery->SetBatteryInfo(0, 0);
  window.Settle();
  // At 0 neither level pixels nor text appear.
  EXPECT_FALSE(AnyPixel({20, 20, 60, 40}, kGreen));
  EXPECT_FALSE(AnyPixel({20, 20, 60, 40}, kWhite));

  // Levels outside 0-100 are clamped.
  battery->SetBatteryInfo(250, 0);
  EXPECT_EQ(battery->GetBatteryLevel(), 100);
  battery->SetBatteryInfo(-7, 0);
  EXPECT_EQ(battery->GetBatteryLevel(), 0);
}

TEST_F(BatteryTest, ChargingShowsTheIconAndFillsTheLevelInALoop) {
  // The manager's timer must be running, which a non-zero id shows, for the charging loop to
  // advance.
  ASSERT_NE(window.manager.SetMTimer(10), 0u);
  battery->SetBatteryInfo(80, 1);
  window.Settle();
  // The icon 5 pixels right of the frame, vertically centred in the control.
  EXPECT_TRUE(SameColor(window.PixelAt(66, 30), kYellow));
  EXPECT_FALSE(AnyPixel({20, 20, 60, 40}, kWhite));
  EXPECT_TRUE(battery->IsRunTimer());

  // Counts the green columns along row 21 across the frame's 40 columns.
  const auto filled_columns = [&] {
    const platform::Image surface = window.Headless().Surface(window.id);
    int columns = 0;
    for (int x = 20; x < 60; ++x)
      columns += SameColor(surface.Pixel(x, 21), kGreen, 40);
    return columns;
  };
  const int before = filled_columns();
  // 300 ms of simulated time moves the fill forward from the level shown after settling.
  window.Advance(std::chrono::milliseconds(300));
  window.Settle();
  EXPECT_GT(filled_columns(), before);

  // Clearing the charge flag stops the timer and removes the icon.
  battery->SetBatteryInfo(80, 0);
  EXPECT_FALSE(battery->IsRunTimer());
  window.Settle();
  EXPECT_FALSE(AnyPixel({60, 20, 120, 50}, kYellow));
}

TEST_F(KeyboardWidgetsTest, UpgradeButtonCarriesItsBadgeInEveryState) {
  skins.WriteStrip("apply.png", {kGrey, kBlue, kGreen, kBlack}, 40, 30);
  auto* button = dynamic_cast<LumoUI::UpgradeButton*>(
      Page()->CreateControl(L"UpgradeButton", 60, {20, 20, 120, 50}, L"", 1, 1));
  ASSERT_NE(button, nullptr);
  // Four frames: grey, blue, green, black. The disabled check below shows the black fourth frame.
  ASSERT_TRUE(button->SetImage(L"apply.png", 4));
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(108, 28), kGrey));

  // Status 1 turns the badge area at 108,28 red. The badge is drawn on top of the frame in both
  // the enabled and disabled looks.
  button->SetUpgradeStatus(1);
  EXPECT_EQ(button->GetUpgradeStatus(), 1);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(108, 28), kRed));

  button->SetEnabled(0);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(40, 35), kBlack));
  EXPECT_TRUE(SameColor(window.PixelAt(108, 28), kRed));

  button->SetEnabled(1);
  button->SetUpgradeStatus(0);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(108, 28), kGrey));

  window.Headless().MoveMouse(window.id, {50, 30});
  window.Headless().Click(window.id, {50, 30});
  window.Pump();
  // A click yields two notices from id 60, with second fields 1 then 2.
  EXPECT_EQ(window.notices, (std::vector<Notice>{{60, 1, 0, 0}, {60, 2, 0, 0}}));
}

TEST_F(KeyboardWidgetsTest, DownloadButtonBecomesAProgressBarAndBackAButton) {
  skins.WriteStrip("bar.png", {kGrey, kBlue, kGreen, kBlack}, 40, 30);
  skins.WriteStrip("icon.png", {kYellow}, 10, 10);
  auto* button = dynamic_cast<LumoUI::DownloadButton*>(
      Page()->CreateControl(L"DownloadButton", 70, {20, 20, 220, 50}, L"", 1, 1));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->SetImage(L"bar.png", 4));
  // A frame count below 1 counts as one frame.
  EXPECT_TRUE(button->SetIconImage(L"icon.png", 0));
  button->SetTextColor(kWhite);

  // At 50 on a 200-wide control the fill reaches x 120: x 60 shows the blue second frame and x 180
  // the grey first frame, with the percent text drawn in white.
  button->SetDownloadProcess(50);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(60, 22), kBlue));
  EXPECT_TRUE(SameColor(window.PixelAt(180, 22), kGrey));
  EXPECT_TRUE(AnyPixel({20, 20, 220, 50}, kWhite));

  // 400 is clamped to 100, and the fill then reaches the right edge at x 215.
  button->SetDownloadProcess(400);
  EXPECT_EQ(button->GetDownloadProcess(), 100);
  window.Settle();
  EXPECT_TRUE(SameColor(window.PixelAt(215, 22), kBlue));

  // -20 is clamped to 0, which switches back to the button look.
  button->SetDownloadProcess(-20);
  EXPECT_EQ(button->GetDownloadProcess(), 0);
  window.Settle();
  // The button look again: the normal frame and the icon, no text.
  EXPECT_TRUE(SameColor(window.PixelAt(180, 22), kGrey));
  EXPECT_TRUE(SameColor(window.PixelAt(32, 35), kYellow));
  EXPECT_FALSE(AnyPixel({20, 20, 220, 50}, kWhite));

  window.Headless().MoveMouse(window.id, {150, 30});
  window.Headless().Click(window.id, {150, 30});
  window.Pump();
  EXPECT_EQ(window.notices, (std::vector<Notice>{{70, 1, 0, 0}, {70, 2, 0, 0}}));
}

}  // namespace

namespace {

TEST_F(KeyboardWidgetsTest, DpiStagesAreExclusiveInTheirGroupAndReportTheirChildren) {
  // Eight 20 x 20 frames: four grey for the unchecked box, four blue for the checked one.
  skins.WriteStrip("btn_checkbox.png", {kGrey, kGrey, kGrey, kGrey, kBlue, kBlue, kBlue, kBlue}, 20,
                   20);
  auto make = [&](unsigned id, int top) {
    // Built directly rather than by name and then handed to the page, each stage 30 high starting
    // at the given top.
    auto* stage = new LumoUI::DPIControl(Page(), id, {10, top, 200, top + 30}, 1);
    Page()->AddControl(stage);
    return stage;
  };
  LumoUI::DPIControl* first = make(80, 10);
  LumoUI::DPIControl* second = make(81, 50);
  LumoUI::DPIControl* other_group = make(82, 90);
  other_group->SetGroupName(L"other");
  // Defaults before any setter: DPI 500 and colour 255.
  EXPECT_EQ(first->GetDPIValue(), 500);
  EXPECT_EQ(first->GetColor(), 255u);
  EXPECT_EQ(std::wstring(first->GetClassNameW()), L"DPIControl");
  // Every stage starts checked; choosing one unchecks the others of its group only.
  EXPECT_EQ(second->GetCheck(), 1);
  // Keeps the caller checked and clears only the other stages of its group name. The stage renamed
  // to "other" stays checked.
  first->ResetGroupCheck();
  EXPECT_EQ(first->GetCheck(), 1);
  EXPECT_EQ(second->GetCheck(), 0);
  EXPECT_EQ(other_group->GetCheck(), 1);

  second->SetColor(LumoUI::RGB(0, 255, 0));
  window.Settle();
  // The colour button sits right of the check box, the colour inside its face.
  EXPECT_TRUE(SameColor(window.PixelAt(10 + 26 + 10, 50 + 15), kGreen));
  EXPECT_TRUE(SameColor(window.PixelAt(12, 17), kBlue));  // checked box: the on look
  EXPECT_TRUE(SameColor(window.PixelAt(12, 57), kGrey));

  // Hits the second stage's check box at x 15. The stage reports child 30 with last field 1, in
  // step with the child's own two notices.
  window.Headless().MoveMouse(window.id, {15, 65});
  window.Headless().Click(window.id, {15, 65});
  window.Pump();
  EXPECT_EQ(second->GetCheck(), 1);
  const std::vector<Notice> expected = {{81, 1, 0, 1}, {30, 1, 0, 0}, {81, 2, 0, 1}, {30, 2, 0, 0}};
  EXPECT_EQ(window.notices, expected);

  window.notices.clear();
  // x 45 hits the colour button, child 31, which the stage reports with last field 2.
  window.Headless().Click(window.id, {45, 65});
  window.Pump();
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{81, 1, 0, 2}, {31, 1, 0, 0}, {81, 2, 0, 2}, {31, 2, 0, 0}}));
}

}  // namespace

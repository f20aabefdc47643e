#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ui/support/SkinFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/keyboard/CKeyboardTips.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using namespace std::chrono_literals;
using LumoUI::CRect;
using LumoUI::KeyboardCtrl;
using uitest::Notice;
using Button = platform::HeadlessWindows::Button;

constexpr unsigned kViewId = 67;
constexpr uint32_t kPictureArgb = 0xFF202020;
constexpr uint32_t kCodeA = 0x04, kCodeB = 0x05, kCodeC = 0x06;
constexpr unsigned kNoKey = static_cast<unsigned>(-1);

// A view at (10, 10) with three keys in a row; the picture lies at the view's offset (6, 6), so
// key A covers (16, 16) to (56, 56) in the window, B (66, 16) to (106, 56), C (116, 16) to
// (156, 56).
class KeyboardCtrlTest : public testing::Test {
 protected:
  void SetUp() override {
    skins.WriteStrip("keyboard/pic.png", {kPictureArgb}, 300, 150);
    skins.WriteStrip("img_tip_bk.png", {0xFF304050}, 190, 100);
    view = dynamic_cast<KeyboardCtrl*>(
        window.manager.CreateControl(L"KeyboardCtrl", kViewId, {10, 10, 330, 190}, L"", 1, 1));
    ASSERT_NE(view, nullptr);
    view->AddKeyItem(L"A", L"Key A", kCodeA, {0, 0, 40, 40}, L"");
    view->AddKeyItem(L"B", L"Key B", kCodeB, {50, 0, 90, 40}, L"");
    view->AddKeyItem(L"C", L"Key C", kCodeC, {100, 0, 140, 40}, L"");
    ASSERT_TRUE(view->SetKeyboardImage(L"keyboard\\pic.png"));
  }

  void Move(int x, int y) { window.Headless().MoveMouse(window.id, {x, y}); }
  void Click(int x, int y) {
    Move(x, y);
    window.Headless().Click(window.id, {x, y});
    window.Pump();
  }
  // The pixel in the middle of a key's left edge, where its outline runs.
  uint32_t EdgeOf(int key) {
    window.Settle();
    return window.PixelAt(16 + 50 * key, 36);
  }
  uint32_t Ticks(int count) {
    for (int i = 0; i < count; ++i)
      window.Advance(10ms);
    return static_cast<uint32_t>(view->GetLightFrame());
  }
  LumoUI::CKeyboardTips* Tips() { return view->GetTips(); }
  bool TipsVisible() { return Tips() && window.windows->IsVisible(Tips()->GetSafeHwnd()); }

  uitest::SkinFolder skins;
  uitest::TestWindow window{{100, 100, 500, 400}};
  KeyboardCtrl* view = nullptr;
};

TEST_F(KeyboardCtrlTest, EachModeDrawsItsOwnPicture) {
  struct Case {
    int mode;
    uint32_t inside_key;  // a pixel inside key A, away from its name
    uint32_t edge;        // the middle of key A's left edge
    uint32_t between;     // between the keys
  };
  window.Settle();
  const uint32_t back = window.PixelAt(60, 100);  // no picture in the plain mode
  const Case cases[] = {
      {KeyboardCtrl::kModePlain, KeyboardCtrl::kPlainKeyArgb, back, back},
      {KeyboardCtrl::kModeAssignment, kPictureArgb, kPictureArgb, kPictureArgb},
      {KeyboardCtrl::kModeLightPreview, kPictureArgb, 0xFF00FFFF, kPictureArgb},
      {KeyboardCtrl::kModeKeyColors, kPictureArgb, 0xFFFFE100, kPictureArgb},
      {KeyboardCtrl::kModeAppColors, kPictureArgb, 0xFFFFE100, kPictureArgb},
  };
  for (const Case& c : cases) {
    view->SetKeyboardCtrlMode(c.mode);
    window.Settle();
    EXPECT_TRUE(uitest::SameColor(window.PixelAt(19, 19), c.inside_key))
        << c.mode << ": " << std::hex << window.PixelAt(19, 19);
    EXPECT_TRUE(uitest::SameColor(window.PixelAt(16, 36), c.edge))
        << c.mode << ": " << std::hex << window.PixelAt(16, 36);
    EXPECT_TRUE(uitest::SameColor(window.PixelAt(61, 36), c.between))
        << c.mode << ": " << std::hex << window.PixelAt(61, 36);
  }
  // An unknown mode keeps showing what was drawn last.
  view->SetKeyColor(kCodeA, LumoUI::RGB(0, 255, 0));
  view->SetKeyboardCtrlMode(105);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), 0xFFFFE100));
}

TEST_F(KeyboardCtrlTest, AssignmentModeOutlinesCheckedHoveredAndSelectedKeys) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeAssignment);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(1), kPictureArgb));
  view->SetKeyCheck(kCodeB, 1);
  view->UpdateControl(1, 0);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(1), KeyboardCtrl::kMarkArgb));
  Move(130, 30);  // hovering C
  EXPECT_TRUE(uitest::SameColor(EdgeOf(2), KeyboardCtrl::kMarkArgb));
  Move(200, 150);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(2), kPictureArgb));
  ASSERT_TRUE(view->SetSelectItem(0));
  view->UpdateControl(1, 0);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), KeyboardCtrl::kMarkArgb));
}

TEST_F(KeyboardCtrlTest, LightPreviewShowsEachKeysByteOfTheCurrentFrame) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
  const unsigned char frames[] = {0, 255, 255, 255, 0, 255};  // two frames of three keys
  view->SetLightModeData(frames, sizeof frames);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), kPictureArgb));  // A is dark in frame 0
  EXPECT_TRUE(uitest::SameColor(EdgeOf(1), 0xFF00FFFF));
  ASSERT_NE(window.manager.SetMTimer(10), 0u);
  view->SetLightSpeed(0);  // five ticks a frame: the frame holds while the picture settles
  EXPECT_EQ(Ticks(5), 1u);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), 0xFF00FFFF));
  EXPECT_TRUE(uitest::SameColor(EdgeOf(1), kPictureArgb));
}

TEST_F(KeyboardCtrlTest, LightSpeedSetsTicksPerFrame) {
  struct Case {
    int speed, ticks;
  };
  for (const Case& c : {Case{0, 5}, Case{1, 4}, Case{2, 3}, Case{3, 2}, Case{7, 1}, Case{-1, 1}}) {
    view->SetLightSpeed(c.speed);
    EXPECT_EQ(view->GetTicksPerFrame(), c.ticks) << c.speed;
  }
  ASSERT_NE(window.manager.SetMTimer(10), 0u);
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
  const unsigned char frames[9] = {};
  view->SetLightModeData(frames, sizeof frames);
  ASSERT_EQ(view->GetLightFrameCount(), 3);
  view->SetLightSpeed(0);
  EXPECT_EQ(Ticks(4), 0u);
  EXPECT_EQ(Ticks(1), 1u);
  view->SetLightSpeed(7);
  EXPECT_EQ(Ticks(1), 2u);
  EXPECT_EQ(Ticks(1), 0u);  // wrapped
  // Outside the preview mode nothing moves.
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeKeyColors);
  EXPECT_EQ(Ticks(3), 0u);
}

TEST_F(KeyboardCtrlTest, ClickOutsideTheKeysInColourModeSendsNoKeyAndChangesNothing) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeKeyColors);
  Click(250, 150);
  EXPECT_EQ(window.notices, (std::vector<Notice>{{kViewId, LumoUI::NOTIFY_CLICKED, kNoKey, 0}}));
  EXPECT_EQ(view->GetCurrentKeyValue(), 0u);
  for (uint32_t code : {kCodeA, kCodeB, kCodeC})
    EXPECT_EQ(view->GetKeyColor(code), LumoUI::KEY_INFO::kDefaultColor);
}

TEST_F(KeyboardCtrlTest, ClickingALitKeyTurnsItOffAndAgainGivesItTheCustomColour) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeKeyColors);
  view->SetCustomColor(LumoUI::RGB(0, 0, 255));
  Click(30, 30);
  EXPECT_EQ(view->GetKeyColor(kCodeA), 0u);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), 0xFF000000));
  Click(30, 30);  // a double click: the second press counts as a press
  EXPECT_EQ(view->GetKeyColor(kCodeA), LumoUI::RGB(0, 0, 255));
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), 0xFF0000FF));
  EXPECT_EQ(window.notices, (std::vector<Notice>{{kViewId, LumoUI::NOTIFY_CLICKED, 0, kCodeA},
                                                 {kViewId, LumoUI::NOTIFY_CLICKED, 0, kCodeA}}));
  EXPECT_EQ(view->GetCurrentKeyValue(), kCodeA);
  EXPECT_EQ(view->GetKeyColor(0x99), 0u);  // no such key
}

TEST_F(KeyboardCtrlTest, RightClickSelectsTheHoveredKey) {
  Move(80, 30);
  window.Headless().Click(window.id, {80, 30}, Button::Right);
  window.Pump();
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{kViewId, LumoUI::NOTIFY_RIGHT_RELEASED, 1, kCodeB}}));
  EXPECT_EQ(view->GetSelectItem(), 1);
}

TEST_F(KeyboardCtrlTest, DraggingFramesKeysAndAShortFrameClearsEveryCheck) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeAssignment);
  view->EnableFrameSelect(1);
  auto& input = window.Headless();
  // Left drag: 40 pixels wide but only 3 high.
  view->ResetAllItemCheck(1);
  Move(20, 20);
  input.PressButton(window.id, Button::Left, {20, 20});
  input.MoveMouse(window.id, {35, 30});  // within 20 pixels of the press: no drag yet
  window.Pump();
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(view->GetCheckItemCount(), 3);
  input.MoveMouse(window.id, {60, 23});
  window.Pump();
  EXPECT_TRUE(view->IsDragging());
  EXPECT_EQ(view->GetCheckItemCount(), 0);
  input.MoveMouse(window.id, {100, 60});  // A and B now
  window.Pump();
  EXPECT_EQ(view->GetCheckItemCount(), 2);
  window.Settle();
  EXPECT_TRUE(uitest::SameColor(window.PixelAt(20, 37), KeyboardCtrl::kFrameArgb));
  input.ReleaseButton(window.id, Button::Left, {100, 60});
  window.Pump();
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(window.notices.back(), (Notice{kViewId, LumoUI::NOTIFY_CLICKED, 0, kCodeA}));

  // Right drag over B and C ends with 24.
  window.notices.clear();
  Move(70, 20);
  input.PressButton(window.id, Button::Right, {70, 20});
  input.MoveMouse(window.id, {140, 50});
  input.ReleaseButton(window.id, Button::Right, {140, 50});
  window.Pump();
  EXPECT_EQ(window.notices,
            (std::vector<Notice>{{kViewId, LumoUI::NOTIFY_SECONDARY_RIGHT_RELEASED, 0, 0}}));
  const auto keys = view->GetKeyItems();
  EXPECT_EQ(keys[0]->check, 0);
  EXPECT_EQ(keys[1]->check, 1);
  EXPECT_EQ(keys[2]->check, 1);
}

TEST_F(KeyboardCtrlTest, ColourSettersReachTheKeysTheyName) {
  view->SetKeyCheck(kCodeB, 1);
  ASSERT_TRUE(view->SetSelectItem(2));
  view->SetAllSelectColor(LumoUI::RGB(1, 2, 3));
  EXPECT_EQ(view->GetKeyColor(kCodeA), LumoUI::KEY_INFO::kDefaultColor);
  EXPECT_EQ(view->GetKeyColor(kCodeB), LumoUI::RGB(1, 2, 3));
  EXPECT_EQ(view->GetKeyColor(kCodeC), LumoUI::RGB(1, 2, 3));
  view->SetLightModeColor(1, LumoUI::RGB(9, 9, 9));
  EXPECT_EQ(view->GetKeyColor(kCodeA), 0xFFFFFFu);
  view->SetLightModeColor(0, LumoUI::RGB(9, 9, 9));
  EXPECT_EQ(view->GetKeyColor(kCodeA), LumoUI::RGB(9, 9, 9));
  view->SetMusicBrightness(255);  // already stored: nothing changes
  EXPECT_EQ(view->GetKeyColor(kCodeA), LumoUI::RGB(9, 9, 9));
  view->SetMusicBrightness(100);
  EXPECT_EQ(view->GetKeyColor(kCodeA), 0xFFFF00u);
  view->ResetAllItemCheck();
  EXPECT_EQ(view->GetCheckItemCount(), 0);
  EXPECT_EQ(view->GetSelectItem(), -1);
}

TEST_F(KeyboardCtrlTest, TipsFloatAboveTheHoveredKeyWithoutTakingTheFocus) {
  view->EnableKBTips(true);
  view->SetTitle(L"Default");
  Move(30, 30);
  Move(31, 30);  // the second move within the key shows its tip
  window.Pump();
  ASSERT_TRUE(TipsVisible());
  EXPECT_EQ(Tips()->First(), L"Key A");
  EXPECT_EQ(Tips()->Second(), L"Default");
  EXPECT_EQ(Tips()->Third(), L"Key A");
  // Centred above the key's top edge (the window's client area starts at 100, 100).
  EXPECT_EQ(CRect(window.windows->GetWindowRect(Tips()->GetSafeHwnd())),
            CRect(136 - 95, 116 - 100, 136 + 95, 116));
  EXPECT_EQ(window.windows->GetActive(), window.id);
  EXPECT_EQ(window.windows->GetFocus(), window.id);
  window.Settle();
  const int paints = Tips()->PaintCount();
  EXPECT_GE(paints, 1);
  Move(40, 40);
  window.Settle();
  EXPECT_EQ(Tips()->PaintCount(), paints);  // same key: no repaint

  view->SetTipKey(kCodeB, L"Macro", L"Record 1");
  Move(80, 30);
  Move(81, 30);
  window.Settle();
  EXPECT_EQ(Tips()->First(), L"Key B");
  EXPECT_EQ(Tips()->Second(), L"Macro");
  EXPECT_EQ(Tips()->Third(), L"Record 1");
  EXPECT_GT(Tips()->PaintCount(), paints);
  EXPECT_TRUE(uitest::SameColor(window.Headless().Surface(Tips()->GetSafeHwnd()).Pixel(20, 95),
                                0xFF304050));

  Move(250, 150);  // off the keys
  window.Pump();
  EXPECT_FALSE(TipsVisible());

  // A tip left alone goes after the balloon time.
  Move(81, 31);
  Move(82, 31);
  window.Pump();
  ASSERT_TRUE(TipsVisible());
  window.Advance(std::chrono::milliseconds(LumoUI::CKeyboardTips::kBalloonMs));
  EXPECT_FALSE(TipsVisible());
}

// Faults mended: none of these may crash, read past the data or leave stale indices.
TEST_F(KeyboardCtrlTest, LiveColoursNeedOneWholeFrameForTheKeys) {
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
  ASSERT_NE(window.manager.SetMTimer(10), 0u);
  const unsigned char two[] = {0, 0};
  view->SetLightModeData(two, sizeof two);  // less than a frame of three keys
  EXPECT_EQ(view->GetLightFrameCount(), 0);
  EXPECT_FALSE(view->IsRunTimer());
  Ticks(3);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(0), 0xFF00FFFF));  // no data: full brightness

  const unsigned char six[] = {0, 0, 0, 0, 0, 0};
  view->SetLightModeData(six, sizeof six);
  EXPECT_EQ(view->GetLightFrameCount(), 2);
  EXPECT_TRUE(view->IsRunTimer());
  view->AddKeyItem(L"D", L"Key D", 0x07, {150, 0, 190, 40}, L"");
  EXPECT_EQ(view->GetLightFrameCount(), 1);  // six bytes hold one frame of four keys
  Ticks(3);
  EXPECT_TRUE(uitest::SameColor(EdgeOf(3), kPictureArgb));
  // Reloading the layout: nothing fits no keys, and the old frames do not come back.
  view->ClearItem();
  EXPECT_EQ(view->GetLightFrameCount(), 0);
  EXPECT_FALSE(view->IsRunTimer());
  Ticks(2);
  view->AddKeyItem(L"A", L"Key A", kCodeA, {0, 0, 40, 40}, L"");
  EXPECT_EQ(view->GetLightFrameCount(), 0);

  // No keys at all.
  view->ClearItem();
  view->SetLightModeData(six, sizeof six);
  EXPECT_EQ(view->GetLightFrameCount(), 0);
  Ticks(2);
  window.Settle();
}

TEST_F(KeyboardCtrlTest, ClearItemForgetsHoverSelectionAndTip) {
  view->EnableKBTips(true);
  Move(30, 30);
  Move(31, 30);
  window.Headless().Click(window.id, {31, 30});
  window.Pump();
  ASSERT_EQ(view->GetHoverItem(), 0);
  ASSERT_EQ(view->GetSelectItem(), 0);
  ASSERT_TRUE(TipsVisible());
  view->ClearItem();
  EXPECT_EQ(view->GetHoverItem(), -1);
  EXPECT_EQ(view->GetSelectItem(), -1);
  EXPECT_FALSE(TipsVisible());
  // A release after the keys are gone names no key.
  window.notices.clear();
  window.Headless().Click(window.id, {31, 30});
  window.Pump();
  EXPECT_EQ(window.notices, (std::vector<Notice>{{kViewId, LumoUI::NOTIFY_CLICKED, kNoKey, 0}}));
}

TEST_F(KeyboardCtrlTest, KeyPointersOutliveAddedKeysUntilTheNextClear) {
  const auto before = view->GetKeyItems();
  for (int i = 0; i < 64; ++i)  // enough to move the view's own list
    view->AddKeyItem(L"K", L"", 0x10 + i, {0, 50, 10, 60}, L"");
  const auto after = view->GetKeyItems();
  ASSERT_EQ(after.size(), 67u);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i], after[i]);
    EXPECT_EQ(before[i]->code, kCodeA + i);  // read under AddressSanitizer: still the view's
  }
}

TEST_F(KeyboardCtrlTest, HoldingTheKeyLockKeepsOtherThreadsOffTheKeys) {
  std::atomic<bool> coloured{false};
  std::thread painter;
  {
    const auto hold = view->LockKeyItems();
    const auto keys = view->GetKeyItems();
    painter = std::thread([&] {
      view->SetKeyColor(kCodeA, LumoUI::RGB(1, 2, 3));  // as the music colours do
      coloured = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(coloured) << "another thread changed a key while the lock was held";
    EXPECT_EQ(keys[0]->colour, LumoUI::KEY_INFO::kDefaultColor);
  }
  painter.join();
  EXPECT_TRUE(coloured);
  EXPECT_EQ(view->GetKeyColor(kCodeA), LumoUI::RGB(1, 2, 3));
}

TEST_F(KeyboardCtrlTest, SetSelectItemTakesOnlyAKeyOrNone) {
  struct Case {
    int index;
    bool taken;
    int selected;
  };
  for (const Case& c : {Case{1, true, 1}, Case{3, false, 1}, Case{-2, false, 1}, Case{-1, true, -1},
                        Case{2, true, 2}, Case{1000, false, 2}}) {
    EXPECT_EQ(view->SetSelectItem(c.index), c.taken) << c.index;
    EXPECT_EQ(view->GetSelectItem(), c.selected) << c.index;
  }
}

TEST_F(KeyboardCtrlTest, ADestroyedViewNeverHearsTheAnimationTimer) {
  ASSERT_NE(window.manager.SetMTimer(10), 0u);
  view->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
  const unsigned char frames[6] = {};
  view->SetLightModeData(frames, sizeof frames);
  Ticks(2);
  // A tick is waiting in the queue when the view goes.
  window.Timers().Advance(10ms);
  window.manager.RemoveControl(view);
  view = nullptr;
  window.Pump();
  for (int i = 0; i < 5; ++i)
    window.Advance(10ms);
  EXPECT_EQ(window.manager.GetControl(kViewId), nullptr);
}

TEST(LightFramesTest, ReadsStayInsideWholeFrames) {
  LumoUI::LightFrames frames;
  const unsigned char data[] = {1, 2, 3, 4, 5};  // two frames of two keys and one byte over
  frames.Set(data, sizeof data, 2);
  ASSERT_EQ(frames.FrameCount(), 2);
  EXPECT_EQ(frames.KeyAlpha(1), 2);
  EXPECT_EQ(frames.KeyAlpha(2), LumoUI::LightFrames::kFullBrightness);  // not a key of the frame
  EXPECT_EQ(frames.KeyAlpha(-1), LumoUI::LightFrames::kFullBrightness);
  EXPECT_TRUE(frames.Tick());
  EXPECT_EQ(frames.KeyAlpha(1), 4);
  EXPECT_TRUE(frames.Tick());
  EXPECT_EQ(frames.CurrentFrame(), 0);
  frames.Refit(3);  // one frame of three keys
  EXPECT_EQ(frames.FrameCount(), 1);
  EXPECT_EQ(frames.KeyAlpha(2), 3);
  frames.Refit(6);
  EXPECT_FALSE(frames.HasData());
  EXPECT_FALSE(frames.Tick());
  frames.Set(data, 0, 2);
  EXPECT_FALSE(frames.HasData());
  frames.Set(data, sizeof data, 0);
  EXPECT_FALSE(frames.HasData());
}

}  // namespace

// Dialogs on the headless back end: dispatch, close codes, nested modal loops, WM_QUIT, popups.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/HeadlessWindows.h"
#include "tests/ui/support/TestControls.h"
#include "ui/core/MDialog.h"
#include "ui/core/MPopupWnd.h"
#include "ui/core/MShadow.h"

namespace {

using LumoUI::CPoint;
using LumoUI::CRect;

// An application message, numbered past WM_APP, that makes a RecordingDialog run its `step` inside
// whatever message loop is pumping.
constexpr uint32_t kRunStep = platform::WM_APP + 1;

// A dialog that records what its hooks and OnMessage saw, and runs a test step when told.
class RecordingDialog : public LumoUI::MDialog {
 public:
  // Records the id and code of every control notification that reaches the dialog.
  long OnMessage(unsigned id, unsigned code, unsigned, long) override {
    notices.push_back({id, code});
    return 0;
  }
  long OnLButtonDown(unsigned, CPoint point) override {
    presses.push_back(point);
    return 0;
  }
  long OnWindowMessage(unsigned message, platform::WParam wparam,
                       platform::LParam lparam) override {
    // Runs `step` only when one is set. Otherwise the message, kRunStep included, goes to
    // MDialog's own handling.
    if (message == kRunStep && step) {
      step();
      return 1;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
  }
  long OnUserCloseWindow(unsigned wparam, long lparam) override {
    // Runs before the base handling, so the hook sees the state while the dialog's modal loop is
    // still running.
    if (on_close_request) on_close_request();
    return MDialog::OnUserCloseWindow(wparam, lparam);
  }

  std::vector<std::pair<unsigned, unsigned>> notices;
  std::vector<CPoint> presses;
  std::function<void()> step;
  std::function<void()> on_close_request;
};

class DialogTest : public ::testing::Test {
 protected:
  // The cast holds because `windows_` is always installed with a HeadlessWindows.
  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }
  void Pump() { Headless().PumpUntilIdle(); }

  // The fixture installs a fake clock, fake timers and headless windows for each test, before any
  // dialog is made.
  platform::ScopedBackend<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};
  platform::ScopedBackend<platform::Timers> timers_{std::make_shared<platform::FakeTimers>()};
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
};

TEST_F(DialogTest, CloseRequestsBecomeTheModalResult) {
  const struct {
    void (LumoUI::MDialog::*close)();
    int result;
  } cases[] = {{&LumoUI::MDialog::DoOK, 1},
               {&LumoUI::MDialog::DoCancel, 2},
               {&LumoUI::MDialog::DoClose, 2},
               {&LumoUI::MDialog::DoYes, 6},
               {&LumoUI::MDialog::DoNo, 7}};
  for (const auto& c : cases) {
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(0, L"dialog", LumoUI::kAppWindowStyle, 0, {0, 0, 300, 200}));
    (dialog.*c.close)();
    // The close request was made before ShowModal, so the loop is expected to end at once with
    // that code, as listed in `cases`.
    EXPECT_EQ(dialog.ShowModal(platform::SW_SHOW), c.result);
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u) << "the window is gone after its modal loop";
  }
}

TEST_F(DialogTest, ShowModalWithoutAWindowIsRefused) {
  RecordingDialog dialog;
  // A dialog whose window was never created is expected to be refused with -1.
  EXPECT_EQ(dialog.ShowModal(platform::SW_SHOW), -1);
}

TEST_F(DialogTest, CreationDropsFrameBitsAndBuildsTheControlsAtTheClientSize) {
  struct Built : RecordingDialog {
    void InitUI(CRect client) override { init_client = client; }
    CRect init_client;
  } dialog;
  const uint32_t caption_and_frame = 0x00C00000 | 0x00040000;
  ASSERT_TRUE(dialog.Create(0, L"dialog", LumoUI::kAppWindowStyle | caption_and_frame, 0,
                            {10, 10, 330, 250}));
  // A window rectangle of {10, 10, 330, 250} gives a 320 x 240 client area, which InitUI receives
  // at origin 0,0.
  EXPECT_EQ(dialog.init_client, CRect(0, 0, 320, 240));
  EXPECT_EQ(dialog.GetStyle() & caption_and_frame, 0u);
  EXPECT_EQ(dialog.GetStyle() & 0x06000008u, 0x06000008u);
  EXPECT_TRUE(dialog.GetPaintManager().IsInitialized());
}

TEST_F(DialogTest, InputReachesTheHooksAndControlNotificationsReachOnMessage) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.Create(0, L"dialog", LumoUI::kAppWindowStyle, 0, {0, 0, 300, 200}));
  dialog.ShowWindow(platform::SW_SHOW);
  dialog.GetPaintManager().AddControl(new uitest::Box(&dialog, 42, {10, 10, 60, 40}, 0xFF00FF00));
  Pump();
  Headless().MoveMouse(dialog.GetSafeHwnd(), {20, 20});
  // The click at (20, 20) lies inside the box's {10, 10, 60, 40}. OnLButtonDown must get the
  // point, and OnMessage must get the box's two notifications from id 42.
  Headless().Click(dialog.GetSafeHwnd(), {20, 20});
  Pump();
  EXPECT_EQ(dialog.presses, (std::vector<CPoint>{{20, 20}}));
  EXPECT_EQ(dialog.notices, (std::vector<std::pair<unsigned, unsigned>>{{42, 1}, {42, 2}}));
  EXPECT_EQ(dialog.SendMessageW(platform::WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(DialogTest, PressOnEmptySpaceDragsTheWindowOnlyWhereDraggingIsOn) {
  for (const bool enabled : {true, false}) {
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create(0, L"dialog", LumoUI::kAppWindowStyle, 0, {0, 0, 300, 200}));
    dialog.EnableWndDrag(enabled);
    dialog.ShowWindow(platform::SW_SHOW);
    Pump();
    // No control covers (150, 150), so the press lands on empty dialog space.
    Headless().MoveMouse(dialog.GetSafeHwnd(), {150, 150});
    Headless().PressButton(dialog.GetSafeHwnd(), platform::HeadlessWindows::Button::Left,
                           {150, 150});
    Pump();
    EXPECT_EQ(Headless().IsMoveDragging(), enabled);
    // The release ends any drag, so the next case starts from a clean state.
    Headless().ReleaseButton(dialog.GetSafeHwnd(), platform::HeadlessWindows::Button::Left,
                             {150, 150});
    Pump();
  }
}

TEST_F(DialogTest, NestedModalLoopDisablesItsOwnerAndHandsBackActivation) {
  RecordingDialog outer;
  ASSERT_TRUE(outer.Create(0, L"outer", LumoUI::kAppWindowStyle, 0, {0, 0, 400, 300}));
  int inner_result = 0;
  bool owner_enabled_inside = true;
  // `step` runs inside the outer modal loop. DoNo is queued before the inner ShowModal, so the
  // inner loop ends at once with 7. `on_close_request` samples the owner's enabled state while the
  // inner loop still runs.
  outer.step = [&] {
    RecordingDialog inner;
    ASSERT_TRUE(inner.Create(outer.GetSafeHwnd(), L"inner", LumoUI::kAppWindowStyle, 0,
                             {50, 50, 250, 200}));
    inner.on_close_request = [&] { owner_enabled_inside = outer.IsWindowEnabled(); };
    inner.DoNo();
    inner_result = inner.ShowModal(platform::SW_SHOW);
    // Back in the outer loop: the owner works again and has the activation.
    EXPECT_TRUE(outer.IsWindowEnabled());
    EXPECT_EQ(windows_->GetActive(), outer.GetSafeHwnd());
    outer.DoOK();
  };
  // Posting before ShowModal means the step only runs once the outer loop starts pumping.
  outer.PostMessageW(kRunStep, 0, 0);
  EXPECT_EQ(outer.ShowModal(platform::SW_SHOW), 1);
  EXPECT_EQ(inner_result, 7);
  EXPECT_FALSE(owner_enabled_inside);
}

TEST_F(DialogTest, QuitDuringTheInnerLoopEndsBothLoopsAndReachesTheCaller) {
  RecordingDialog outer;
  ASSERT_TRUE(outer.Create(0, L"outer", LumoUI::kAppWindowStyle, 0, {0, 0, 400, 300}));
  int inner_result = -5;
  outer.step = [&] {
    RecordingDialog inner;
    ASSERT_TRUE(inner.Create(outer.GetSafeHwnd(), L"inner", LumoUI::kAppWindowStyle, 0,
                             {50, 50, 250, 200}));
    // The quit is posted before the inner loop starts, so that loop must end with 0 and pass the
    // quit on, which ends the outer loop with 0 too.
    windows_->PostQuit(3);
    inner_result = inner.ShowModal(platform::SW_SHOW);
  };
  outer.PostMessageW(kRunStep, 0, 0);
  EXPECT_EQ(outer.ShowModal(platform::SW_SHOW), 0);
  EXPECT_EQ(inner_result, 0);
  EXPECT_TRUE(outer.IsWindowEnabled()) << "an owner must not stay disabled after a quit";
  platform::WindowMessage message;
  // The reposted quit must still be queued, with its exit code 3 in wparam.
  EXPECT_FALSE(windows_->GetMessage(message)) << "the quit is passed on to the outermost loop";
  EXPECT_EQ(message.wparam, 3u);
}

TEST_F(DialogTest, PopupClosesWhenAnotherWindowIsActivated) {
  for (const bool activate_owner : {true, false}) {
    RecordingDialog owner, other;
    ASSERT_TRUE(owner.Create(0, L"owner", LumoUI::kAppWindowStyle, 0, {0, 0, 400, 300}));
    ASSERT_TRUE(other.Create(0, L"other", LumoUI::kAppWindowStyle, 0, {500, 0, 700, 300}));
    LumoUI::MPopupWnd popup;
    popup.SetParent(&owner);
    ASSERT_TRUE(popup.Create(owner.GetSafeHwnd(), L"Menu Window", LumoUI::kAppWindowStyle,
                             platform::WS_EX_TOOLWINDOW, {20, 20, 120, 120}));
    popup.ShowWindow(platform::SW_SHOW);
    Pump();
    ASSERT_TRUE(windows_->IsWindow(popup.GetSafeHwnd()));
    // Either activation must destroy the popup, leaving its handle at 0.
    windows_->Activate(activate_owner ? owner.GetSafeHwnd() : other.GetSafeHwnd());
    Pump();
    EXPECT_EQ(popup.GetSafeHwnd(), 0u) << (activate_owner ? "owner" : "other window");
  }
}

TEST_F(DialogTest, PopupReportsToItsParent) {
  RecordingDialog owner;
  ASSERT_TRUE(owner.Create(0, L"owner", LumoUI::kAppWindowStyle, 0, {0, 0, 400, 300}));
  LumoUI::MPopupWnd popup;
  // Without a parent the message goes nowhere and 0 comes back. With `owner` set, the owner's
  // OnMessage is expected to see id 0 and code 9.
  EXPECT_EQ(popup.SendMessageToParent(9, 0, 0), 0);
  popup.SetParent(&owner);
  popup.SendMessageToParent(9, 1, 2);
  EXPECT_EQ(owner.notices, (std::vector<std::pair<unsigned, unsigned>>{{0, 9}}));
}

TEST(ShadowTest, SettersRefuseValuesOutsideTheirRanges) {
  LumoUI::MShadow shadow;
  // Size and each position offset must lie in -35..35, sharpness must not be negative, and
  // darkness is at most 255. A refused value leaves the old one, so the size stays 35 after 36 is
  // refused.
  EXPECT_TRUE(shadow.SetSize(-35));
  EXPECT_TRUE(shadow.SetSize(35));
  EXPECT_FALSE(shadow.SetSize(36));
  EXPECT_EQ(shadow.GetSize(), 35);
  EXPECT_TRUE(shadow.SetSharpness(0));
  EXPECT_FALSE(shadow.SetSharpness(-1));
  EXPECT_FALSE(shadow.SetDarkness(256));
  EXPECT_TRUE(shadow.SetDarkness(255));
  EXPECT_FALSE(shadow.SetPosition(0, -36));
  EXPECT_TRUE(shadow.SetPosition(-35, 35));
  EXPECT_EQ(shadow.GetOffsetY(), 35);
}

}  // namespace

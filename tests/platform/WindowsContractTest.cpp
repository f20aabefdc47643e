// One body of window tests run against both window back ends: the headless one, with injected
// input, and the X11 one on an X server of its own, with real input (XTEST, through xdotool).
// Both must queue, paint, time, route input and track activation the same way.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/HeadlessWindows.h"
#include "platform/x11/X11Windows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::WindowId;
using platform::WindowMessage;
using Button = platform::WindowCore::MouseButton;

// How long a test waits for what a back end should deliver before it fails.
constexpr unsigned kPatienceMs = 5000;
// Timer id that PumpUntil sets to bound a wait; Recorder catches it without recording it, so tests
// never see it among received messages.
constexpr uint64_t kWatchdogTimer = 0xDEAD;
// The middle double-click id, taken as two above the middle press id.
constexpr uint32_t kMiddleDoubleClick = platform::WM_MBUTTONDOWN + 2;

// Records what a window receives; answers WM_PAINT with BeginPaint unless told not to.
class Recorder : public platform::WindowHandler {
 public:
  explicit Recorder(platform::Windows& windows) : windows_(windows) {}
  platform::LParam OnWindowMessage(WindowId window, uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) override {
    // The watchdog only raises timed_out for PumpUntil to see; every other message is recorded
    // before any reply.
    if (message == platform::WM_TIMER && wparam == kWatchdogTimer) {
      timed_out = true;
      return 0;
    }
    received.push_back({window, message, wparam, lparam});
    // With paints false the handler ignores WM_PAINT, which lets a test check that the back end
    // stops asking for paint without BeginPaint.
    if (message == platform::WM_PAINT && paints) windows_.BeginPaint(window);
    return 0;
  }
  // The messages of these kinds, in the order they came.
  std::vector<WindowMessage> Only(std::initializer_list<uint32_t> kinds) const {
    std::vector<WindowMessage> found;
    for (const auto& m : received) {
      if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end()) found.push_back(m);
    }
    return found;
  }
  // Just the ids of those messages, so whole sequences can be compared with EXPECT_EQ.
  std::vector<uint32_t> Kinds(std::initializer_list<uint32_t> kinds) const {
    std::vector<uint32_t> found;
    for (const auto& m : Only(kinds))
      found.push_back(m.message);
    return found;
  }

  // Every message except the watchdog's, in arrival order.
  std::vector<WindowMessage> received;
  bool paints = true;
  bool timed_out = false;

 private:
  platform::Windows& windows_;
};

// A back end under test and the way its input is made.
class Backend {
 public:
  virtual ~Backend() = default;
  // False when the back end could not start, in which case SetUp fails the test.
  virtual bool Ready() const = 0;
  virtual platform::WindowCore& Windows() = 0;
  // Clicks one button at each point, in order and in quick succession.
  virtual void Clicks(WindowId window, const std::vector<Point>& points, Button button) = 0;
  // Types a lower-case letter while `window` has the keyboard.
  virtual void TypeLetter(WindowId window, char letter) = 0;
  // Moves the pointer into the window, then out of every window.
  virtual void PointerInAndOut(WindowId window) = 0;
};

// Input goes straight into HeadlessWindows calls, so it is queued before each call returns.
class HeadlessBackend : public Backend {
 public:
  bool Ready() const override { return true; }
  platform::WindowCore& Windows() override { return windows_; }
  void Clicks(WindowId window, const std::vector<Point>& points, Button button) override {
    for (Point point : points)
      windows_.Click(window, point, button);
  }
  void TypeLetter(WindowId, char letter) override {
    // The key code is the upper-case letter and the text is the letter itself: for q, 'q' - 'a' +
    // 'A' gives 'Q'. The window argument is unused because key input goes to the focus window.
    const uint32_t key = static_cast<uint32_t>(letter - 'a' + 'A');
    windows_.PressKey(key);
    windows_.TypeText(std::wstring(1, static_cast<wchar_t>(letter)));
    windows_.ReleaseKey(key);
  }
  void PointerInAndOut(WindowId window) override {
    // (5, 5) is inside the window; LeaveWindows then takes the pointer out of all windows.
    windows_.MoveMouse(window, {5, 5});
    windows_.LeaveWindows();
  }

 private:
  platform::HeadlessWindows windows_;
};

class X11Backend : public Backend {
 public:
  X11Backend() {
    // windows_ stays null when the private X server did not start or the connection failed, and
    // Ready reports that.
    if (x_.Ready()) windows_ = platform::X11Windows::Open(x_.Name().c_str());
  }
  bool Ready() const override { return windows_ != nullptr; }
  platform::WindowCore& Windows() override { return *windows_; }
  void Clicks(WindowId window, const std::vector<Point>& points, Button button) override {
    // Left is button 1, middle is 2, and any other button is 3.
    const char* number = button == Button::Left ? "1" : button == Button::Middle ? "2" : "3";
    std::vector<std::string> arguments;
    // All clicks go into one xdotool run so they come fast enough for double-clicks. Two points
    // make fourteen arguments, each group a move into the window followed by a click.
    for (Point point : points) {
      arguments.insert(arguments.end(),
                       {"mousemove", "--window", std::to_string(window), std::to_string(point.x),
                        std::to_string(point.y), "click", number});
    }
    Xdotool(arguments);
  }
  // xdotool key types into whichever window has the keyboard, so the window is not used.
  void TypeLetter(WindowId, char letter) override { Xdotool({"key", std::string(1, letter)}); }
  void PointerInAndOut(WindowId window) override {
    // (0, 0) on the screen lies outside every window these tests make, since their rectangles
    // start at 100 or more.
    Xdotool({"mousemove", "--window", std::to_string(window), "5", "5", "mousemove", "0", "0"});
  }

 private:
  void Xdotool(const std::vector<std::string>& arguments) {
    // Runs with the private display's environment, so the input reaches that server.
    RunProgram("/usr/bin/xdotool", arguments, {x_.Environment()});
  }

  // x_ is declared first, so the connection held in windows_ is destroyed before the X server it
  // talks to.
  XvfbDisplay x_;
  std::shared_ptr<platform::X11Windows> windows_;
};

class WindowsContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "x11") {
      // Without Xvfb the x11 instance is skipped rather than failed.
      if (!XvfbDisplay::Available()) GTEST_SKIP() << "no Xvfb";
      backend_ = std::make_unique<X11Backend>();
    } else {
      backend_ = std::make_unique<HeadlessBackend>();
    }
    ASSERT_TRUE(backend_->Ready()) << "the back end did not start";
  }

  platform::WindowCore& W() { return backend_->Windows(); }

  // A recorder that outlives the back end (whose end destroys the windows left).
  Recorder& NewRecorder() {
    // recorders_ is declared before backend_, so the back end is destroyed first on teardown while
    // the handlers of its remaining windows still exist.
    recorders_.push_back(std::make_unique<Recorder>(W()));
    return *recorders_.back();
  }

  WindowId MakeWindow(Recorder& recorder, uint32_t class_style = 0, WindowId owner = 0,
                      Rect rect = {100, 100, 300, 250}) {
    platform::WindowParams params;
    params.handler = &recorder;
    params.class_style = class_style;
    params.owner = owner;
    params.title = L"Contract";
    params.rect = rect;
    const WindowId window = W().Create(params);
    EXPECT_NE(window, 0u);
    return window;
  }

  // Handles the thread's messages until `done` holds; false (after a bounded wait) when it does
  // not come to hold.
  template <typename Done>
  bool PumpUntil(WindowId window, Recorder& recorder, Done done) {
    // The flag is reset so an earlier timeout cannot end this wait. The loop stops when done
    // holds, when the watchdog fires, or when GetMessage returns false on WM_QUIT. done is checked
    // once more, so a condition met by the last message still counts.
    recorder.timed_out = false;
    W().SetTimer(window, kWatchdogTimer, kPatienceMs);
    WindowMessage message;
    while (!done() && !recorder.timed_out && W().GetMessage(message))
      W().Dispatch(message);
    W().KillTimer(window, kWatchdogTimer);
    return done();
  }

  // Handles what is queued now.
  void PumpQueued() {
    WindowMessage message;
    // The cap keeps a back end that queues messages without end from hanging the test.
    for (int i = 0; i < 10000 && W().PeekMessage(message); ++i)
      W().Dispatch(message);
  }

  std::vector<std::unique_ptr<Recorder>> recorders_;
  std::unique_ptr<Backend> backend_;
};

TEST_P(WindowsContract, PostedMessagesComeInOrderAndWmQuitIsTakenLikeAnyMessage) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  ASSERT_TRUE(W().Post(window, platform::WM_USER, 1, 10));
  ASSERT_TRUE(W().Post(window, platform::WM_USER + 1, 2, 20));
  // WM_QUIT posted after the two messages comes out after them, not ahead of them.
  W().PostQuit(3);
  WindowMessage message;
  ASSERT_TRUE(W().PeekMessage(message));
  EXPECT_EQ(message.message, platform::WM_USER);
  EXPECT_EQ(message.lparam, 10);
  ASSERT_TRUE(W().PeekMessage(message));
  EXPECT_EQ(message.message, platform::WM_USER + 1);
  // PeekMessage hands WM_QUIT over and takes it off the queue.
  ASSERT_TRUE(W().PeekMessage(message));
  EXPECT_EQ(message.message, platform::WM_QUIT);
  EXPECT_EQ(message.wparam, 3u);
  EXPECT_EQ(W().Dispatch(message), 0);
  // Once taken, WM_QUIT is gone and is not handed out again.
  for (int i = 0; i < 1000 && W().PeekMessage(message); ++i)
    EXPECT_NE(message.message, platform::WM_QUIT);

  W().PostQuit(4);
  // GetMessage returns false for WM_QUIT but still fills in the message with its exit code.
  EXPECT_FALSE(W().GetMessage(message));
  EXPECT_EQ(message.message, platform::WM_QUIT);
  EXPECT_EQ(message.wparam, 4u);
  // Posting to window id 0 fails.
  EXPECT_FALSE(W().Post(0, platform::WM_USER, 0, 0));
}

TEST_P(WindowsContract, SendFromAnotherThreadIsHandledOnTheWindowsThread) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  platform::LParam answer = -1;
  std::thread sender([&] {
    // Send returns the handler's answer, so it waits until the window's thread has handled the
    // message inside PumpUntil; only then is WM_USER + 8 posted.
    answer = W().Send(window, platform::WM_USER + 7, 0, 0);
    W().Post(window, platform::WM_USER + 8, 0, 0);
  });
  const bool done =
      PumpUntil(window, recorder, [&] { return !recorder.Only({platform::WM_USER + 8}).empty(); });
  // The thread is joined before any assertion can return, because destroying a joinable
  // std::thread ends the program.
  sender.join();
  ASSERT_TRUE(done) << "the sent message was not handled";
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(recorder.Kinds({platform::WM_USER + 7, platform::WM_USER + 8}),
            (std::vector<uint32_t>{platform::WM_USER + 7, platform::WM_USER + 8}));
}

TEST_P(WindowsContract, OfTheDueTimersTheEarliestFiresFirst) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  // Timer 1 comes first in id order but is due later.
  ASSERT_TRUE(W().SetTimer(window, 1, 60));
  ASSERT_TRUE(W().SetTimer(window, 2, 20));
  // After 100 ms both timers are due: timer 2 since 20 ms and timer 1 since 60 ms. Each comes
  // exactly once, earliest due first, even though timer 2's period elapsed five times.
  std::this_thread::sleep_for(100ms);
  WindowMessage first, second;
  ASSERT_TRUE(W().PeekMessage(first));
  ASSERT_TRUE(W().PeekMessage(second));
  EXPECT_EQ(first.message, platform::WM_TIMER);
  EXPECT_EQ(first.wparam, 2u);
  EXPECT_EQ(second.wparam, 1u);
  // Fired timers wait for their next period: nothing more is due now.
  EXPECT_FALSE(W().PeekMessage(first));
  EXPECT_TRUE(W().KillTimer(window, 2));
  EXPECT_FALSE(W().HasTimer(window, 2));
  EXPECT_TRUE(W().HasTimer(window, 1));
  // Killing a timer that is already gone reports false.
  EXPECT_FALSE(W().KillTimer(window, 2));
}

TEST_P(WindowsContract, PaintingIsAskedForOnlyWhileShownWithAnUpdateRegion) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  // Invalidating a hidden window must not produce a paint request.
  ASSERT_TRUE(W().Invalidate(window, nullptr));
  PumpQueued();
  EXPECT_TRUE(recorder.Only({platform::WM_PAINT}).empty()) << "a hidden window was painted";

  recorder.paints = false;  // this window never calls BeginPaint
  ASSERT_TRUE(W().Show(window, platform::SW_SHOWNOACTIVATE));
  WindowMessage message;
  bool painted = false;
  // Showing the window brings the earlier whole-window invalidation into view, so a WM_PAINT must
  // come; the loop dispatches until it does.
  while (!painted && W().PeekMessage(message)) {
    W().Dispatch(message);
    painted = message.message == platform::WM_PAINT;
  }
  ASSERT_TRUE(painted);
  EXPECT_TRUE(W().PendingUpdate(window).IsEmpty()) << "an ignored WM_PAINT left the window invalid";

  recorder.paints = true;
  recorder.received.clear();
  const Rect part{10, 20, 30, 40};
  ASSERT_TRUE(W().Invalidate(window, &part));
  // The pending update is exactly the part that was invalidated.
  EXPECT_EQ(W().PendingUpdate(window), part);
  ASSERT_TRUE(PumpUntil(window, recorder, [&] {
    return !recorder.Only({platform::WM_PAINT}).empty();
  })) << "no WM_PAINT for an invalidated part";
}

TEST_P(WindowsContract, DoubleClicksNeedTheSameSpotWithinTwoPixels) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder, platform::CS_DBLCLKS);
  ASSERT_TRUE(W().Show(window, platform::SW_SHOWNOACTIVATE));
  // Two pixels away is one spot; a third press starts afresh; three pixels away is elsewhere.
  backend_->Clicks(window, {{10, 10}, {12, 12}, {12, 12}, {60, 60}, {63, 60}}, Button::Left);
  const auto presses = [&] {
    return recorder.Only({platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK});
  };
  ASSERT_TRUE(PumpUntil(window, recorder, [&] {
    return recorder.Only({platform::WM_LBUTTONUP}).size() >= 5;
  }));
  EXPECT_EQ(recorder.Kinds({platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK}),
            (std::vector<uint32_t>{platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK,
                                   platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDOWN,
                                   platform::WM_LBUTTONDOWN}));
  // The double-click reports where the second press happened, not the first.
  EXPECT_EQ(presses()[1].lparam, platform::MakePointParam(12, 12));
  // Each click still gives a button-up, whether or not it double-clicked, hence five.
  EXPECT_EQ(recorder.Only({platform::WM_LBUTTONUP}).size(), 5u);

  // The middle button double-clicks too.
  recorder.received.clear();
  backend_->Clicks(window, {{30, 30}, {30, 30}}, Button::Middle);
  ASSERT_TRUE(
      PumpUntil(window, recorder, [&] { return !recorder.Only({kMiddleDoubleClick}).empty(); }));
  EXPECT_EQ(recorder.Kinds({platform::WM_MBUTTONDOWN, kMiddleDoubleClick}),
            (std::vector<uint32_t>{platform::WM_MBUTTONDOWN, kMiddleDoubleClick}));
}

TEST_P(WindowsContract, WithoutTheClassStyleEveryPressIsAPress) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  ASSERT_TRUE(W().Show(window, platform::SW_SHOWNOACTIVATE));
  backend_->Clicks(window, {{10, 10}, {10, 10}}, Button::Left);
  ASSERT_TRUE(PumpUntil(window, recorder,
                        [&] { return recorder.Only({platform::WM_LBUTTONUP}).size() >= 2; }));
  // Two presses on the same spot stay two plain presses.
  EXPECT_EQ(recorder.Kinds({platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK}),
            (std::vector<uint32_t>{platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDOWN}));
}

TEST_P(WindowsContract, ADisabledWindowLosesTheCaptureAndGetsNoInput) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  ASSERT_TRUE(W().Show(window, platform::SW_SHOWNOACTIVATE));
  ASSERT_TRUE(W().SetCapture(window));
  EXPECT_EQ(W().GetCapture(), window);
  ASSERT_TRUE(W().Enable(window, false));
  EXPECT_FALSE(W().IsEnabled(window));
  // Disabling a window takes the capture from it.
  EXPECT_EQ(W().GetCapture(), 0u);

  // Input comes in order: once a click on a second window arrives, the first click has been
  // handled.
  Recorder& witness_recorder = NewRecorder();
  // The witness spans 400 to 500, clear of the first window's 100 to 300, so each click lands only
  // on its target.
  const WindowId witness = MakeWindow(witness_recorder, 0, 0, {400, 100, 500, 200});
  ASSERT_TRUE(W().Show(witness, platform::SW_SHOWNOACTIVATE));
  backend_->Clicks(window, {{10, 10}}, Button::Left);
  backend_->Clicks(witness, {{10, 10}}, Button::Left);
  ASSERT_TRUE(PumpUntil(witness, witness_recorder,
                        [&] { return !witness_recorder.Only({platform::WM_LBUTTONUP}).empty(); }));
  EXPECT_TRUE(recorder.Only({platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}).empty())
      << "the disabled window took a click";

  ASSERT_TRUE(W().Enable(window, true));
  backend_->Clicks(window, {{40, 40}}, Button::Left);
  ASSERT_TRUE(PumpUntil(window, recorder,
                        [&] { return !recorder.Only({platform::WM_LBUTTONUP}).empty(); }));
  // A single press at 40,40 shows that the click made while the window was disabled was dropped,
  // not held back and delivered late.
  const auto presses = recorder.Only({platform::WM_LBUTTONDOWN});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].lparam, platform::MakePointParam(40, 40));
}

TEST_P(WindowsContract, HidingTheActiveWindowDeactivatesIt) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  // SW_SHOW activates the window and gives it focus, unlike the SW_SHOWNOACTIVATE used in the
  // other tests.
  ASSERT_TRUE(W().Show(window, platform::SW_SHOW));
  EXPECT_EQ(W().GetActive(), window);
  EXPECT_EQ(W().GetFocus(), window);
  ASSERT_TRUE(W().SetCapture(window));
  ASSERT_TRUE(W().Show(window, platform::SW_HIDE));
  EXPECT_FALSE(W().IsVisible(window));
  EXPECT_EQ(W().GetActive(), 0u);
  EXPECT_EQ(W().GetFocus(), 0u);
  EXPECT_EQ(W().GetCapture(), 0u) << "the capture outlived the activation";
  const auto activations = recorder.Only({platform::WM_ACTIVATE});
  ASSERT_EQ(activations.size(), 2u);
  // A wparam of 1 marks activation and 0 marks deactivation.
  EXPECT_EQ(activations[0].wparam, 1u);
  EXPECT_EQ(activations[1].wparam, 0u);
  EXPECT_EQ(recorder.Kinds({platform::WM_SETFOCUS, platform::WM_KILLFOCUS}),
            (std::vector<uint32_t>{platform::WM_SETFOCUS, platform::WM_KILLFOCUS}));
}

TEST_P(WindowsContract, KeysGoToTheFocusWindowTheActiveWindowOwns) {
  Recorder& owner_recorder = NewRecorder();
  Recorder& field_recorder = NewRecorder();
  const WindowId owner = MakeWindow(owner_recorder);
  const WindowId field = MakeWindow(field_recorder, 0, owner);
  ASSERT_TRUE(W().Show(owner, platform::SW_SHOW));
  // Focusing the owned window keeps its owner active, and the owner's WM_KILLFOCUS names the
  // window taking the focus in wparam.
  ASSERT_TRUE(W().SetFocus(field));
  EXPECT_EQ(W().GetActive(), owner);
  const auto kill = owner_recorder.Only({platform::WM_KILLFOCUS});
  ASSERT_EQ(kill.size(), 1u);
  EXPECT_EQ(kill[0].wparam, field);

  // Typing is aimed at the owner, yet the keys must reach the focused field.
  backend_->TypeLetter(owner, 'q');
  ASSERT_TRUE(PumpUntil(field, field_recorder,
                        [&] { return !field_recorder.Only({platform::WM_KEYUP}).empty(); }));
  EXPECT_EQ(field_recorder.Kinds({platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_KEYUP}),
            (std::vector<uint32_t>{platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_KEYUP}));
  EXPECT_EQ(field_recorder.Only({platform::WM_KEYDOWN})[0].wparam, static_cast<uint64_t>('Q'));
  EXPECT_EQ(field_recorder.Only({platform::WM_CHAR})[0].wparam, static_cast<uint64_t>('q'));
  EXPECT_TRUE(owner_recorder.Only({platform::WM_KEYDOWN, platform::WM_CHAR}).empty());
  // After the release, the key no longer reads as down.
  EXPECT_FALSE(W().IsKeyDown('Q'));
}

TEST_P(WindowsContract, LeaveTrackingSendsOneLeave) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  ASSERT_TRUE(W().Show(window, platform::SW_SHOWNOACTIVATE));
  // Tracking is asked for only once, so it serves only one leave.
  ASSERT_TRUE(W().TrackMouseLeave(window));
  backend_->PointerInAndOut(window);
  ASSERT_TRUE(PumpUntil(window, recorder,
                        [&] { return !recorder.Only({platform::WM_MOUSELEAVE}).empty(); }));
  backend_->PointerInAndOut(window);
  // The second pass has no new TrackMouseLeave. Waiting for its mouse move and then draining the
  // queue gives any stray leave time to show up.
  ASSERT_TRUE(PumpUntil(window, recorder,
                        [&] { return recorder.Only({platform::WM_MOUSEMOVE}).size() >= 2; }));
  PumpQueued();
  EXPECT_EQ(recorder.Only({platform::WM_MOUSELEAVE}).size(), 1u) << "a leave nobody asked for";
}

TEST_P(WindowsContract, MovingResizesOnlyWhenTheSizeChanges) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  // Creation sends WM_CREATE and then WM_SIZE before Create returns.
  ASSERT_EQ(recorder.Kinds({platform::WM_CREATE, platform::WM_SIZE}),
            (std::vector<uint32_t>{platform::WM_CREATE, platform::WM_SIZE}));
  // The same 200 by 150 size at a new position: no new WM_SIZE.
  ASSERT_TRUE(W().Move(window, {150, 120, 350, 270}));
  EXPECT_EQ(recorder.Only({platform::WM_SIZE}).size(), 1u);
  ASSERT_TRUE(W().Move(window, {150, 120, 250, 200}));
  const auto sizes = recorder.Only({platform::WM_SIZE});
  ASSERT_EQ(sizes.size(), 2u);
  // 150,120 to 250,200 is 100 wide and 80 high. The client rectangle matches the window rectangle
  // here, so client point (1,2) is (151,122) on screen.
  EXPECT_EQ(sizes[1].lparam, platform::MakePointParam(100, 80));
  EXPECT_EQ(W().GetWindowRect(window), (Rect{150, 120, 250, 200}));
  EXPECT_EQ(W().GetClientRect(window), (Rect{0, 0, 100, 80}));
  EXPECT_EQ(W().ClientToScreen(window, {1, 2}), (Point{151, 122}));
  EXPECT_EQ(W().ScreenToClient(window, {151, 122}), (Point{1, 2}));
  // A zero-width rectangle is refused.
  EXPECT_FALSE(W().Move(window, {0, 0, 0, 10}));
}

TEST_P(WindowsContract, DestroyForgetsTheWindowAndWhatItHeld) {
  Recorder& recorder = NewRecorder();
  const WindowId window = MakeWindow(recorder);
  ASSERT_TRUE(W().Show(window, platform::SW_SHOW));
  ASSERT_TRUE(W().SetCapture(window));
  ASSERT_TRUE(W().SetTimer(window, 5, 1));
  ASSERT_TRUE(W().Post(window, platform::WM_USER, 0, 0));
  ASSERT_TRUE(W().Destroy(window));
  // Destroy sends WM_DESTROY and then WM_NCDESTROY as the last two messages.
  EXPECT_EQ(recorder.received.back().message, platform::WM_NCDESTROY);
  EXPECT_EQ(recorder.received[recorder.received.size() - 2].message, platform::WM_DESTROY);
  EXPECT_FALSE(W().IsWindow(window));
  EXPECT_EQ(W().GetCapture(), 0u);
  EXPECT_EQ(W().GetActive(), 0u);
  EXPECT_EQ(W().GetFocus(), 0u);
  EXPECT_FALSE(W().HasTimer(window, 5));
  const size_t handled = recorder.received.size();
  // The 1 ms timer and the posted WM_USER must both have been dropped: after a wait long enough
  // for the timer, nothing more reaches the handler.
  std::this_thread::sleep_for(5ms);
  PumpQueued();
  EXPECT_EQ(recorder.received.size(), handled) << "a destroyed window got a message";
  EXPECT_FALSE(W().Destroy(window));
  // A destroyed window has an empty title.
  EXPECT_EQ(W().GetTitle(window), L"");
}

// Each test runs once per back end, and the parameter string becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, WindowsContract, ::testing::Values("headless", "x11"),
                         [](const auto& info) { return info.param; });

}  // namespace

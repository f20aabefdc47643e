// The recording hook against a real X server: keys pressed through XTEST are recorded from the
// server's raw key events, and keys are named in the layout the server has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/Backend.h"
#include "platform/KeyHook.h"
#include "platform/linux/EvdevKeyHook.h"
#include "platform/x11/XInput2KeyHook.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/RunProgram.h"
#include "tests/support/XvfbDisplay.h"

// Xlib's macros (None, Bool) must come after GoogleTest's templates.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using platform::KeyHookEvent;

// What the hook handed over, kept for the test's thread.
class Recording {
 public:
  std::function<bool(const KeyHookEvent&)> Handler() {
    return [this](const KeyHookEvent& event) {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      return true;  // swallow everything the hook can hold back
    };
  }
  std::vector<KeyHookEvent> WaitFor(size_t count,
                                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    WaitUntil(
        [&] {
          std::lock_guard lock(mutex_);
          return events_.size() >= count;
        },
        limit);
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<KeyHookEvent> events_;
};

class KeyHookRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbDisplay::Available()) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(x_.Ready()) << "Xvfb did not start";
    setenv("DISPLAY", x_.Name().c_str(), 1);
    display_ = XOpenDisplay(x_.Name().c_str());
    ASSERT_NE(display_, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &event, &error, &major, &minor)) << "no XTEST";
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

  // Presses (or releases) a key through XTEST, as a keyboard would.
  void Key(KeySym keysym, bool press) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    ASSERT_NE(code, 0) << XKeysymToString(keysym);
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    XSync(display_, False);
  }
  void Tap(KeySym keysym) {
    Key(keysym, true);
    Key(keysym, false);
  }
  bool NumLockOn() {
    unsigned state = 0;
    XkbGetIndicatorState(display_, XkbUseCoreKbd, &state);
    return (state & 2) != 0;  // Num Lock is the second indicator
  }

  XvfbDisplay x_;
  Display* display_ = nullptr;
};

TEST_F(KeyHookRecordingTest, RecordingThroughXInput2SeesXTestKeysAndHoldsNothingBack) {
  auto hook = platform::MakeXInput2KeyHook();
  Recording recording;
  ASSERT_TRUE(hook->Install(recording.Handler()));
  EXPECT_FALSE(hook->HoldsKeysBack());
  ASSERT_FALSE(NumLockOn());

  Tap(XK_a);
  Tap(XK_Shift_R);
  Tap(XK_KP_Home);  // keypad 7 with Num Lock off
  Tap(XK_KP_Enter);
  const auto events = recording.WaitFor(8);
  ASSERT_EQ(events.size(), 8u) << "the raw key events did not all arrive";
  struct Expected {
    bool pressed;
    uint32_t virtual_key;
    uint32_t scan_code;
    bool extended;
  };
  const Expected expected[] = {
      {true, 'A', 0x1E, false},  {false, 'A', 0x1E, false}, {true, 161, 0x36, false},
      {false, 161, 0x36, false}, {true, 36, 0x47, false},   {false, 36, 0x47, false},
      {true, 13, 0x1C, true},    {false, 13, 0x1C, true},
  };
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].pressed, expected[i].pressed) << "event " << i;
    EXPECT_EQ(events[i].virtual_key, expected[i].virtual_key) << "event " << i;
    EXPECT_EQ(events[i].scan_code, expected[i].scan_code) << "event " << i;
    EXPECT_EQ(events[i].extended, expected[i].extended) << "event " << i;
  }

  // The handler swallowed all of them, yet the server still takes every key: Num Lock turns on
  // for the desktop while recording.
  Tap(XK_Num_Lock);
  EXPECT_TRUE(WaitUntil([&] { return NumLockOn(); })) << "the hook held a key back";
  Tap(XK_KP_7);
  const auto with_num_lock = recording.WaitFor(12);
  ASSERT_EQ(with_num_lock.size(), 12u);
  EXPECT_EQ(with_num_lock[10].virtual_key, 103u);
  EXPECT_EQ(with_num_lock[10].scan_code, 0x47u);

  hook->Uninstall();
  Tap(XK_b);
  EXPECT_EQ(recording.WaitFor(13, std::chrono::milliseconds(300)).size(), 12u)
      << "keys were recorded after Uninstall";
}

TEST_F(KeyHookRecordingTest, RecordingFallsBackToXInput2WhereNoKeyboardNodeCanBeRead) {
  std::vector<std::string> problems;
  if (platform::EvdevKeyboardReadable(problems))
    GTEST_SKIP() << "this machine lets the test read a keyboard's event node";
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  Recording recording;
  ASSERT_TRUE(hook->Install(recording.Handler()));
  EXPECT_FALSE(hook->HoldsKeysBack()) << "the fallback must say that it only watches";
  Key(XK_Control_L, true);
  Key(XK_Alt_R, true);
  Key(XK_Alt_R, false);
  Key(XK_Control_L, false);
  const auto events = recording.WaitFor(4);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].virtual_key, 162u);
  EXPECT_EQ(events[1].virtual_key, 165u);
  EXPECT_TRUE(events[1].extended);
  EXPECT_FALSE(events[1].system_key) << "Alt with Ctrl is not a system key";
  hook->Uninstall();
  EXPECT_TRUE(hook->HoldsKeysBack()) << "nothing is installed: no fallback to report";
}

struct NameCase {
  uint32_t virtual_key;
  const wchar_t* us;
  const wchar_t* german;
};

// Character keys take the layout's labels; the other keys our own names.
constexpr NameCase kNameCases[] = {
    {'A', L"A", L"A"},        {'Y', L"Y", L"Z"},
    {'Z', L"Z", L"Y"},        {189, L"-", L"ß"},
    {13, L"Enter", L"Enter"}, {103, L"Num 7", L"Num 7"},
    {36, L"Home", L"Home"},   {161, L"Right Shift", L"Right Shift"},
    {32, L"Space", L"Space"}, {112, L"F1", L"F1"},
    {16, L"", L""},  // no key of its own: the generic Shift
};

TEST_F(KeyHookRecordingTest, KeyNamesFollowTheServersLayout) {
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  for (const auto& c : kNameCases)
    EXPECT_EQ(hook->VirtualKeyName(c.virtual_key), c.us) << c.virtual_key;
  EXPECT_EQ(hook->KeyName(0x47, false), L"Num 7");
  EXPECT_EQ(hook->KeyName(0x47, true), L"Home");

  ASSERT_EQ(RunProgram("/usr/bin/setxkbmap", {"-display", x_.Name(), "de"}).exit_code, 0);
  // A recording reads the layout again.
  Recording recording;
  ASSERT_TRUE(hook->Install(recording.Handler()));
  hook->Uninstall();
  for (const auto& c : kNameCases)
    EXPECT_EQ(hook->VirtualKeyName(c.virtual_key), c.german) << c.virtual_key;
}

TEST(KeyNamesWithoutServerTest, KeyNamesComeFromTheNamedLayoutWithoutAnXServer) {
  unsetenv("DISPLAY");
  setenv("XKB_DEFAULT_LAYOUT", "de", 1);
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  for (const auto& c : kNameCases)
    EXPECT_EQ(hook->VirtualKeyName(c.virtual_key), c.german) << c.virtual_key;
  unsetenv("XKB_DEFAULT_LAYOUT");
}

}  // namespace

/*
 * Tests the macro recording chain. RecordedKeys turns hook messages into recorded keys with a
 * code, a name and a repeat flag. HookMessage packs to and from window message parameters.
 * MacroRecorder turns keys into steps with delays chosen by the delay mode. RecordingHook installs
 * a key hook that posts each recorded key to a window. The fake key hook is used throughout, with
 * a fake clock and headless windows installed for the hook test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/macros/MacroRecorder.h"
#include "app/macros/MacroRules.h"
#include "app/macros/RecordedKeys.h"
#include "app/macros/RecordingHook.h"
#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeyHook.h"
#include "platform/fake/HeadlessWindows.h"

namespace {

// The message kind and the up flag both follow up, the extended flag follows extended, and the
// time defaults to 0.
HookMessage Key(uint32_t vk, uint32_t scan, bool up, bool extended = false, uint32_t time = 0) {
  HookMessage message;
  message.message = up ? HookMessage::kKeyUp : HookMessage::kKeyDown;
  message.virtual_key = vk;
  message.scan_code = scan;
  message.flags = (extended ? HookMessage::kFlagExtended : 0) | (up ? HookMessage::kFlagUp : 0);
  message.time_ms = time;
  return message;
}

TEST(RecordingKeysTest, CodesAndNamesAsRecorded) {
  struct Case {
    const char* what;
    HookMessage event;
    uint32_t code;  // 0: not recorded
    const wchar_t* name;
  };
  RecordedKeys keys(nullptr);
  for (const Case& c : {
           // The same vk 36 and scan 71 is keypad 7 (code 103) when not extended but stays Home
           // (36) when extended. Enter becomes 108 only when extended. Generic Shift and Ctrl
           // become 160 and 162.
           Case{"keypad 7, Num Lock off", Key(36, 71, false), 103, L"Num 7"},
           Case{"Home", Key(36, 71, false, true), 36, L"Key 36"},
           Case{"keypad Enter", Key(13, 28, false, true), 108, L"Num Enter"},
           Case{"Enter", Key(13, 28, false), 13, L"Key 13"},
           Case{"keypad decimal, Num Lock off", Key(46, 83, false), 110, L"Key 110"},
           Case{"Right Shift", Key(161, 54, false), 161, L"RShift"},
           Case{"generic Shift", Key(16, 42, false), 160, L"Shift"},
           Case{"generic Ctrl", Key(17, 29, false), 162, L"Ctrl"},
           Case{"volume up", Key(175, 0x30, false, true), 0, L""},
           Case{"code 0", Key(0, 0, false), 0, L""},
           Case{"A", Key('A', 30, false), 'A', L"A"},
       }) {
    // Every case starts with no held keys.
    keys.ClearHeld();
    const auto key = keys.Translate(c.event);
    if (c.code == 0) {
      EXPECT_FALSE(key.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(key.has_value()) << c.what;
    EXPECT_EQ(key->virtual_key, c.code) << c.what;
    EXPECT_EQ(key->name, c.name) << c.what;
  }
  HookMessage other = Key('A', 30, false);
  // Message 512 is not a key message, so it is not translated.
  other.message = 512;
  EXPECT_FALSE(keys.Translate(other).has_value());
}

TEST(RecordingKeysTest, NamesComeFromTheDesktopLayoutWhereItHasThem) {
  platform::FakeKeyHook hook;
  // Names are looked up in the hook by scan code and extended flag, so scan 30 is named "Q"
  // although its virtual key is 'A'.
  hook.SetKeyName(30, false, L"Q");  // an AZERTY desktop
  hook.SetKeyName(71, true, L"Home");
  hook.SetKeyName(28, false, L"Return");
  hook.SetKeyName(28, true, L"KP Enter");
  RecordedKeys keys(&hook);
  EXPECT_EQ(keys.Translate(Key('A', 30, false))->name, L"Q");
  EXPECT_EQ(keys.Translate(Key(36, 71, false, true))->name, L"Home");
  // Keypad Enter shares its scan code with Enter: it is named by the extended one.
  EXPECT_EQ(keys.Translate(Key(13, 28, false, true))->name, L"KP Enter");
  EXPECT_EQ(keys.Translate(Key(13, 28, false))->name, L"Return");
}

TEST(RecordingKeysTest, AHeldKeyIsRecordedOnceAndTheHeldSetIsClearedBetweenRecordings) {
  RecordedKeys keys(nullptr);
  // Only the first down of a held key is a fresh press; later downs are repeats until its up.
  EXPECT_FALSE(keys.Translate(Key('A', 30, false))->repeat);
  EXPECT_TRUE(keys.Translate(Key('A', 30, false))->repeat);
  EXPECT_TRUE(keys.Translate(Key('A', 30, false))->repeat);
  EXPECT_FALSE(keys.Translate(Key('A', 30, true))->repeat);
  // Still down when the recording stops: the next recording takes its press.
  EXPECT_FALSE(keys.Translate(Key('B', 48, false))->repeat);
  keys.ClearHeld();
  EXPECT_FALSE(keys.IsHeld('B'));
  EXPECT_FALSE(keys.Translate(Key('B', 48, false))->repeat);
}

TEST(RecordingKeysTest, HookMessagesSurviveTheirWindowMessageForm) {
  // A system key-up with a time near the top of the 32-bit range must come back unchanged.
  HookMessage event = Key(161, 54, true, true, 0xFFFFFFF0u);
  event.message = HookMessage::kSysKeyUp;
  const HookMessage back = HookMessage::Unpack(event.WParam(), event.LParam());
  EXPECT_EQ(back.message, event.message);
  EXPECT_EQ(back.virtual_key, 161u);
  EXPECT_EQ(back.scan_code, 54u);
  EXPECT_EQ(back.flags, event.flags);
  EXPECT_EQ(back.time_ms, 0xFFFFFFF0u);
}

TEST(RecordingDelaysTest, DelaysPerDelayMode) {
  struct Case {
    int delay_type;
    int fixed;
    std::vector<std::optional<int>> last_delays;  // per key
  };
  const RecordedKey down{false, false, 'A', L"A"};
  const RecordedKey up{true, false, 'A', L"A"};
  // In recorded mode the first key has no delay, then come 120 and 0, which gives no delay, and
  // then 38880, which is capped at 31000. A fixed delay of 25 applies to every step, even the
  // first; a fixed delay of 0 gives none.
  const uint32_t times[] = {1000, 1120, 1120, 40000};
  for (const Case& c : {Case{MacroRules::kDelayRecorded, 10, {{}, 120, {}, 31000}},
                        Case{MacroRules::kDelayNone, 10, {{}, {}, {}, {}}},
                        Case{MacroRules::kDelayFixed, 0, {{}, {}, {}, {}}},
                        Case{MacroRules::kDelayFixed, 25, {25, 25, 25, 25}}}) {
    MacroRecorder recorder;
    recorder.Start(c.delay_type, c.fixed);
    for (size_t i = 0; i < 4; ++i) {
      const auto step = recorder.Add(i % 2 ? up : down, times[i]);
      ASSERT_TRUE(step.has_value());
      EXPECT_EQ(step->last_delay, c.last_delays[i]) << c.delay_type << " key " << i;
      EXPECT_EQ(step->type, i % 2 ? 3 : 2);
    }
  }
  MacroRecorder recorder;
  recorder.Start(MacroRules::kDelayRecorded, 10);
  // A repeated press gives no step.
  EXPECT_FALSE(recorder.Add({false, true, 'A', L"A"}, 5).has_value());
  // Across the wrap of the tick count.
  recorder.Add(down, 0xFFFFFFF0u);
  // In 32-bit arithmetic 0x10 - 0xFFFFFFF0 is 0x20, which is 32 ms.
  EXPECT_EQ(recorder.Add(up, 0x10)->last_delay, 32);
}

// The hook's events reach the window as message 1654, posted, in order, with the platform
// clock's time; media keys and key-ups of keys pressed before the recording go on.
TEST(RecordingHookTest, RecordingPostsEveryKeyAndPassesOnWhatItMust) {
  // Each ScopedBackend installs its fake for the rest of this test.
  platform::ScopedBackend<platform::Clock> clock{std::make_shared<platform::FakeClock>()};
  platform::ScopedBackend<platform::Windows> windows{std::make_shared<platform::HeadlessWindows>()};
  auto& fake_clock = static_cast<platform::FakeClock&>(platform::Get<platform::Clock>());
  struct Catcher : platform::WindowHandler {
    platform::LParam OnWindowMessage(platform::WindowId, uint32_t message, platform::WParam wparam,
                                     platform::LParam lparam) override {
      if (message == RecordingHook::kMessage) got.push_back(HookMessage::Unpack(wparam, lparam));
      return 0;
    }
    std::vector<HookMessage> got;
  } catcher;
  platform::WindowParams params;
  params.rect = {0, 0, 100, 100};
  params.handler = &catcher;
  const platform::WindowId window = platform::Get<platform::Windows>().Create(params);
  ASSERT_NE(window, 0u);

  platform::FakeKeyHook hook;
  RecordingHook recording(hook, window);
  ASSERT_TRUE(recording.Start());
  ASSERT_TRUE(hook.IsInstalled());
  const auto press = [&](uint32_t vk, bool pressed) {
    platform::KeyHookEvent event;
    event.pressed = pressed;
    event.virtual_key = vk;
    return hook.Inject(event);
  };
  // Inject returns false when the key is passed on to other programs and true when the hook keeps
  // it.
  EXPECT_FALSE(press(162, false));  // Ctrl held since before the recording: its key-up goes on
  EXPECT_TRUE(press('A', true));
  fake_clock.Advance(std::chrono::milliseconds(80));
  EXPECT_TRUE(press('A', false));
  EXPECT_FALSE(press(175, true));  // volume up: passed on, not recorded
  platform::WindowMessage message;
  // Posted messages reach the catcher only when they are pumped here.
  while (platform::Get<platform::Windows>().PeekMessage(message))
    platform::Get<platform::Windows>().Dispatch(message);
  // The three messages are the Ctrl key-up (posted as well as passed on), then A down and A up;
  // volume up is not posted.
  ASSERT_EQ(catcher.got.size(), 3u);
  EXPECT_EQ(catcher.got[1].virtual_key, static_cast<uint32_t>('A'));
  EXPECT_EQ(catcher.got[2].message, HookMessage::kKeyUp);
  // The 80 ms between A's down and up comes from the fake clock advance.
  EXPECT_EQ(catcher.got[2].time_ms - catcher.got[1].time_ms, 80u);

  recording.Stop();
  EXPECT_FALSE(hook.IsInstalled());
  // Once stopped, the hook is uninstalled and presses are no longer kept.
  EXPECT_FALSE(press('B', true));
  platform::Get<platform::Windows>().Destroy(window);
}

}  // namespace

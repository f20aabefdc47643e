#pragma once

#include <condition_variable>
#include <map>

#include "platform/common/WindowCore.h"

namespace platform {

// Windows without a display: each window is an in-memory surface that receives what is presented
// to it. Input is injected by the test and becomes the same messages a display would deliver
// (double clicks, capture, leave tracking, caption dragging included). Time comes from the Clock
// facility, so a test that installs a FakeClock steps timers and double-click intervals itself.
class HeadlessWindows final : public WindowCore {
 public:
  using Button = MouseButton;

  // Injected input. Points are in client coordinates of `window`; while a window has the capture
  // the message goes to it, translated into its coordinates.
  void MoveMouse(WindowId window, Point point);
  void PressButton(WindowId window, Button button, Point point);
  void ReleaseButton(WindowId window, Button button, Point point);
  void Click(WindowId window, Point point, Button button = Button::Left);
  void Wheel(WindowId window, Point point, int delta);
  // The pointer leaves every window (moves to the desktop).
  void LeaveWindows();
  // Keys go to the active window (or, with none, the focus window) as a keyboard would.
  void PressKey(uint32_t virtual_key);
  void ReleaseKey(uint32_t virtual_key);
  void TypeKey(uint32_t virtual_key);
  // Text as an input method commits it: one WM_CHAR per character to the focus window.
  void TypeText(const std::wstring& text);

  // Handles every message, paint and due timer of the calling thread; returns how many.
  int PumpUntilIdle();
  // Wakes a thread blocked in GetMessage so it looks at the clock again.
  void Wake();

  // What the window shows: everything presented to it so far.
  Image Surface(WindowId window);
  int PresentCount(WindowId window);
  Rect LastPresented(WindowId window);

  bool Present(WindowId window, const Image& image, const Rect& rect,
               bool per_pixel_alpha) override;
  Rect ScreenRect() override { return {0, 0, 1920, 1080}; }
  // An in-process clipboard.
  bool SetClipboardText(const std::wstring& text) override;
  std::wstring GetClipboardText() override;
  bool SetProperty(WindowId window, const std::wstring& name, uint64_t value) override;
  bool GetProperty(WindowId window, const std::wstring& name, uint64_t& value) override;
  bool RemoveProperty(WindowId window, const std::wstring& name) override;
  std::vector<WindowId> TopLevelWindows() override;

 private:
  // What a window shows and carries besides the core's record; guarded by mutex_.
  struct Memory {
    Image surface;
    int presents = 0;
    Rect last_presented;
    std::map<std::wstring, uint64_t> properties;
  };

  Duration Now() override;
  void WakeThreadLocked(std::thread::id thread) override;
  void WaitLocked(std::unique_lock<std::mutex>& lock, std::optional<Duration> timeout) override;
  WindowId CreateNative(const WindowParams& params) override;
  void DestroyNative(WindowId window) override;
  void MoveNative(WindowId window, const Rect& rect, bool resized) override;
  Memory* MemoryOf(WindowId window);  // mutex_ held
  // Moves the pointer to `point` of `window` unless it is there already.
  void PointTo(WindowId window, Point point);
  WParam KeyStateLocked() const;
  // Repeat count 1 and the modifiers held, as key messages carry them.
  LParam KeyParamLocked() const;

  std::condition_variable changed_;
  std::map<WindowId, Memory> memory_;
  WindowId next_id_ = 1;
  WindowId pointer_window_ = 0;
  std::wstring clipboard_;
};

}  // namespace platform

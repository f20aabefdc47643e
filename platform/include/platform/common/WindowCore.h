#pragma once

#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/Windows.h"

namespace platform {

// The bookkeeping every window back end shares: the window records, the message queue of each
// thread, painting and timer scheduling, and the input state (capture, activation, focus, held
// buttons and keys, double clicks, caption drags). A back end adds only what is native: waking
// a thread, the native window itself, asking the desktop for focus, and presenting pixels.
//
// Behaviour kept from the desktop programs are written for:
// - PeekMessage takes WM_QUIT like any message; GetMessage returns false for it.
// - Painting is asked for while a shown window has an update region; a WM_PAINT that never
//   calls BeginPaint validates the window, so it is not asked again.
// - Of the timers due, the one due earliest fires first.
// - Two presses of a button make a double click (on windows with CS_DBLCLKS) within
//   kDoubleClickMs and kDoubleClickSlop pixels either way; a third press starts afresh.
// - Disabled windows get no mouse or keyboard input; disabling the capture window releases the
//   capture, and hiding or minimizing the active window deactivates it.
// - A change of activation releases the capture held by the window losing it.
class WindowCore : public Windows {
 public:
  using Duration = std::chrono::nanoseconds;
  enum class MouseButton { Left, Right, Middle };
  static constexpr int kDoubleClickMs = 500;
  static constexpr int kDoubleClickSlop = 2;

  WindowId Create(const WindowParams& params) override;
  bool Destroy(WindowId window) override;
  bool IsWindow(WindowId window) override;
  bool Show(WindowId window, int command) override;
  bool IsVisible(WindowId window) override;
  bool IsMinimized(WindowId window) override;
  bool Move(WindowId window, const Rect& rect) override;
  Rect GetWindowRect(WindowId window) override;
  Rect GetClientRect(WindowId window) override;
  bool SetTitle(WindowId window, const std::wstring& title) override;
  std::wstring GetTitle(WindowId window) override;
  std::wstring GetClassName(WindowId window) override;
  bool Enable(WindowId window, bool enable) override;
  bool IsEnabled(WindowId window) override;
  bool Post(WindowId window, uint32_t message, WParam wparam, LParam lparam) override;
  LParam Send(WindowId window, uint32_t message, WParam wparam, LParam lparam) override;
  void PostQuit(int exit_code) override;
  bool GetMessage(WindowMessage& message) override;
  bool PeekMessage(WindowMessage& message) override;
  LParam Dispatch(const WindowMessage& message) override;
  bool Invalidate(WindowId window, const Rect* rect) override;
  Rect BeginPaint(WindowId window) override;
  bool SetTimer(WindowId window, uint64_t timer_id, unsigned milliseconds) override;
  bool KillTimer(WindowId window, uint64_t timer_id) override;
  bool SetCapture(WindowId window) override;
  void ReleaseCapture() override;
  WindowId GetCapture() override;
  bool TrackMouseLeave(WindowId window) override;
  bool BeginMoveDrag(WindowId window) override;
  bool Activate(WindowId window) override;
  WindowId GetActive() override;
  bool SetFocus(WindowId window) override;
  WindowId GetFocus() override;
  bool IsKeyDown(uint32_t virtual_key) override;
  Point ClientToScreen(WindowId window, Point point) override;
  Point ScreenToClient(WindowId window, Point point) override;
  unsigned CaretBlinkMs() override { return 530; }

  // For tests: what is waiting to be painted, whether a timer runs, whether a caption drag that
  // we follow ourselves is going on.
  Rect PendingUpdate(WindowId window);
  bool HasTimer(WindowId window, uint64_t timer_id);
  bool IsMoveDragging();

 protected:
  struct Timer {
    Duration period;
    Duration next;  // due time
  };
  struct Window {
    std::thread::id thread;
    WindowParams params;
    Rect rect;  // screen
    bool visible = false;
    bool minimized = false;
    bool enabled = true;
    bool tracking_leave = false;
    Rect update;
    bool began_paint = false;
    std::map<uint64_t, Timer> timers;
  };

  // --- what each back end supplies ---
  // The time timers and double clicks are measured in.
  virtual Duration Now() = 0;
  // Makes `thread` look at its queue again if it waits in GetMessage. mutex_ held.
  virtual void WakeThreadLocked(std::thread::id thread) = 0;
  // Blocks the calling thread until it is woken, its native events arrive or `timeout` passes
  // (none: no limit). Called with `lock` on mutex_ held; may release it meanwhile.
  virtual void WaitLocked(std::unique_lock<std::mutex>& lock, std::optional<Duration> timeout) = 0;
  // Turns native events that arrived into messages; called before the queue is looked at.
  virtual void ReadNativeEvents() {}
  // Makes the native window; its id, or 0 when it cannot be made.
  virtual WindowId CreateNative(const WindowParams& params) = 0;
  // After the window's record and queued messages are gone.
  virtual void DestroyNative(WindowId window) = 0;
  virtual void ShowNative(WindowId, int /*command*/) {}
  virtual void MoveNative(WindowId, const Rect& /*rect*/, bool /*resized*/) {}
  virtual void SetTitleNative(WindowId, const std::wstring&) {}
  // Asks the desktop to give the shown window the keyboard focus.
  virtual void RequestFocusNative(WindowId) {}
  virtual void CaptureNative(WindowId) {}
  virtual void ReleaseCaptureNative() {}
  // Starts a caption drag; true when the desktop moves the window itself, false when the core
  // follows the pointer.
  virtual bool BeginMoveDragNative(WindowId, Point /*start*/) { return false; }
  // Windows of other programs, where a back end can reach them.
  virtual bool IsForeignWindow(WindowId) { return false; }
  virtual bool ShowForeign(WindowId, int) { return false; }
  virtual bool ActivateForeign(WindowId) { return false; }
  virtual bool PostForeign(WindowId, uint32_t, WParam, LParam) { return false; }
  virtual std::wstring ForeignTitle(WindowId) { return {}; }
  virtual std::wstring ForeignClassName(WindowId) { return {}; }

  // --- shared helpers for the back ends; "Locked" ones need mutex_ held ---
  Window* Find(WindowId window);
  // The button's flag in the key state mouse messages carry (MK_LBUTTON ...).
  static WParam ButtonFlag(MouseButton button);
  void PostLocked(WindowId window, uint32_t message, WParam wparam, LParam lparam);
  void InvalidateLocked(Window& window, const Rect& rect);
  // Mouse and keyboard input for `target`, dropped while it is disabled.
  void PostInputLocked(WindowId target, uint32_t message, WParam wparam, LParam lparam);
  // A button press at `local` (client coordinates of `target`) at `time`: posts the down or
  // double-click message.
  void PressLocked(WindowId target, MouseButton button, Point local, Duration time, WParam keys);
  void ReleaseLocked(WindowId target, MouseButton button, Point local, WParam keys);
  // Posts WM_MOUSELEAVE to `window` if it asked for it.
  void LeaveLocked(WindowId window);
  // A key pressed or released while `keyboard_window` has the keyboard: the key message (and on
  // a press the characters it typed) go to the focus window when it is that window or one it
  // owns, else to the window itself.
  void KeyLocked(WindowId keyboard_window, bool down, uint32_t virtual_key, LParam param, bool alt,
                 const std::wstring& typed);
  WindowId KeyTargetLocked(WindowId keyboard_window);
  // During a caption drag the core follows, the pointer at `screen` moves the dragged window:
  // returns that window (its record holds the new place), 0 when no such drag is going on.
  WindowId DragToLocked(Point screen);
  bool DraggingLocked() const { return drag_.window != 0; }
  // Ends such a drag; false when none was going on.
  bool EndDragLocked();
  // Activation changes, from the program or from the desktop: `window` (0: none) becomes active
  // and takes the focus. With `only_if_active`, nothing changes unless that window is active.
  void ChangeActive(WindowId window, std::optional<WindowId> only_if_active = std::nullopt);

  std::mutex mutex_;
  std::map<WindowId, Window> windows_;
  WindowId capture_ = 0;
  WindowId active_ = 0;
  WindowId focus_ = 0;
  Point pointer_;  // screen
  WParam buttons_ = 0;
  std::set<uint32_t> keys_;

 private:
  struct SentMessage {
    WindowMessage message;
    std::promise<LParam> result;
  };
  struct Queue {
    std::deque<WindowMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int exit_code = 0;
  };
  struct LastPress {
    WindowId window = 0;
    MouseButton button = MouseButton::Left;
    Point point;
    Duration time{};
  };
  struct Drag {
    WindowId window = 0;
    Point start;  // screen
    Rect start_rect;
  };
  enum class Next { Message, Quit, None };

  // Takes the next message of the calling thread; sent messages are handled on the way. `wait`
  // receives how long until a timer is due (none: no timer).
  Next TakeNextLocked(std::unique_lock<std::mutex>& lock, WindowMessage& message,
                      std::optional<Duration>& wait);
  // Releases the capture if `window` holds it; true when it did. mutex_ held.
  bool DropCaptureLocked(WindowId window);
  void SendActivation(WindowId old_window, WindowId new_window);
  void SendFocusChange(WindowId old_focus, WindowId new_focus);

  std::map<std::thread::id, Queue> queues_;
  LastPress last_press_;
  Drag drag_;
};

}  // namespace platform

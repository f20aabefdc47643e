/*
 * Keeps the platform-neutral state of windows (rectangles, visibility, enabled flag, timers,
 * pending paint area, capture, move drag, activation, focus and held keys) in one map guarded by
 * mutex_, and hands each window's messages to its handler on the thread that created it. Each
 * thread has a queue of sent and posted messages; GetMessage and PeekMessage first read native
 * events, then take sent messages, a posted message, a quit, a paint and finally the earliest due
 * timer, in that order. Send calls the handler directly on the owning thread and otherwise queues
 * the message and blocks until that thread's loop answers it. State changes under the lock, while
 * handlers and the *Native and *Foreign calls run after it is released; the *Locked methods expect
 * mutex_ already held.
 */
#include "platform/common/WindowCore.h"

#include <cstdlib>

namespace platform {
namespace {

// A zero or negative width or height, or a side above Image::kMaxSide, makes Create and Move
// refuse the rectangle.
bool ValidSize(const Rect& rect) {
  return rect.Width() > 0 && rect.Height() > 0 && rect.Width() <= Image::kMaxSide &&
         rect.Height() <= Image::kMaxSide;
}

// A window whose Width() is 400 and Height() 300 gets the client rectangle {0, 0, 400, 300}
// wherever it sits on screen.
Rect ClientOf(const Rect& window) {
  return {0, 0, window.Width(), window.Height()};
}

// The down message of each button (its up and double-click messages follow by one and two)
// and its flag in the key state.
struct ButtonCodes {
  uint32_t down;
  WParam flag;
};

// Left, and any value outside the enum, falls out of the switch to the left-button codes.
ButtonCodes CodesOf(WindowCore::MouseButton button) {
  switch (button) {
    case WindowCore::MouseButton::Right:
      return {WM_RBUTTONDOWN, MK_RBUTTON};
    case WindowCore::MouseButton::Middle:
      return {WM_MBUTTONDOWN, MK_MBUTTON};
    case WindowCore::MouseButton::Left:
      break;
  }
  return {WM_LBUTTONDOWN, MK_LBUTTON};
}

}  // namespace

WParam WindowCore::ButtonFlag(MouseButton button) {
  return CodesOf(button).flag;
}

// Callers must hold mutex_, and the pointer is only good while it stays held, since Destroy can
// erase the entry once the lock is released.
WindowCore::Window* WindowCore::Find(WindowId window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// --- windows ---

WindowId WindowCore::Create(const WindowParams& params) {
  // A null handler or invalid size fails before any native window is made; a CreateNative result
  // of 0 also yields 0.
  if (!params.handler || !ValidSize(params.rect)) return 0;
  const WindowId id = CreateNative(params);
  if (!id) return 0;
  {
    std::lock_guard lock(mutex_);
    // The window belongs to the calling thread, so only that thread's message loop serves it;
    // indexing queues_ creates the thread's queue if it has none yet.
    Window& w = windows_[id];
    w.thread = std::this_thread::get_id();
    w.params = params;
    w.rect = params.rect;
    queues_[w.thread];
  }
  // Sent after the lock is released: on this thread Send calls the handler directly, and a handler
  // calling back into WindowCore would otherwise block on the non-recursive mutex_.
  Send(id, WM_CREATE, 0, 0);
  Send(id, WM_SIZE, 0, MakePointParam(params.rect.Width(), params.rect.Height()));
  // A window made visible shows once it is created, as if shown right after.
  if (params.style & WS_VISIBLE) {
    bool exists = false;
    {
      std::lock_guard lock(mutex_);
      // Looked up again because the handler may have destroyed the window during WM_CREATE or
      // WM_SIZE, in which case nothing is shown.
      if (Window* w = Find(id)) {
        exists = true;
        w->visible = true;
        InvalidateLocked(*w, ClientOf(w->rect));
      }
    }
    if (exists) ShowNative(id, SW_SHOWNOACTIVATE);
  }
  return id;
}

// WM_DESTROY and WM_NCDESTROY reach the handler while the window is still registered; afterwards
// its queued messages, capture, activation, focus, drag and last-press records are dropped.
// Returns true as well when the handler already destroyed it meanwhile.
bool WindowCore::Destroy(WindowId window) {
  {
    std::lock_guard lock(mutex_);
    if (!Find(window)) return false;
  }
  Send(window, WM_DESTROY, 0, 0);
  Send(window, WM_NCDESTROY, 0, 0);
  bool released = false;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return true;
    Queue& queue = queues_[w->thread];
    std::erase_if(queue.posted, [window](const WindowMessage& m) { return m.window == window; });
    for (auto& sent : queue.sent) {
      // Answering 0 releases any other thread blocked in Send on this window, which would
      // otherwise wait forever.
      if (sent->message.window == window) sent->result.set_value(0);
    }
    std::erase_if(queue.sent, [window](const auto& s) { return s->message.window == window; });
    windows_.erase(window);
    released = DropCaptureLocked(window);
    // Cleared without WM_ACTIVATE or WM_KILLFOCUS, since the window no longer has a handler to
    // receive them.
    for (WindowId* held : {&active_, &focus_}) {
      if (*held == window) *held = 0;
    }
    if (drag_.window == window) drag_ = {};
    if (last_press_.window == window) last_press_ = {};
  }
  if (released) ReleaseCaptureNative();
  DestroyNative(window);
  return true;
}

// Id 0 is never a window; ids not ours are asked of the native side.
bool WindowCore::IsWindow(WindowId window) {
  if (!window) return false;
  {
    std::lock_guard lock(mutex_);
    if (Find(window)) return true;
  }
  return IsForeignWindow(window);
}

// Example: a minimized window hidden keeps minimized true; a later SW_SHOW sets visible, clears
// minimized and, as it was not shown, invalidates the whole client area. Hiding or minimizing
// deactivates the window only if it is the active one, SW_SHOWNOACTIVATE leaves activation alone,
// and other commands activate it.
bool WindowCore::Show(WindowId window, int command) {
  bool ours = false;
  {
    std::lock_guard lock(mutex_);
    if (Window* w = Find(window)) {
      ours = true;
      const bool was_shown = w->visible && !w->minimized;
      // Hiding keeps a minimized window minimized: shown again plainly, it is restored.
      w->visible = command != SW_HIDE;
      if (command != SW_HIDE) w->minimized = command == SW_MINIMIZE;
      if (!was_shown && w->visible && !w->minimized) InvalidateLocked(*w, ClientOf(w->rect));
    }
  }
  if (!ours) return window && IsForeignWindow(window) && ShowForeign(window, command);
  ShowNative(window, command);
  if (command == SW_HIDE || command == SW_MINIMIZE) {
    ChangeActive(0, window);
  } else if (command != SW_SHOWNOACTIVATE) {
    Activate(window);
  }
  return true;
}

bool WindowCore::IsVisible(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w && w->visible;
}

bool WindowCore::IsMinimized(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w && w->minimized;
}

// Only a change of size repaints and sends WM_SIZE; moving {0,0,100,100} to {10,10,110,110} keeps
// 100 by 100, so the native move is told resized is false and no WM_SIZE follows.
bool WindowCore::Move(WindowId window, const Rect& rect) {
  if (!ValidSize(rect)) return false;
  bool resized = false;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return false;
    resized = rect.Width() != w->rect.Width() || rect.Height() != w->rect.Height();
    w->rect = rect;
    if (resized) InvalidateLocked(*w, ClientOf(rect));
  }
  MoveNative(window, rect, resized);
  if (resized) Send(window, WM_SIZE, 0, MakePointParam(rect.Width(), rect.Height()));
  return true;
}

// An unknown window gives an empty Rect, as does GetClientRect.
Rect WindowCore::GetWindowRect(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w ? w->rect : Rect{};
}

Rect WindowCore::GetClientRect(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w ? ClientOf(w->rect) : Rect{};
}

bool WindowCore::SetTitle(WindowId window, const std::wstring& title) {
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return false;
    w->params.title = title;
  }
  SetTitleNative(window, title);
  return true;
}

// Windows not ours are asked of the native side, except id 0, which gives an empty title;
// GetClassName follows the same rule.
std::wstring WindowCore::GetTitle(WindowId window) {
  {
    std::lock_guard lock(mutex_);
    if (Window* w = Find(window)) return w->params.title;
  }
  return window ? ForeignTitle(window) : std::wstring();
}

std::wstring WindowCore::GetClassName(WindowId window) {
  {
    std::lock_guard lock(mutex_);
    if (Window* w = Find(window)) return w->params.class_name;
  }
  return window ? ForeignClassName(window) : std::wstring();
}

// A disabled window loses the capture if it held it; PressLocked, PostInputLocked and KeyLocked
// drop input aimed at it.
bool WindowCore::Enable(WindowId window, bool enable) {
  bool released = false;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return false;
    w->enabled = enable;
    if (!enable) released = DropCaptureLocked(window);
  }
  if (released) ReleaseCaptureNative();
  return true;
}

bool WindowCore::IsEnabled(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w && w->enabled;
}

// --- messages ---

void WindowCore::PostLocked(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  // A message for an unknown window is dropped; otherwise it joins the queue of the window's own
  // thread, whose wait is then woken.
  Window* w = Find(window);
  if (!w) return;
  queues_[w->thread].posted.push_back({window, message, wparam, lparam});
  WakeThreadLocked(w->thread);
}

// False for id 0 and for ids neither ours nor known to the native side.
bool WindowCore::Post(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  {
    std::lock_guard lock(mutex_);
    if (Find(window)) {
      PostLocked(window, message, wparam, lparam);
      return true;
    }
  }
  return window && IsForeignWindow(window) && PostForeign(window, message, wparam, lparam);
}

// On the owning thread the handler runs directly, outside the lock; from another thread the
// message is queued and result.get() blocks until that thread's TakeNextLocked answers it, or
// Destroy answers 0. An unknown window gives 0 at once.
LParam WindowCore::Send(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  std::future<LParam> result;
  WindowHandler* handler = nullptr;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return 0;
    if (w->thread == std::this_thread::get_id()) {
      handler = w->params.handler;
    } else {
      auto sent = std::make_shared<SentMessage>();
      sent->message = {window, message, wparam, lparam};
      result = sent->result.get_future();
      queues_[w->thread].sent.push_back(std::move(sent));
      WakeThreadLocked(w->thread);
    }
  }
  if (handler) return handler->OnWindowMessage(window, message, wparam, lparam);
  return result.get();
}

// Affects only the calling thread's queue; repeated calls keep the last exit code and still yield
// a single WM_QUIT.
void WindowCore::PostQuit(int exit_code) {
  const auto self = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  Queue& queue = queues_[self];
  queue.quit = true;
  queue.exit_code = exit_code;
  WakeThreadLocked(self);
}

// Sets wait only when a timer exists but is not yet due; a None result with wait empty means
// nothing at all is pending.
WindowCore::Next WindowCore::TakeNextLocked(std::unique_lock<std::mutex>& lock,
                                            WindowMessage& message, std::optional<Duration>& wait) {
  const auto self = std::this_thread::get_id();
  // Messages sent from other threads are handled on the way, as a blocked Send expects.
  for (;;) {
    // The queue is looked up again on each pass because the previous handler ran unlocked and may
    // have changed the maps.
    Queue& queue = queues_[self];
    if (queue.sent.empty()) break;
    auto sent = std::move(queue.sent.front());
    queue.sent.pop_front();
    Window* w = Find(sent->message.window);
    // A window destroyed after the message was queued gets no handler call, and the sender
    // receives 0.
    WindowHandler* handler = w ? w->params.handler : nullptr;
    lock.unlock();
    const WindowMessage& m = sent->message;
    sent->result.set_value(
        handler ? handler->OnWindowMessage(m.window, m.message, m.wparam, m.lparam) : 0);
    lock.lock();
  }
  Queue& queue = queues_[self];
  if (!queue.posted.empty()) {
    message = queue.posted.front();
    queue.posted.pop_front();
    return Next::Message;
  }
  if (queue.quit) {
    queue.quit = false;
    message = {0, WM_QUIT, static_cast<WParam>(queue.exit_code), 0};
    return Next::Quit;
  }
  // Painting waits until nothing else is queued, so invalidations coalesce.
  for (auto& [id, w] : windows_) {
    if (w.thread == self && w.visible && !w.minimized && !w.update.IsEmpty()) {
      message = {id, WM_PAINT, 0, 0};
      return Next::Message;
    }
  }
  // Picks the timer with the earliest due time across all windows of this thread.
  Timer* earliest = nullptr;
  WindowMessage due{};
  for (auto& [id, w] : windows_) {
    if (w.thread != self) continue;
    for (auto& [timer_id, timer] : w.timers) {
      if (!earliest || timer.next < earliest->next) {
        earliest = &timer;
        due = {id, WM_TIMER, timer_id, 0};
      }
    }
  }
  if (!earliest) return Next::None;
  const Duration now = Now();
  if (earliest->next > now) {
    wait = earliest->next - now;
    return Next::None;
  }
  // Example: period 10 ms, due at 100 ms, checked at 135 ms: one WM_TIMER, and the next is due at
  // 145 ms.
  earliest->next = now + earliest->period;  // a late timer does not fire twice to catch up
  message = due;
  return Next::Message;
}

// Returns false only for a quit; between passes WaitLocked receives the time to the next timer, or
// an empty optional when no timer is pending.
bool WindowCore::GetMessage(WindowMessage& message) {
  for (;;) {
    ReadNativeEvents();
    std::unique_lock lock(mutex_);
    std::optional<Duration> wait;
    switch (TakeNextLocked(lock, message, wait)) {
      case Next::Message:
        return true;
      case Next::Quit:
        return false;
      case Next::None:
        break;
    }
    WaitLocked(lock, wait);
  }
}

// Never waits; a quit also returns true, with WM_QUIT in message, which Dispatch ignores.
bool WindowCore::PeekMessage(WindowMessage& message) {
  ReadNativeEvents();
  std::unique_lock lock(mutex_);
  std::optional<Duration> wait;
  return TakeNextLocked(lock, message, wait) != Next::None;
}

// began_paint is reset so a BeginPaint call inside the handler can be seen afterwards, and a
// delivered WM_MOUSELEAVE ends tracking until TrackMouseLeave arms it again.
LParam WindowCore::Dispatch(const WindowMessage& message) {
  if (message.message == WM_QUIT) return 0;
  WindowHandler* handler = nullptr;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(message.window);
    if (!w) return 0;
    handler = w->params.handler;
    if (message.message == WM_PAINT) w->began_paint = false;
    if (message.message == WM_MOUSELEAVE) w->tracking_leave = false;
  }
  // The handler is non-null because Create refuses windows without one.
  const LParam result =
      handler->OnWindowMessage(message.window, message.message, message.wparam, message.lparam);
  if (message.message == WM_PAINT) {
    // A window that ignores WM_PAINT is validated anyway, or it would be asked again forever.
    std::lock_guard lock(mutex_);
    // When the handler did call BeginPaint, the area is left alone, so invalidations made during
    // painting survive for the next WM_PAINT.
    if (Window* w = Find(message.window); w && !w->began_paint) w->update = {};
  }
  return result;
}

// --- painting ---

void WindowCore::InvalidateLocked(Window& window, const Rect& rect) {
  // Example: client {0,0,400,300} and rect {350,250,500,400} give {350,250,400,300}; an area
  // wholly outside the client changes nothing and wakes no one.
  const Rect area = rect.Intersect(ClientOf(window.rect));
  if (area.IsEmpty()) return;
  window.update = window.update.Union(area);
  WakeThreadLocked(window.thread);
}

// A null rect invalidates the whole client area.
bool WindowCore::Invalidate(WindowId window, const Rect* rect) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return false;
  InvalidateLocked(*w, rect ? *rect : ClientOf(w->rect));
  return true;
}

// Hands over and clears the pending area, and marks the paint as begun for Dispatch.
Rect WindowCore::BeginPaint(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return {};
  w->began_paint = true;
  const Rect update = w->update;
  w->update = {};
  return update;
}

// Reads the pending area without clearing it.
Rect WindowCore::PendingUpdate(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w ? w->update : Rect{};
}

// --- timers ---

bool WindowCore::SetTimer(WindowId window, uint64_t timer_id, unsigned milliseconds) {
  // A period of 0 becomes 1 ms; the first tick comes one period after setting, and setting an
  // existing id again replaces its period and restarts it.
  const Duration period = std::chrono::milliseconds(std::max(1u, milliseconds));
  const Duration now = Now();
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return false;
  w->timers[timer_id] = {period, now + period};
  WakeThreadLocked(w->thread);
  return true;
}

// False when either the window or the timer id is unknown.
bool WindowCore::KillTimer(WindowId window, uint64_t timer_id) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w && w->timers.erase(timer_id) > 0;
}

bool WindowCore::HasTimer(WindowId window, uint64_t timer_id) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w && w->timers.contains(timer_id);
}

// --- capture and dragging ---

bool WindowCore::DropCaptureLocked(WindowId window) {
  // True only when this nonzero window holds the capture; callers then call ReleaseCaptureNative
  // after unlocking.
  if (!window || capture_ != window) return false;
  capture_ = 0;
  return true;
}

// Any previous holder loses the capture without being told.
bool WindowCore::SetCapture(WindowId window) {
  {
    std::lock_guard lock(mutex_);
    if (!Find(window)) return false;
    capture_ = window;
  }
  CaptureNative(window);
  return true;
}

// Does nothing when no window holds the capture.
void WindowCore::ReleaseCapture() {
  {
    std::lock_guard lock(mutex_);
    if (!DropCaptureLocked(capture_)) return;
  }
  ReleaseCaptureNative();
}

WindowId WindowCore::GetCapture() {
  std::lock_guard lock(mutex_);
  return capture_;
}

// Arms a single WM_MOUSELEAVE; LeaveLocked disarms it after posting, as does Dispatch on delivery.
bool WindowCore::TrackMouseLeave(WindowId window) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return false;
  w->tracking_leave = true;
  return true;
}

// Refused unless the left button is down in buttons_; the capture is dropped without
// ReleaseCaptureNative. A true result from BeginMoveDragNative clears drag_ at once, so
// DragToLocked stops moving the rect; otherwise drag_ stays until EndDragLocked. Returns true
// either way.
bool WindowCore::BeginMoveDrag(WindowId window) {
  Point start;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w || !(buttons_ & MK_LBUTTON)) return false;
    capture_ = 0;  // the drag takes the pointer
    start = pointer_;
    drag_ = {window, pointer_, w->rect};
  }
  if (BeginMoveDragNative(window, start)) {
    std::lock_guard lock(mutex_);
    drag_ = {};
  }
  return true;
}

bool WindowCore::IsMoveDragging() {
  std::lock_guard lock(mutex_);
  return DraggingLocked();
}

// Example: the drag began with the pointer at (100,100) and rect {50,50,250,150}; at (130,90) the
// offset is (30,-10), giving {80,40,280,140}. Only the stored rect changes, with no native move or
// WM_SIZE.
WindowId WindowCore::DragToLocked(Point screen) {
  if (!drag_.window) return 0;
  if (Window* dragged = Find(drag_.window)) {
    const int dx = screen.x - drag_.start.x, dy = screen.y - drag_.start.y;
    const Rect& from = drag_.start_rect;
    dragged->rect = {from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
  }
  return drag_.window;
}

// Returns whether a drag was in progress.
bool WindowCore::EndDragLocked() {
  if (!drag_.window) return false;
  drag_ = {};
  return true;
}

// --- activation and focus ---

bool WindowCore::Activate(WindowId window) {
  // A nonzero id not ours goes to the native side; focus is asked of the native side only for a
  // shown window, and Activate(0) clears the active window.
  bool ours = false, shown = false;
  {
    std::lock_guard lock(mutex_);
    if (Window* w = Find(window)) {
      ours = true;
      shown = w->visible && !w->minimized;
    }
  }
  if (window && !ours) return IsForeignWindow(window) && ActivateForeign(window);
  if (shown) RequestFocusNative(window);
  ChangeActive(window);
  return true;
}

// With only_if_active given, nothing happens unless that window is the active one. Switching to
// the active window or an unknown nonzero id does nothing; focus follows activation, and the old
// window loses the capture.
void WindowCore::ChangeActive(WindowId window, std::optional<WindowId> only_if_active) {
  WindowId old = 0, old_focus = 0;
  bool released = false;
  {
    std::lock_guard lock(mutex_);
    if (only_if_active && active_ != *only_if_active) return;
    if (active_ == window || (window && !Find(window))) return;
    old = active_;
    old_focus = focus_;
    active_ = window;
    focus_ = window;
    released = DropCaptureLocked(old);
  }
  if (released) ReleaseCaptureNative();
  SendActivation(old, window);
  SendFocusChange(old_focus, window);
}

// The old window hears of losing activation (wparam 0) before the new one hears of gaining it
// (wparam 1).
void WindowCore::SendActivation(WindowId old_window, WindowId new_window) {
  if (old_window) {
    Send(old_window, WM_NCACTIVATE, 0, 0);
    Send(old_window, WM_ACTIVATE, 0, 0);
  }
  if (new_window) {
    Send(new_window, WM_NCACTIVATE, 1, 0);
    Send(new_window, WM_ACTIVATE, 1, 0);
  }
}

WindowId WindowCore::GetActive() {
  std::lock_guard lock(mutex_);
  return active_;
}

// Id 0 clears the focus; the active window is left unchanged.
bool WindowCore::SetFocus(WindowId window) {
  WindowId old = 0;
  {
    std::lock_guard lock(mutex_);
    if (window && !Find(window)) return false;
    old = focus_;
    focus_ = window;
  }
  SendFocusChange(old, window);
  return true;
}

// WM_KILLFOCUS carries the window gaining focus and WM_SETFOCUS the one losing it, either being 0
// when there is none.
void WindowCore::SendFocusChange(WindowId old_focus, WindowId new_focus) {
  if (old_focus == new_focus) return;
  if (old_focus) Send(old_focus, WM_KILLFOCUS, new_focus, 0);
  if (new_focus) Send(new_focus, WM_SETFOCUS, old_focus, 0);
}

WindowId WindowCore::GetFocus() {
  std::lock_guard lock(mutex_);
  return focus_;
}

// --- input ---

void WindowCore::PostInputLocked(WindowId target, uint32_t message, WParam wparam, LParam lparam) {
  Window* w = Find(target);
  if (w && w->enabled) PostLocked(target, message, wparam, lparam);
}

// Example: a press within kDoubleClickMs and kDoubleClickSlop of the last press of the same button
// on the same window, whose class has CS_DBLCLKS, posts the double-click message; a press timed
// before the last one never counts. A third press in a row is then single.
void WindowCore::PressLocked(WindowId target, MouseButton button, Point local, Duration time,
                             WParam keys) {
  Window* w = Find(target);
  if (!w || !w->enabled) return;
  const Duration since = time - last_press_.time;
  const bool double_click = (w->params.class_style & CS_DBLCLKS) != 0 &&
                            last_press_.window == target && last_press_.button == button &&
                            since >= Duration::zero() &&
                            since <= std::chrono::milliseconds(kDoubleClickMs) &&
                            std::abs(local.x - last_press_.point.x) <= kDoubleClickSlop &&
                            std::abs(local.y - last_press_.point.y) <= kDoubleClickSlop;
  // A third press starts counting afresh, as a double click uses its two presses up.
  last_press_ = double_click ? LastPress{} : LastPress{target, button, local, time};
  PostLocked(target, CodesOf(button).down + (double_click ? 2 : 0), keys,
             MakePointParam(local.x, local.y));
}

// A release never counts as a double click and, unlike a press, leaves the last-press record
// alone.
void WindowCore::ReleaseLocked(WindowId target, MouseButton button, Point local, WParam keys) {
  PostInputLocked(target, CodesOf(button).down + 1, keys, MakePointParam(local.x, local.y));
}

// Posts only when the window armed tracking, and disarms it so one leave yields one message.
void WindowCore::LeaveLocked(WindowId window) {
  Window* w = Find(window);
  if (!w || !w->tracking_leave) return;
  w->tracking_leave = false;
  PostLocked(window, WM_MOUSELEAVE, 0, 0);
}

// Keys go to the focused window when it is the keyboard window itself or is owned by it; otherwise
// to the keyboard window.
WindowId WindowCore::KeyTargetLocked(WindowId keyboard_window) {
  Window* focus = Find(focus_);
  if (focus && (focus_ == keyboard_window || focus->params.owner == keyboard_window)) {
    return focus_;
  }
  return keyboard_window;
}

// The held-key set is updated before any check, so IsKeyDown follows the keys even when the window
// is unknown or disabled. A virtual key of 0 posts only characters, and WM_CHAR goes out once per
// typed wchar_t on key down without alt.
void WindowCore::KeyLocked(WindowId keyboard_window, bool down, uint32_t virtual_key, LParam param,
                           bool alt, const std::wstring& typed) {
  if (virtual_key && down) keys_.insert(virtual_key);
  if (virtual_key && !down) keys_.erase(virtual_key);
  Window* w = Find(keyboard_window);
  if (!w || !w->enabled) return;
  const WindowId target = KeyTargetLocked(keyboard_window);
  if (virtual_key) {
    const uint32_t message =
        down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    PostLocked(target, message, virtual_key, param);
  }
  if (!down || alt) return;
  for (wchar_t character : typed)
    PostLocked(target, WM_CHAR, static_cast<WParam>(character), 1);
}

bool WindowCore::IsKeyDown(uint32_t virtual_key) {
  std::lock_guard lock(mutex_);
  return keys_.contains(virtual_key);
}

// Example: a window at left 100, top 50 maps client (10,20) to screen (110,70); an unknown window
// returns the point unchanged, as in ScreenToClient.
Point WindowCore::ClientToScreen(WindowId window, Point point) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w ? Point{point.x + w->rect.left, point.y + w->rect.top} : point;
}

Point WindowCore::ScreenToClient(WindowId window, Point point) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  return w ? Point{point.x - w->rect.left, point.y - w->rect.top} : point;
}

}  // namespace platform

/*
 * Runs the window core without a display: native windows are entries in a map of in-memory
 * surfaces and properties, time comes from the Clock back end, and waits use one condition
 * variable. Tests inject mouse, wheel and key input, which is turned into window messages posted
 * to the window holding capture, the active window or the focus, and then call PumpUntilIdle to
 * dispatch them. Present copies pixels into a window's surface so tests can read back what was
 * drawn, how often and where.
 */
#include "platform/fake/HeadlessWindows.h"

#include "platform/Backend.h"
#include "platform/Clock.h"

namespace platform {
namespace {

// A runaway message loop in a test should fail the test, not hang it.
constexpr int kMaxMessagesPerPump = 1000000;

}  // namespace

// --- what the core asks of a back end ---

WindowCore::Duration HeadlessWindows::Now() {
  return Get<Clock>().Now();
}

void HeadlessWindows::WakeThreadLocked(std::thread::id) {
  // The thread id is ignored: every waiter wakes and rechecks its own condition.
  changed_.notify_all();
}

void HeadlessWindows::WaitLocked(std::unique_lock<std::mutex>& lock,
                                 std::optional<Duration> timeout) {
  if (timeout) {
    // Returns on timeout, notification or spurious wakeup alike; the caller rechecks.
    changed_.wait_for(lock, *timeout);
  } else {
    changed_.wait(lock);
  }
}

WindowId HeadlessWindows::CreateNative(const WindowParams& params) {
  std::lock_guard lock(mutex_);
  // Ids come from a counter, so a destroyed window's id is not handed out again.
  const WindowId id = next_id_++;
  memory_[id].surface = Image(params.rect.Width(), params.rect.Height());
  return id;
}

void HeadlessWindows::DestroyNative(WindowId window) {
  std::lock_guard lock(mutex_);
  memory_.erase(window);
  // Cleared so a later move or LeaveWindows does not send a leave to a destroyed window.
  if (pointer_window_ == window) pointer_window_ = 0;
}

void HeadlessWindows::MoveNative(WindowId window, const Rect& rect, bool resized) {
  std::lock_guard lock(mutex_);
  if (Memory* memory = MemoryOf(window); memory && resized)
    memory->surface = Image(rect.Width(), rect.Height());
}

HeadlessWindows::Memory* HeadlessWindows::MemoryOf(WindowId window) {
  auto it = memory_.find(window);
  return it == memory_.end() ? nullptr : &it->second;
}

void HeadlessWindows::Wake() {
  std::lock_guard lock(mutex_);
  // Notified under the mutex, so a waiter cannot check its condition, miss this wake and then
  // sleep.
  changed_.notify_all();
}

int HeadlessWindows::PumpUntilIdle() {
  int count = 0;
  WindowMessage message;
  while (count < kMaxMessagesPerPump && PeekMessage(message)) {
    Dispatch(message);
    // Stops at the cap; a result equal to kMaxMessagesPerPump means the queue never went idle.
    ++count;
  }
  return count;
}

// --- injected input ---

WParam HeadlessWindows::KeyStateLocked() const {
  // Held mouse buttons plus the Shift and Control flags, as mouse messages carry them.
  WParam state = buttons_;
  if (keys_.contains(VK_SHIFT)) state |= MK_SHIFT;
  if (keys_.contains(VK_CONTROL)) state |= MK_CONTROL;
  return state;
}

LParam HeadlessWindows::KeyParamLocked() const {
  // Starts at 1 and gains a bit for each of Shift and Control held.
  LParam param = 1;
  if (keys_.contains(VK_SHIFT)) param |= KEY_SHIFT_HELD;
  if (keys_.contains(VK_CONTROL)) param |= KEY_CONTROL_HELD;
  return param;
}

void HeadlessWindows::MoveMouse(WindowId window, Point point) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return;
  // Client point to screen: a window at left 100, top 50 given (10, 20) puts the pointer at (110,
  // 70).
  const Point screen{w->rect.left + point.x, w->rect.top + point.y};
  pointer_ = screen;
  // A caption drag in progress consumes the move, and no mouse message is posted.
  if (DragToLocked(screen)) return;
  if (pointer_window_ != window) {
    // The old window gets a leave unless it holds capture, since it keeps receiving the moves.
    if (capture_ != pointer_window_) LeaveLocked(pointer_window_);
    pointer_window_ = window;
  }
  // While a window holds capture, moves go to it with coordinates relative to its own rect.
  const WindowId target = Find(capture_) ? capture_ : window;
  const Window* t = Find(target);
  PostInputLocked(target, WM_MOUSEMOVE, KeyStateLocked(),
                  MakePointParam(screen.x - t->rect.left, screen.y - t->rect.top));
}

void HeadlessWindows::PointTo(WindowId window, Point point) {
  bool moved = false;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(window);
    if (!w) return;
    // True when the screen point or the window under the pointer changed.
    moved = pointer_ != Point{w->rect.left + point.x, w->rect.top + point.y} ||
            pointer_window_ != window;
  }
  // Skipped when nothing changed, so a press or release at the current point posts no extra move.
  if (moved) MoveMouse(window, point);
}

void HeadlessWindows::PressButton(WindowId window, Button button, Point point) {
  const Duration now = Now();
  PointTo(window, point);
  std::lock_guard lock(mutex_);
  if (!Find(window)) return;
  // The button is set before the press message, so that message's key state already includes it.
  buttons_ |= ButtonFlag(button);
  const WindowId target = Find(capture_) ? capture_ : window;
  const Window* t = Find(target);
  PressLocked(target, button, {pointer_.x - t->rect.left, pointer_.y - t->rect.top}, now,
              KeyStateLocked());
}

void HeadlessWindows::ReleaseButton(WindowId window, Button button, Point point) {
  bool dragging = false;
  {
    std::lock_guard lock(mutex_);
    dragging = DraggingLocked();
  }
  // During a caption drag the window moves under the pointer: the release stays where it is.
  if (!dragging) PointTo(window, point);
  std::lock_guard lock(mutex_);
  // Cleared before any message, so the release carries key state without this button.
  buttons_ &= ~ButtonFlag(button);
  if (button == Button::Left && EndDragLocked()) return;  // the move loop swallows the release
  const WindowId target = Find(capture_) ? capture_ : window;
  const Window* t = Find(target);
  // The window may have gone while the lock was dropped between the steps above.
  if (!t) return;
  ReleaseLocked(target, button, {pointer_.x - t->rect.left, pointer_.y - t->rect.top},
                KeyStateLocked());
}

void HeadlessWindows::Click(WindowId window, Point point, Button button) {
  // The release's pointer update finds the pointer already there and posts no move between the two
  // messages.
  PressButton(window, button, point);
  ReleaseButton(window, button, point);
}

void HeadlessWindows::Wheel(WindowId window, Point point, int delta) {
  std::lock_guard lock(mutex_);
  Window* w = Find(window);
  if (!w) return;
  // Wheel messages carry screen coordinates.
  PostInputLocked(window, WM_MOUSEWHEEL, MakeWheelParam(delta, KeyStateLocked()),
                  MakePointParam(w->rect.left + point.x, w->rect.top + point.y));
}

void HeadlessWindows::LeaveWindows() {
  std::lock_guard lock(mutex_);
  LeaveLocked(pointer_window_);
  pointer_window_ = 0;
  pointer_ = {-32000, -32000};
}

void HeadlessWindows::PressKey(uint32_t virtual_key) {
  std::lock_guard lock(mutex_);
  // Read before the insert, so pressing Alt itself reports Alt as held.
  const bool alt = keys_.contains(VK_MENU) || virtual_key == VK_MENU;
  keys_.insert(virtual_key);
  KeyLocked(active_ ? active_ : focus_, true, virtual_key, KeyParamLocked(), alt, {});
}

void HeadlessWindows::ReleaseKey(uint32_t virtual_key) {
  std::lock_guard lock(mutex_);
  // Read before the erase, so releasing Alt still reports Alt as held.
  const bool alt = keys_.contains(VK_MENU);
  keys_.erase(virtual_key);
  KeyLocked(active_ ? active_ : focus_, false, virtual_key, KeyParamLocked(), alt, {});
}

void HeadlessWindows::TypeKey(uint32_t virtual_key) {
  PressKey(virtual_key);
  ReleaseKey(virtual_key);
}

void HeadlessWindows::TypeText(const std::wstring& text) {
  std::lock_guard lock(mutex_);
  // Text is sent with no virtual key, zero params and no Alt.
  KeyLocked(active_ ? active_ : focus_, true, 0, 0, false, text);
}

// --- what the windows show ---

bool HeadlessWindows::Present(WindowId window, const Image& image, const Rect& rect,
                              bool per_pixel_alpha) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  if (!memory) return false;
  Image& surface = memory->surface;
  // With per-pixel alpha the whole image is used and rect is ignored; either area is then clipped
  // to both the image and the surface. An image 100x50 with rect {10, 10, 200, 200} on an 80x80
  // surface copies {10, 10, 80, 50}.
  const Rect area = (per_pixel_alpha ? Rect{0, 0, image.Width(), image.Height()} : rect)
                        .Intersect({0, 0, image.Width(), image.Height()})
                        .Intersect({0, 0, surface.Width(), surface.Height()});
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy(image.Row(y) + area.left, image.Row(y) + area.right, surface.Row(y) + area.left);
  }
  // Counted even when the clipped area is empty.
  ++memory->presents;
  memory->last_presented = area;
  return true;
}

Image HeadlessWindows::Surface(WindowId window) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  return memory ? memory->surface : Image();
}

int HeadlessWindows::PresentCount(WindowId window) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  return memory ? memory->presents : 0;
}

Rect HeadlessWindows::LastPresented(WindowId window) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  return memory ? memory->last_presented : Rect{};
}

// --- clipboard, properties and search ---

bool HeadlessWindows::SetClipboardText(const std::wstring& text) {
  std::lock_guard lock(mutex_);
  clipboard_ = text;
  return true;
}

std::wstring HeadlessWindows::GetClipboardText() {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

bool HeadlessWindows::SetProperty(WindowId window, const std::wstring& name, uint64_t value) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  // Empty names are refused.
  if (!memory || name.empty()) return false;
  memory->properties[name] = value;
  return true;
}

bool HeadlessWindows::GetProperty(WindowId window, const std::wstring& name, uint64_t& value) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  if (!memory) return false;
  const auto it = memory->properties.find(name);
  // On a miss, value is left untouched.
  if (it == memory->properties.end()) return false;
  value = it->second;
  return true;
}

bool HeadlessWindows::RemoveProperty(WindowId window, const std::wstring& name) {
  std::lock_guard lock(mutex_);
  Memory* memory = MemoryOf(window);
  // True only when the property existed.
  return memory && memory->properties.erase(name) > 0;
}

std::vector<WindowId> HeadlessWindows::TopLevelWindows() {
  std::lock_guard lock(mutex_);
  std::vector<WindowId> result;
  // Every entry of windows_, in the map's order.
  for (const auto& [id, window] : windows_)
    result.push_back(id);
  return result;
}

}  // namespace platform

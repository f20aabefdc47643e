/*
 * Owns the top-level areas and controls of one native window, paints them into a client-sized back
 * buffer and routes that window's messages to them. Repaint requests enter through
 * OnControlUpdate: on the window's thread they are widened at once by ProcessUpdate, while other
 * threads queue them in pending_, which OnPaint drains before it paints. OnPaint gathers dirty
 * rectangles in deferred_ and presents at most once per kFrameInterval, arming kFrameTimer to pick
 * up the rest. OnWindowMessage lets each top-level control claim a message first, then dispatches
 * to the paint, timer, mouse and key handlers, which share hover_, focus_ and the pressed flags.
 * The animation timer ticks on RKTimer's thread and posts kAnimationTickMessage so control ticks
 * run on the window's thread; Init must come before any of this, and DestroyData undoes it.
 */
#include "ui/core/PaintManager.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "ui/core/ControlFactory.h"
#include "ui/core/MControl.h"
#include "ui/core/MControlFont.h"
#include "ui/core/MRender.h"
#include "ui/core/Manager.h"

namespace LumoUI {
namespace {

// Shorthand for the platform window service that every method here goes through.
platform::Windows& Windows() {
  return platform::Get<platform::Windows>();
}

// A control's top-level ancestor: the one in the manager's own lists.
MControl* TopLevelOf(MControl* control) {
  // Climbs parent links while the parent is an MControl and stops at the first parent that is not,
  // so the result is the object stored in areas_ or controls_.
  MControl* top = control;
  while (auto* parent = dynamic_cast<MControl*>(top->GetParentObject()))
    top = parent;
  return top;
}

// Mouse messages carry a client-coordinate point packed in lparam.
CPoint ToCPoint(platform::LParam lparam) {
  const platform::Point p = platform::PointFromParam(lparam);
  return {p.x, p.y};
}

}  // namespace

// The overlay arms and kills its own window timers and asks for repaints through these callbacks;
// they read window_ when called, not when constructed.
PaintManager::PaintManager()
    : overlay_({[this](unsigned id, unsigned ms) { Windows().SetTimer(window_, id, ms); },
                [this](unsigned id) { Windows().KillTimer(window_, id); },
                [this](const CRect& rect) { InvalidateRect(rect, 0); }}) {}

PaintManager::~PaintManager() {
  DestroyData();
}

bool PaintManager::Init(platform::WindowId window, MObject* root) {
  // A null or dead window fails without touching any state, so initialized_ stays false and
  // OnWindowMessage and OnControlUpdate keep ignoring everything.
  if (!window || !Windows().IsWindow(window)) return false;
  window_ = window;
  root_ = root;
  // The thread that calls Init becomes the one OnUiThread compares against, deciding whether
  // repaint requests run at once or are queued.
  ui_thread_ = std::this_thread::get_id();
  control_timers_.SetWindow(window);
  // Fixed ids reported by GetScrollVID and GetScrollHID.
  scroll_vertical_id_ = 102;
  scroll_horizontal_id_ = 101;
  initialized_ = true;
  return true;
}

void PaintManager::DestroyData() {
  // Timers first: an animation tick must not reach controls being deleted.
  RKTimer::KillTimer();
  // Zeroed so that OnMTimer drops any tick that is still in flight.
  animation_timer_ = 0;
  {
    std::lock_guard lock(animated_lock_);
    animated_.clear();
  }
  control_timers_.Clear();
  // Controls are deleted only after the timers and the animation list are gone; the tooltip, image
  // cache, fonts and background image follow.
  ClearAllControls();
  tooltip_.reset();
  images_.Clear();
  fonts_.ClearTempFont();
  back_image_.reset();
  // From here on OnWindowMessage and OnControlUpdate return 0 without doing anything.
  initialized_ = false;
}

// --- children ---

MControl* PaintManager::CreateControl(const wchar_t* class_name, unsigned id, CRect rect,
                                      const wchar_t* title, int visible, int enabled) {
  // Both single-list helpers parent the new control to the root given to Init.
  return CreateControl(MControl::kControls, class_name, id, rect, title, visible, enabled, root_);
}

MControl* PaintManager::CreateArea(const wchar_t* class_name, unsigned id, CRect rect,
                                   const wchar_t* title, int visible, int enabled) {
  return CreateControl(MControl::kAreas, class_name, id, rect, title, visible, enabled, root_);
}

MControl* PaintManager::CreateControl(int list, const wchar_t* class_name, unsigned id, CRect rect,
                                      const wchar_t* title, int visible, int enabled,
                                      MObject* parent) {
  // A list selector other than areas or controls would leave the new object owned by nobody.
  if (list != MControl::kAreas && list != MControl::kControls) return nullptr;
  // When Make returns null, nothing is added to either list and null is returned.
  MControl* control = ControlFactory::Make(ControlFactory::Owner::Window, class_name, parent, id,
                                           rect, title, visible, enabled);
  if (!control) return nullptr;
  return list == MControl::kAreas ? AddArea(control) : AddControl(control);
}

// The control is bound to this manager before it is listed; from then on the list entry is deleted
// by RemoveControl or the Clear methods.
MControl* PaintManager::AddControl(MControl* control) {
  if (!control) return nullptr;
  control->SetManager(this);
  std::lock_guard lock(controls_lock_);
  controls_.push_back(control);
  return control;
}

MControl* PaintManager::AddArea(MControl* area) {
  if (!area) return nullptr;
  area->SetManager(this);
  std::lock_guard lock(areas_lock_);
  areas_.push_back(area);
  return area;
}

MControl* PaintManager::GetControl(unsigned id) {
  // For each top-level entry it checks the entry's own id, then searches that entry's descendants,
  // before moving on; so an id matching a child of controls_[0] wins over a later top-level
  // control with the same id.
  const auto search = [id](std::recursive_mutex& mutex, std::vector<MControl*>& list) -> MControl* {
    std::lock_guard lock(mutex);
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i]->GetControlID() == id) return list[i];
      if (MControl* found = list[i]->GetControl(id)) return found;
    }
    return nullptr;
  };
  if (MControl* found = search(controls_lock_, controls_)) return found;
  return search(areas_lock_, areas_);
}

void PaintManager::RemoveControl(MControl* control) {
  if (!control) return;
  // Focus is taken away before deletion so the control still hears SetControlFocus(0) while it is
  // alive.
  if (focus_ == control) {
    control->SetControlFocus(0);
    focus_ = nullptr;
  }
  bool owned = false;
  {
    // Both locks are taken together in deadlock-free order, the same pair that ProcessUpdate
    // takes.
    std::scoped_lock lock(areas_lock_, controls_lock_);
    // controls_ is searched before areas_, and the search stops at the first hit.
    for (auto* list : {&controls_, &areas_}) {
      auto it = std::find(list->begin(), list->end(), control);
      if (it != list->end()) {
        list->erase(it);
        owned = true;
        break;
      }
    }
  }
  // A pointer found in neither list is left alone; deletion happens after the locks are released.
  if (owned) delete control;
}

void PaintManager::ClearAreaControls() {
  std::vector<MControl*> areas;
  {
    std::lock_guard lock(areas_lock_);
    // Swapping empties the member under the lock, so destructors run with no list lock held and
    // see an empty list.
    areas.swap(areas_);
  }
  for (MControl* area : areas)
    delete area;
}

void PaintManager::ClearControls() {
  std::vector<MControl*> controls;
  {
    std::lock_guard lock(controls_lock_);
    controls.swap(controls_);
  }
  for (MControl* control : controls)
    delete control;
}

void PaintManager::ClearAllControls() {
  // Areas are deleted before controls.
  ClearAreaControls();
  ClearControls();
}

// Drops every non-owning reference: hover, focus, caret owner, animation registration, window
// timers and queued repaint requests. Focus is cleared without SetControlFocus, and the control
// stays in its list and is not deleted.
void PaintManager::ForgetControl(MControl* control) {
  if (hover_ == control) hover_ = nullptr;
  if (focus_ == control) focus_ = nullptr;
  // The caret owner is an MControlFont, so it is cast to compare with the control pointer.
  if (static_cast<MControl*>(caret_.Owner()) == control) caret_.Forget();
  DeleteFSTimer(control);
  control_timers_.KillAll(control);
  std::lock_guard lock(pending_mutex_);
  std::erase_if(pending_, [control](const PendingUpdate& u) { return u.control == control; });
}

// --- repaint requests ---

long PaintManager::OnControlUpdate(CRect rect, int stale, MControl* control) {
  // Before Init or after DestroyData, requests are dropped.
  if (!initialized_) return 0;
  if (OnUiThread()) {
    ProcessUpdate(rect, stale, control);
  } else {
    // Other threads only record the request: the lists are walked on the window's thread.
    {
      std::lock_guard lock(pending_mutex_);
      pending_.push_back({rect, stale, control});
    }
    // Only the raw rectangle is invalidated from this thread; it is widened to overlapping
    // controls when OnPaint drains pending_.
    InvalidateRect(rect, 0);
  }
  return 0;
}

void PaintManager::ProcessUpdate(const CRect& rect, int stale, MControl* control) {
  CRect area = rect;
  if (control) {
    // A stale control is marked for a full redraw over the current background colour.
    if (stale) control->SetUpdate(0, back_colour_);
    // Whatever is drawn after the changed control and overlaps it is redrawn with it.
    MControl* top = TopLevelOf(control);
    std::scoped_lock lock(areas_lock_, controls_lock_);
    // above turns true once the scan passes the changed control's top-level ancestor. Because
    // areas are scanned before controls, every control counts as above every area: with areas [A]
    // and controls [B, C, D] and a changed child of C, only D is tested.
    bool above = false;
    for (auto* list : {&areas_, &controls_}) {
      for (size_t i = 0; i < list->size(); ++i) {
        MControl* other = (*list)[i];
        // Overlap is tested against the original rect, not the growing union, so a control that
        // only touches another redrawn control is not pulled in.
        if (above && other->IsVisible() && other->GetRect().Meets(rect)) {
          other->SetUpdate(0, back_colour_);
          area = area.Union(other->GetRect());
        }
        if (other == top) above = true;
      }
    }
  }
  InvalidateRect(area, 0);
}

void PaintManager::ProcessPendingUpdates() {
  std::vector<PendingUpdate> pending;
  {
    std::lock_guard lock(pending_mutex_);
    // Swapping keeps pending_mutex_ held only briefly, and ProcessUpdate runs without it.
    pending.swap(pending_);
  }
  for (const PendingUpdate& u : pending)
    ProcessUpdate(u.rect, u.stale, u.control);
}

void PaintManager::Invalidate() {
  if (window_) Windows().Invalidate(window_, nullptr);
}

// The erase argument is ignored.
void PaintManager::InvalidateRect(CRect rect, int) {
  if (!window_) return;
  // A window with per-pixel alpha is always presented whole.
  if (IsTranslucent()) {
    Windows().Invalidate(window_, nullptr);
  } else {
    const platform::Rect r = rect.ToPlatform();
    Windows().Invalidate(window_, &r);
  }
}

CRect PaintManager::GetClientRect() {
  return CRect(Windows().GetClientRect(window_));
}

CSize PaintManager::GetClientSize() {
  const CRect client = GetClientRect();
  return {client.Width(), client.Height()};
}

CRect PaintManager::GetWindowRect() {
  return CRect(Windows().GetWindowRect(window_));
}

// --- look ---

void PaintManager::SetBackColor(COLORREF back, COLORREF border) {
  back_colour_ = back;
  border_colour_ = border;
  Invalidate();
}

void PaintManager::SetWindowAlpha(uint8_t alpha) {
  window_alpha_ = alpha;
  Invalidate();
}

void PaintManager::SetColorKey(COLORREF key) {
  // Masked to the low 24 bits, the same width as kNoColorKey, so a key equal to kNoColorKey turns
  // keying off.
  colour_key_ = key & 0xFFFFFF;
  Invalidate();
}

void PaintManager::SetLayeredWindow(int layered) {
  layered_ = layered;
  Invalidate();
}

bool PaintManager::LoadBKImage(const std::wstring& name) {
  // Asks the window's image cache for a one-frame entry; it returns false when the cache yields
  // nothing.
  auto info = images_.Get(name, 1);
  if (!info) return false;
  SetBackImage(info->image);
  return true;
}

void PaintManager::SetBackImage(std::shared_ptr<const platform::Image> image) {
  back_image_ = std::move(image);
  Invalidate();
}

void PaintManager::SetBackMode(enumBackMode mode, int border) {
  back_mode_ = mode;
  back_border_ = border;
  Invalidate();
}

// --- painting ---

void PaintManager::OnPaint() {
  auto& windows = Windows();
  // Requests recorded by other threads are widened first, so this paint covers them whole.
  ProcessPendingUpdates();
  // BeginPaint's update rect is merged into deferred_, which keeps growing across paints that are
  // put off.
  const platform::Rect update = windows.BeginPaint(window_);
  // While minimized nothing is drawn, and deferred_ keeps what has gathered so far.
  if (windows.IsMinimized(window_)) return;
  deferred_ = deferred_.Union(CRect(update));
  if (deferred_.IsRectEmpty()) return;

  // At most one present per frame: an early paint is put off, never slept through.
  const auto now = platform::Get<platform::Clock>().Now();
  if (presented_ && now - last_present_ < kFrameInterval) {
    // Only one frame timer is armed at a time; further early paints just widen deferred_. Example:
    // last present at 100 ms and now 108 ms gives an 8 ms timer; ceil and the floor of 1 keep the
    // delay from being zero.
    if (!frame_timer_armed_) {
      const auto wait =
          std::chrono::ceil<std::chrono::milliseconds>(kFrameInterval - (now - last_present_));
      frame_timer_armed_ = windows.SetTimer(
          window_, kFrameTimer, static_cast<unsigned>(std::max<int64_t>(1, wait.count())));
    }
    return;
  }
  // deferred_ is emptied before painting so that requests arriving during Paint gather for the
  // next frame.
  const CRect paint_rect = deferred_;
  deferred_ = CRect();
  Paint(paint_rect);
  presented_ = true;
  last_present_ = now;
}

void PaintManager::Paint(const CRect& update) {
  const CRect client = GetClientRect();
  if (client.IsRectEmpty()) return;
  // The back buffer is recreated only when the client size changes.
  if (back_buffer_.Width() != client.Width() || back_buffer_.Height() != client.Height()) {
    back_buffer_ = platform::Image(client.Width(), client.Height());
  }
  // Translucent windows are presented whole, so the whole client is redrawn each time.
  const CRect clip = IsTranslucent() ? client : update.Intersect(client);
  if (clip.IsRectEmpty()) return;
  {
    platform::Painter painter(back_buffer_);
    painter.ClipTo(clip.ToPlatform());
    // The clip is cleared to zero (fully transparent) before the background goes down.
    painter.ClearRect(clip.ToPlatform(), 0);
    // The background is laid out against the whole client; the painter's clip limits what changes.
    DrawBackground(painter, client);
    {
      // Areas are drawn before controls and each list in order, so later entries end up on top;
      // ProcessUpdate and TopmostAt use the same order.
      std::lock_guard lock(areas_lock_);
      for (size_t i = 0; i < areas_.size(); ++i)
        areas_[i]->Draw(painter, clip);
    }
    {
      std::lock_guard lock(controls_lock_);
      for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->Draw(painter, clip);
    }
    MControlFont* owner = caret_.Owner();
    // The caret counts as focused only when its owner holds control focus and the window holds
    // platform focus.
    const bool focused = owner && owner->IsFocused() && Windows().GetFocus() == window_;
    if (caret_.IsShown() && !focused) {
      // Nobody to type into: the caret stops blinking until it is shown again.
      Windows().KillTimer(window_, kCaretTimer);
      caret_.SetShown(false);
    }
    caret_.Draw(painter, focused);
    // The overlay is drawn last, above every control and the caret.
    overlay_.Draw(painter, Manager::GetFontName());
  }
  // With an alpha or colour key the faded copy is presented with per-pixel alpha; otherwise the
  // back buffer is presented, with per-pixel alpha only when layered.
  if (window_alpha_ != 255 || colour_key_ != kNoColorKey) {
    Windows().Present(window_, TranslucentPicture(), clip.ToPlatform(), true);
  } else {
    Windows().Present(window_, back_buffer_, clip.ToPlatform(), layered_ != 0);
  }
}

const platform::Image& PaintManager::TranslucentPicture() {
  if (translucent_buffer_.Width() != back_buffer_.Width() ||
      translucent_buffer_.Height() != back_buffer_.Height()) {
    // The output buffer follows the back buffer's size and is reused between frames.
    translucent_buffer_ = platform::Image(back_buffer_.Width(), back_buffer_.Height());
  }
  const bool keyed = colour_key_ != kNoColorKey;
  // The key is compared on the low 24 bits of ARGB pixels, so the pixel's alpha byte never affects
  // the match.
  const uint32_t key = ArgbFromColorRef(colour_key_, 0) & 0xFFFFFF;
  const uint32_t alpha = window_alpha_;
  for (int y = 0; y < back_buffer_.Height(); ++y) {
    const uint32_t* in = back_buffer_.Row(y);
    uint32_t* out = translucent_buffer_.Row(y);
    for (int x = 0; x < back_buffer_.Width(); ++x) {
      if (keyed && (back_buffer_.Pixel(x, y) & 0xFFFFFF) == key) {
        // Keyed pixels become fully transparent.
        out[x] = 0;
        continue;
      }
      // Pixels are premultiplied, so every channel scales alike.
      uint32_t pixel = 0;
      // Each of the four bytes becomes byte * alpha / 255, rounded: a byte of 200 at alpha 128
      // gives (25600 + 127) / 255 = 100, and alpha 255 leaves every byte unchanged.
      for (int shift = 0; shift < 32; shift += 8)
        pixel |= ((((in[x] >> shift) & 0xFF) * alpha + 127) / 255) << shift;
      out[x] = pixel;
    }
  }
  return translucent_buffer_;
}

void PaintManager::DrawBackground(platform::Painter& painter, const CRect& client) {
  // A non-empty background image replaces the colour fill entirely.
  if (back_image_ && !back_image_->IsEmpty()) {
    const platform::Image& image = *back_image_;
    // Nine-part mode stretches the image over the client and keeps back_border_ unscaled; natural
    // mode draws it once at the origin at its own size, leaving the rest as cleared.
    if (back_mode_ == BackModeNinePart) {
      MRender::DrawImageFrame(painter, image, client, 0, 0, image.Width(), image.Height(),
                              back_border_);
    } else {
      const platform::Rect natural{0, 0, image.Width(), image.Height()};
      painter.DrawImage(image, natural, natural);
    }
    return;
  }
  // The border colour fills the client, then the back colour fills it inset by 1 pixel, leaving a
  // 1-pixel frame; both use alpha 0xFE.
  painter.FillRect(client.ToPlatform(), ArgbFromColorRef(border_colour_, 0xFE));
  painter.FillRect(client.Deflate(1).ToPlatform(), ArgbFromColorRef(back_colour_, 0xFE));
}

// --- focus ---

bool PaintManager::IsFocusable(MControl* control) const {
  return control->IsVisible() && control->IsEnabled() && control->IsTabStop();
}

void PaintManager::SetFocusControl(MControl* control) {
  MControl* old = focus_;
  // Setting the current focus again sends no notifications.
  if (old == control) return;
  if (old) old->SetControlFocus(0);
  focus_ = control;
  if (control) control->SetControlFocus(1);
}

MControl* PaintManager::GetNextFocusableControl() {
  std::lock_guard lock(controls_lock_);
  const size_t count = controls_.size();
  if (count == 0) return nullptr;
  const auto current = std::find(controls_.begin(), controls_.end(), focus_);
  // Example: with 4 controls and focus at index 2 it tries 3, 0, 1, 2. With no focus in the list
  // it starts at count - 1, so index 0 is tried first; the current focus itself can come back when
  // it is the only focusable control.
  const size_t start = current == controls_.end() ? count - 1 : current - controls_.begin();
  for (size_t step = 1; step <= count; ++step) {
    MControl* candidate = controls_[(start + step) % count];
    if (IsFocusable(candidate)) return candidate;
  }
  return nullptr;
}

MControl* PaintManager::GetPrevFocusableControl() {
  std::lock_guard lock(controls_lock_);
  const size_t count = controls_.size();
  if (count == 0) return nullptr;
  const auto current = std::find(controls_.begin(), controls_.end(), focus_);
  // Example: with 4 controls and no focus it starts at 0 and tries 3, 2, 1, 0; with focus at index
  // 2 it tries 1, 0, 3, 2.
  const size_t start = current == controls_.end() ? 0 : current - controls_.begin();
  for (size_t step = 1; step <= count; ++step) {
    MControl* candidate = controls_[(start + count - step) % count];
    if (IsFocusable(candidate)) return candidate;
  }
  return nullptr;
}

void PaintManager::SetCapture() {
  // captured_ records whether the platform granted capture, so ReleaseCapture releases only a
  // capture it got.
  captured_ = Windows().SetCapture(window_);
}

void PaintManager::ReleaseCapture() {
  if (captured_) Windows().ReleaseCapture();
  captured_ = false;
}

// --- control window timers ---

bool PaintManager::SetTimer(MControl* control, unsigned key, unsigned milliseconds) {
  return control_timers_.Set(control, key, milliseconds);
}

bool PaintManager::KillTimer(MControl* control, unsigned key) {
  return control_timers_.Kill(control, key);
}

void PaintManager::KillTimer(MControl* control) {
  control_timers_.KillAll(control);
}

void PaintManager::ClearTimers() {
  control_timers_.Clear();
}

// --- animation timer ---

unsigned PaintManager::SetMTimer(unsigned milliseconds) {
  // The id is zeroed before the old timer is killed, so OnMTimer drops that timer's late ticks.
  if (const unsigned old = animation_timer_.exchange(0)) RKTimer::KillTimer(old);
  const unsigned id = RKTimer::SetTimer(milliseconds, L"animation", 0);
  if (!id) return 0;
  animation_timer_ = id;
  SuspendTimer(id);  // rests until a registered control runs its timer
  // If a registered control is already running, the new timer resumes at once.
  WakeAnimation();
  return id;
}

bool PaintManager::KillMTimer(unsigned id) {
  if (!id) return false;
  if (animation_timer_ == id) animation_timer_ = 0;
  // Worked out before the kill: true when the id is running or still has a name.
  const bool known = GetTimerIsRun(id) || !GetTimerName(id).empty();
  RKTimer::KillTimer(id);
  return known;
}

void PaintManager::AddMTimer(MControl* control) {
  if (!control) return;
  {
    std::lock_guard lock(animated_lock_);
    // Registering twice keeps a single entry.
    if (std::find(animated_.begin(), animated_.end(), control) == animated_.end()) {
      animated_.push_back(control);
    }
  }
  WakeAnimation();
}

void PaintManager::DeleteFSTimer(MControl* control) {
  std::lock_guard lock(animated_lock_);
  std::erase(animated_, control);
}

void PaintManager::WakeAnimation() {
  // Nothing happens without an animation timer; it resumes only when at least one registered
  // control IsRunTimer.
  const unsigned id = animation_timer_;
  if (!id) return;
  std::lock_guard lock(animated_lock_);
  const bool wanted =
      std::any_of(animated_.begin(), animated_.end(), [](MControl* c) { return c->IsRunTimer(); });
  if (wanted) ResumeTimer(id);
}

void PaintManager::OnMTimer(unsigned id) {
  // The timer's own thread: hand the tick to the window's thread, at most one at a time, so
  // controls are only ever touched where they are painted.
  if (id != animation_timer_ || tick_posted_.exchange(true)) return;
  // tick_posted_ stays true until OnAnimationTick clears it, so ticks in between are dropped; a
  // failed Post clears it so the next tick can try again.
  if (!Windows().Post(window_, kAnimationTickMessage, id, 0)) tick_posted_ = false;
}

void PaintManager::OnAnimationTick() {
  // Cleared first so the next timer tick may post while these controls run.
  tick_posted_ = false;
  bool any_running = false;
  {
    std::lock_guard lock(animated_lock_);
    for (size_t i = 0; i < animated_.size(); ++i) {
      MControl* control = animated_[i];
      if (!control->IsRunTimer()) continue;
      any_running = true;
      // A running control that is hidden keeps the timer awake but is not ticked.
      if (control->IsVisible() && control->IsParentVisible()) control->OnTimer();
    }
  }
  // With no registered control running, the timer is suspended until AddMTimer or WakeAnimation
  // resumes it.
  if (!any_running && animation_timer_) SuspendTimer(animation_timer_);
}

// --- tooltip ---

void PaintManager::SetTooltip(const wchar_t* text, CRect at) {
  // Null or empty text, or no window, hides the tooltip instead.
  if (!window_ || !text || !*text) {
    ClearTooltip();
    return;
  }
  // The tooltip window is created on first use and reused afterwards.
  if (!tooltip_) tooltip_ = std::make_unique<Tooltip>(window_);
  tooltip_->Show(text, at);
}

void PaintManager::ShowControlTooltip(const std::wstring& text, CRect at, unsigned id) {
  SetTooltip(text.c_str(), at);
  // The id is stored as an int; ClearTooltip resets it to -1.
  tooltip_owner_ = static_cast<int>(id);
}

void PaintManager::ClearTooltip() {
  if (tooltip_) tooltip_->Hide();
  tooltip_owner_ = -1;
}

// --- message overlay ---

void PaintManager::SetMessage(const std::wstring& text, CRect rect, MsgLevel level) {
  overlay_.SetMessage(text, rect, level);
}

void PaintManager::SetProgress(int percent, const std::wstring& text, CRect rect) {
  overlay_.SetProgress(percent, text, rect, GetClientRect());
}

// --- caret ---

void PaintManager::CreateCaret(int width, int height) {
  caret_.Create(width, height);
}

void PaintManager::SetCaretPos(MControlFont* owner, int x, int y) {
  // Move returns the old rectangle; both old and new are invalidated so the caret is erased from
  // its old spot.
  const CRect old = caret_.Move(owner, x, y);
  InvalidateRect(old, 0);
  InvalidateRect(caret_.Rect(), 0);
}

void PaintManager::ShowCaret(int show) {
  caret_.SetShown(show != 0);
  if (show) {
    // Blinking runs on a window timer at the platform's blink interval, and OnTimerMessage toggles
    // it.
    Windows().SetTimer(window_, kCaretTimer, Windows().CaretBlinkMs());
  } else {
    Windows().KillTimer(window_, kCaretTimer);
  }
  InvalidateRect(caret_.Rect(), 0);
}

// --- images ---

std::wstring PaintManager::AddTempFont(const wchar_t* name, const wchar_t* path) {
  if (!path || !*path) return {};
  // An empty path gives an empty string; a null name is passed on as empty.
  return fonts_.AddTempFont(name ? name : L"", platform::FromWindowsName(path));
}

std::shared_ptr<const ImgResInfo> PaintManager::AddImgResInfo(const wchar_t* name, int count) {
  return name ? images_.Get(name, count) : nullptr;
}

// --- messages ---

long PaintManager::OnWindowMessage(uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) {
  if (!initialized_) return 0;
  {
    // Controls that own native windows see every message first.
    std::lock_guard lock(controls_lock_);
    // The first control to return nonzero claims the message, and the manager then reports it
    // unhandled.
    for (size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i]->OnWindowMessage(message, wparam, lparam)) return 0;
    }
  }
  const unsigned flags = static_cast<unsigned>(wparam);
  switch (message) {
    case platform::WM_PAINT:
      OnPaint();
      return 1;
    case platform::WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<platform::MinMaxInfo*>(lparam);
      if (!info) return 1;
      // Only positive limits override; the zero default leaves the platform's values.
      if (min_size_.cx > 0) info->min_track_size.x = min_size_.cx;
      if (min_size_.cy > 0) info->min_track_size.y = min_size_.cy;
      // A maximum also sets the maximized size, not only the tracking limit.
      if (max_size_.cx > 0) info->max_track_size.x = info->max_size.x = max_size_.cx;
      if (max_size_.cy > 0) info->max_track_size.y = info->max_size.y = max_size_.cy;
      return 1;
    }
    // Reported as handled with no work done.
    case platform::WM_CREATE:
    case platform::WM_DESTROY:
    case platform::WM_SIZE:
    case platform::WM_MOUSEHOVER:
    case platform::WM_KEYUP:
    case platform::WM_SYSKEYUP:
      return 1;
    case platform::WM_NCDESTROY:
      // The last message a window receives: everything is torn down here.
      DestroyData();
      return 1;
    case platform::WM_NCACTIVATE:
      // Returns 0, so the message counts as unhandled even after the activation change is
      // processed.
      OnActivation(wparam != 0);
      return 0;
    case platform::WM_KEYDOWN:
    case platform::WM_SYSKEYDOWN:
      return OnKeyDown(static_cast<unsigned>(wparam), lparam);
    case platform::WM_CHAR:
      // Typing reaches the focus control: windowless edits take it there.
      if (focus_ && focus_->IsVisible()) focus_->OnControlChar(static_cast<wchar_t>(wparam));
      return 1;
    case platform::WM_TIMER:
      OnTimerMessage(wparam);
      return 1;
    case kAnimationTickMessage:
      OnAnimationTick();
      return 1;
    case platform::WM_MOUSEMOVE:
      return OnMouseMove(flags, ToCPoint(lparam));
    case platform::WM_LBUTTONDOWN:
      return OnButtonDown(false, flags, ToCPoint(lparam));
    case platform::WM_RBUTTONDOWN:
      return OnButtonDown(true, flags, ToCPoint(lparam));
    case platform::WM_LBUTTONUP:
      return OnButtonUp(false, flags, ToCPoint(lparam));
    case platform::WM_RBUTTONUP:
      return OnButtonUp(true, flags, ToCPoint(lparam));
    case platform::WM_LBUTTONDBLCLK:
      return OnDoubleClick(false, flags, ToCPoint(lparam));
    case platform::WM_RBUTTONDBLCLK:
      return OnDoubleClick(true, flags, ToCPoint(lparam));
    case platform::WM_MOUSEWHEEL:
      return OnWheel(wparam, lparam);
    case platform::WM_MOUSELEAVE:
      OnMouseLeave();
      return 1;
    default:
      return 0;
  }
}

void PaintManager::OnTimerMessage(uint64_t id) {
  if (id == kFrameTimer) {
    // The frame timer fires once: it is killed, and the deferred rectangle is invalidated again so
    // the next WM_PAINT presents it.
    Windows().KillTimer(window_, kFrameTimer);
    frame_timer_armed_ = false;
    const platform::Rect deferred = deferred_.ToPlatform();
    if (!deferred.IsEmpty()) Windows().Invalidate(window_, &deferred);
    return;
  }
  if (id == kCaretTimer) {
    caret_.Toggle();
    InvalidateRect(caret_.Rect(), 0);
    return;
  }
  // Overlay timer ids are unsigned, so ids wider than 32 bits skip it; anything left goes to the
  // control that owns the timer.
  if (id <= 0xFFFFFFFFu && overlay_.OnTimer(static_cast<unsigned>(id))) return;
  if (MControl* control = control_timers_.ControlFor(id)) control->OnTimer();
}

long PaintManager::OnMouseMove(unsigned flags, CPoint point) {
  if (!tracking_) {
    // Leave tracking is requested again on the first move after each leave; if it cannot be set
    // up, the move is ignored.
    tracking_ = Windows().TrackMouseLeave(window_);
    if (!tracking_) return 0;
  }
  MControl* hover = hover_;
  // The hover control keeps the mouse to itself only while nothing drawn in front of it takes
  // the point: where two controls overlap, the one on top gets the mouse.
  if (hover && hover == TopmostAt(point) && hover->OnCheckMouseResponse(flags, point)) {
    hover->OnMouseMove(flags, point);
    return 0;
  }
  // The tooltip is dropped whenever the hover control does not keep the mouse.
  ClearTooltip();
  if (left_pressed_ || right_pressed_) {
    // A drag that started on a control stays with it.
    if (hover) hover->OnMouseMove(flags, point);
    return 0;
  }
  MControl* found = nullptr;
  {
    std::lock_guard lock(controls_lock_);
    // Every top-level control sees the move so it can update its own state; the last match wins,
    // which is the topmost, as in TopmostAt.
    for (size_t i = 0; i < controls_.size(); ++i) {
      MControl* control = controls_[i];
      control->OnMouseMove(flags, point);
      if (control->IsVisible() && control->GetResponse() && control->PtInRect(point)) {
        found = control;
      }
    }
  }
  hover_ = found;
  return 0;
}

MControl* PaintManager::TopmostAt(CPoint point) {
  std::lock_guard lock(controls_lock_);
  for (size_t i = controls_.size(); i-- > 0;) {
    MControl* control = controls_[i];
    if (control->IsVisible() && control->GetResponse() && control->PtInRect(point)) {
      return control;
    }
  }
  return nullptr;
}

long PaintManager::OnButtonDown(bool right, unsigned flags, CPoint point) {
  // A press anywhere but the hover control first takes focus away from the focused control.
  if (focus_ && focus_ != hover_) {
    MControl* old = focus_;
    focus_ = nullptr;
    old->SetControlFocus(0);
  }
  MControl* hover = hover_;
  // The press reaches the hover control only if it is visible, responsive, contains the point and
  // accepts it.
  if (hover && hover->IsVisible() && hover->GetResponse() && hover->PtInRect(point) &&
      hover->OnCheckMouseResponse(flags, point)) {
    // The control takes the focus itself as the press reaches it, so it hears SetControlFocus(1).
    (right ? right_pressed_ : left_pressed_) = true;
    SetCapture();
    if (right) {
      hover->OnRButtonDown(flags, point);
    } else {
      hover->OnLButtonDown(flags, point);
    }
    return 0;
  }
  // A press on no control: with window dragging on, it moves the window like a caption would.
  if (!right && drag_enabled_) {
    // Capture is released before the platform takes over the move.
    ReleaseCapture();
    Windows().BeginMoveDrag(window_);
  }
  return 0;
}

long PaintManager::OnButtonUp(bool right, unsigned flags, CPoint point) {
  // Capture and the pressed flag are cleared even when no control takes the release.
  ReleaseCapture();
  (right ? right_pressed_ : left_pressed_) = false;
  MControl* hover = hover_;
  if (!hover || !hover->IsVisible() || !hover->GetResponse()) return 0;
  if (right) {
    hover->OnRButtonUp(flags, point);
  } else {
    hover->OnLButtonUp(flags, point);
  }
  // A release outside the hover control clears hover_ so the next move hit-tests again; the
  // identity check leaves alone any hover the handler set itself.
  if (hover_ == hover && !hover->PtInRect(point)) hover_ = nullptr;
  return 0;
}

long PaintManager::OnDoubleClick(bool right, unsigned flags, CPoint point) {
  MControl* hover = hover_;
  if (!hover) return 0;
  if (right) {
    hover->OnRButtonDblClk(flags, point);
  } else {
    hover->OnLButtonDblClk(flags, point);
  }
  if (hover_ == hover && !hover->PtInRect(point)) hover_ = nullptr;
  return 0;
}

long PaintManager::OnWheel(platform::WParam wparam, platform::LParam lparam) {
  const platform::Point screen = platform::PointFromParam(lparam);
  const platform::Point client = Windows().ScreenToClient(window_, screen);
  const CPoint point{client.x, client.y};
  // Integer division: a delta smaller than one WHEEL_DELTA gives zero notches and nothing scrolls.
  // A negative quotient gives down = 1.
  const int quotient = platform::WheelDeltaFromParam(wparam) / platform::WHEEL_DELTA;
  const unsigned down = quotient <= 0;
  bool taken = false;
  for (int notch = 0; notch < std::abs(quotient); ++notch) {
    // Each notch goes to the hover control first, then to the top-level controls in order until
    // one takes it.
    if (hover_ && hover_->OnScroll(1, down, point)) {
      taken = true;
      continue;
    }
    std::lock_guard lock(controls_lock_);
    for (size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i]->OnScroll(1, down, point)) {
        taken = true;
        break;
      }
    }
  }
  return taken;
}

void PaintManager::OnMouseLeave() {
  ClearTooltip();
  tracking_ = false;
  // During a drag the hover control is kept.
  if (left_pressed_ || right_pressed_) return;
  if (MControl* hover = hover_) {
    hover_ = nullptr;
    // The point (-1, -1) lies outside every control, letting the old hover control reset itself.
    hover->OnMouseMove(0, {-1, -1});
  }
}

void PaintManager::OnActivation(bool active) {
  if (!active) {
    tracking_ = false;
    ReleaseCapture();
    MControl* hover = hover_;
    hover_ = nullptr;
    if (hover) {
      // A button held while the window lost activation is let go where nothing is.
      if (left_pressed_) {
        hover->OnLButtonUp(0, {-1, -1});
      } else if (right_pressed_) {
        hover->OnRButtonUp(0, {-1, -1});
      } else {
        hover->OnMouseMove(0, {-1, -1});
      }
    }
    // Both pressed flags are cleared even when no hover control received the release.
    left_pressed_ = right_pressed_ = false;
  }
  // Activation and deactivation both repaint the whole window.
  Invalidate();
}

unsigned PaintManager::ModifierValue(bool alt, bool shift, bool ctrl) {
  // Example: Alt with Ctrl gives 18 | 17 = 19; Shift with Ctrl gives 16 | 17 = 17, the same as
  // Ctrl alone.
  unsigned value = alt ? 18 : shift ? 16 : 0;
  if (ctrl) value |= 17;
  return value;
}

long PaintManager::OnKeyDown(unsigned virtual_key, platform::LParam flags) {
  // Shift and Ctrl as the message says they were held when the key went down.
  const unsigned modifiers =
      ModifierValue(Windows().IsKeyDown(platform::VK_MENU), (flags & platform::KEY_SHIFT_HELD) != 0,
                    (flags & platform::KEY_CONTROL_HELD) != 0);
  // The hover control is asked first, then each top-level control in order; the repeat count is
  // always 1.
  if (hover_ && hover_->OnKeyDown(virtual_key, 1, modifiers)) return 1;
  std::lock_guard lock(controls_lock_);
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]->OnKeyDown(virtual_key, 1, modifiers)) return 1;
  }
  return 0;
}

bool PaintManager::PreTranslateMessage(const platform::WindowMessage& message) {
  // Only a Tab key-down for this window is considered; with Ctrl or Alt held it passes through.
  if (message.window != window_ || !initialized_) return false;
  if ((message.message != platform::WM_KEYDOWN && message.message != platform::WM_SYSKEYDOWN) ||
      message.wparam != platform::VK_TAB) {
    return false;
  }
  auto& windows = Windows();
  if (windows.IsKeyDown(platform::VK_CONTROL) || windows.IsKeyDown(platform::VK_MENU)) {
    return false;
  }
  MControl* next =
      windows.IsKeyDown(platform::VK_SHIFT) ? GetPrevFocusableControl() : GetNextFocusableControl();
  // With no other candidate the Tab is not consumed and goes on to normal handling.
  if (!next || next == focus_) return false;
  SetFocusControl(next);
  return true;
}

}  // namespace LumoUI

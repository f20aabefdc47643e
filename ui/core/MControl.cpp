/*
 * A windowless control that owns two child lists and routes drawing, repaint requests and input
 * through them. Drawing goes areas first, then the control itself, then its controls in list
 * order, so later controls appear on top. Repaint requests climb the parent chain through
 * OnControlUpdate. Mouse input is routed to a remembered mouse child chosen on move or press, and
 * focus and tooltips are recorded in the window's PaintManager. Each list has its own recursive
 * mutex. Removal swaps lists out before deleting, so destructors run without the locks held.
 */
#include "ui/core/MControl.h"

#include <algorithm>

#include "ui/core/ControlFactory.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {
namespace {

// Calls `visit` on each element of a list that may change while it is walked (a handler may add
// or remove siblings): indexes are re-checked at every step instead of holding iterators.
template <typename Visit>
void ForEach(std::vector<MControl*>& list, Visit visit) {
  // Size is re-read at every step, so children appended by a handler during the walk are visited
  // too.
  for (size_t i = 0; i < list.size(); ++i)
    visit(list[i]);
}

}  // namespace

// The manager starts null and is set by SetManager. A zero `response` makes every mouse entry
// point return 0 at once.
MControl::MControl(MObject* parent, unsigned id, CRect rect, int visible, int enabled, int response)
    : parent_(parent),
      id_(id),
      rect_(rect),
      visible_(visible),
      enabled_(enabled),
      response_(response) {}

MControl::~MControl() {
  // Children are deleted first, and each child's destructor tells the manager about itself before
  // this control does.
  RemoveAllControl();
  // The manager must not keep pointing here (hover, focus, timers, caret, pending repaints).
  if (manager_) manager_->ForgetControl(this);
}

long MControl::OnControlUpdate(CRect rect, int stale, MControl* control) {
  // With no parent the request goes nowhere and 0 is returned.
  return parent_ ? parent_->OnControlUpdate(rect, stale, control) : 0;
}

void MControl::InitControl(PaintManager*) {}

bool MControl::PtInRect(CPoint point) {
  // A hidden control is never hit, whatever its rect.
  return visible_ && rect_.PtInRect(point);
}

bool MControl::DrawSubControls(platform::Painter& painter, CRect clip) {
  std::lock_guard lock(controls_lock_);
  // Children are drawn in list order, so each later child paints over earlier ones.
  ForEach(controls_, [&](MControl* child) {
    if (child->IsVisible()) child->Draw(painter, clip);
  });
  return true;
}

bool MControl::IsDraw(CPoint) {
  return false;
}

// The flag spreads down the tree, but only to children whose rects meet this control's rect.
// Children that lie wholly outside keep their old cache state.
void MControl::SetUpdate(int valid, COLORREF colour) {
  cache_valid_ = valid;
  {
    // The two locks are taken one after the other and never together.
    std::lock_guard lock(areas_lock_);
    ForEach(areas_, [&](MControl* child) {
      if (child->GetRect().Meets(rect_)) child->SetUpdate(valid, colour);
    });
  }
  std::lock_guard lock(controls_lock_);
  ForEach(controls_, [&](MControl* child) {
    if (child->GetRect().Meets(rect_)) child->SetUpdate(valid, colour);
  });
}

int MControl::SetControlFocus(int focus) {
  // Only losing focus cascades to children. Gaining focus changes nothing in this base version.
  if (!focus) {
    std::lock_guard lock(controls_lock_);
    ForEach(controls_, [](MControl* child) { child->SetControlFocus(0); });
  }
  return 0;
}

void MControl::InitUI(CRect) {}
void MControl::OnMousePointChange(CPoint&) {}
bool MControl::OnCheckMouseResponse(unsigned, CPoint) {
  return true;
}
long MControl::OnWindowMessage(unsigned, uint64_t, int64_t) {
  return 0;
}
long MControl::OnMessage(unsigned, unsigned, unsigned, long) {
  return 0;
}
void MControl::SetControlRect(CRect rect) {
  rect_ = rect;
}
void MControl::SetControlVisible(int visible) {
  visible_ = visible;
}
void MControl::SetControlWndVisible(int) {}
void MControl::SetControlEnabled(int enabled) {
  enabled_ = enabled;
}
int MControl::OnControlTimer() {
  return 0;
}
int MControl::OnControlMouseMove(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlSetCursor(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlLButtonDown(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlLButtonUp(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlLButtonDblClk(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlScroll(int, unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDown(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonUp(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDblClk(unsigned, CPoint) {
  return 0;
}
int MControl::OnControlKeyDown(unsigned, unsigned, unsigned) {
  return 0;
}
int MControl::OnControlChar(wchar_t) {
  return 0;
}
void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const CRect* rect, int erase) {
  // With a null rect the control's own rect is repainted. Without a manager nothing happens.
  if (manager_) manager_->InvalidateRect(rect ? *rect : rect_, erase);
}

void MControl::SetRunTimer(int on) {
  runs_timer_ = on;
  // Switching the timer off wakes nothing; the manager's timer goes on until it rests on its own.
  if (on && manager_) manager_->WakeAnimation();
}

void MControl::SetManager(PaintManager* manager) {
  manager_ = manager;
  // InitControl runs before any child is attached. A child that already has a manager keeps it.
  InitControl(manager);
  const auto attach = [manager](MControl* child) {
    if (!child->GetManager()) child->SetManager(manager);
  };
  {
    std::lock_guard lock(areas_lock_);
    ForEach(areas_, attach);
  }
  std::lock_guard lock(controls_lock_);
  ForEach(controls_, attach);
}

void MControl::SetRect(CRect rect) {
  const CRect old = rect_;
  SetControlRect(rect);
  // The repainted area is the union of the old and new rects, so the area the control left is
  // redrawn too.
  if (visible_ && parent_) parent_->OnControlUpdate(old.Union(rect_), 1, this);
}

void MControl::SetVisible(int show, int redraw) {
  // States are compared as truth values, so going from 2 to 1 counts as no change and returns
  // early.
  if (!show == !visible_) return;
  SetControlVisible(show);
  // With redraw 0 the state changes but no repaint is requested.
  if (redraw && parent_) parent_->OnControlUpdate(rect_, 1, this);
}

void MControl::SetEnabled(int enable) {
  if (!enable == !enabled_) return;
  SetControlEnabled(enable);
  if (visible_ && parent_) parent_->OnControlUpdate(rect_, 1, this);
}

bool MControl::IsParentVisible() const {
  // Up to the window's own object (anything that is not a control), every parent must be shown.
  const MObject* parent = parent_;
  while (parent) {
    const auto* control = dynamic_cast<const MControl*>(parent);
    // Reaching a non-control owner, such as the window's own object, ends the walk as visible.
    if (!control) return true;
    if (!control->IsVisible()) return false;
    parent = control->GetParentObject();
  }
  // The chain ran out without reaching a non-control owner, so a detached control reports not
  // visible.
  return false;
}

void MControl::UpdateControl(int stale, int force) {
  if ((visible_ || force) && parent_) parent_->OnControlUpdate(rect_, stale, this);
}

void MControl::UpdateControlRect(CRect rect, int stale, int force) {
  if ((visible_ || force) && parent_) parent_->OnControlUpdate(rect, stale, this);
}

void MControl::UpdateAControl(int steady, int force) {
  if (!(visible_ || force)) return;
  // A zero `steady` marks the control as animating. The request is sent with stale 0, so the
  // cached drawing is kept.
  animating_ = !steady;
  if (parent_) parent_->OnControlUpdate(rect_, 0, this);
}

long MControl::SendMessageW(unsigned code, unsigned wparam, long lparam) {
  // The owner receives this control's id along with the message, so one handler can serve many
  // children.
  return parent_ ? parent_->OnBaseMessage(id_, code, wparam, lparam) : 0;
}

void MControl::SetTooltip(const std::wstring& text, CRect at) {
  if (!manager_) return;
  manager_->SetTooltip(text.c_str(), at);
  // Recording the id lets OnMouseMove tell whether this control's tooltip is the one showing.
  manager_->SetTooltipCtrlID(static_cast<int>(id_));
}

void MControl::ClearTooltip() {
  if (manager_) manager_->ClearTooltip();
}

void MControl::AddMTimer() {
  if (manager_) manager_->AddMTimer(this);
}

MControl* MControl::GetControl(unsigned id) {
  // Depth-first: each child is checked, then its whole subtree, before the next sibling. The whole
  // controls tree is searched before any area, and the first id match wins.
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

bool MControl::IsFocusControl() const {
  return manager_ && manager_->GetFocusControl() == this;
}

MControl* MControl::AddChild(ListKind list, MControl* child) {
  if (!child) return nullptr;
  // A child that already has a manager keeps it.
  if (manager_ && !child->GetManager()) child->SetManager(manager_);
  if (list == kAreas) {
    std::lock_guard lock(areas_lock_);
    areas_.push_back(child);
  } else {
    std::lock_guard lock(controls_lock_);
    controls_.push_back(child);
  }
  return child;
}

MControl* MControl::CreateChild(ListKind list, const wchar_t* class_name, unsigned id, CRect rect,
                                const wchar_t* title, int visible, int enabled, MObject* parent) {
  // Any other list value is rejected before anything is made.
  if (list != kAreas && list != kControls) return nullptr;
  // Uses the container's name set, so window-only names such as CComboBoxList give null. AddChild
  // then passes that null back. The parent defaults to this control.
  MControl* child = ControlFactory::Make(ControlFactory::Owner::Container, class_name,
                                         parent ? parent : this, id, rect, title, visible, enabled);
  return AddChild(list, child);
}

void MControl::RemoveControl(MControl* child) {
  if (!child) return;
  if (manager_ && manager_->GetFocusControl() == child) {
    // Focus is dropped before deletion so the manager keeps no pointer to the child.
    child->SetControlFocus(0);
    manager_->RecordFocusControl(nullptr);
  }
  {
    std::lock_guard lock(controls_lock_);
    // Only the controls list is searched. An area is freed only by RemoveAllControl or the
    // destructor.
    auto it = std::find(controls_.begin(), controls_.end(), child);
    if (it == controls_.end()) return;  // not ours: never delete what we do not own
    controls_.erase(it);
    if (mouse_child_ == child) mouse_child_ = nullptr;
  }
  delete child;
}

void MControl::RemoveAllControl() {
  std::vector<MControl*> areas, controls;
  {
    std::lock_guard lock(areas_lock_);
    // Both lists are emptied under their locks and deleted outside them. A child destructor that
    // calls back into this control therefore finds empty lists and no held lock.
    areas.swap(areas_);
  }
  {
    std::lock_guard lock(controls_lock_);
    controls.swap(controls_);
    mouse_child_ = nullptr;
  }
  for (MControl* child : areas)
    delete child;
  for (MControl* child : controls)
    delete child;
}

platform::Image& MControl::UpdateMemDC(int cx, int cy) {
  cache_valid_ = 1;
  // A new image is made only when the size changes; otherwise the old pixels stay in place.
  if (cache_.Width() != cx || cache_.Height() != cy) cache_ = platform::Image(cx, cy);
  return cache_;
}

platform::Image& MControl::UpdateAnimateDC(int cx, int cy) {
  animating_ = 1;
  // Unlike the cache, this image is recreated on every call.
  animation_ = platform::Image(cx, cy);
  return animation_;
}

void MControl::Draw(platform::Painter& painter, CRect clip) {
  // Areas are drawn only when they meet this control's rect, and they are drawn before DrawControl
  // so they lie underneath.
  if (!visible_ || !clip.Meets(rect_)) return;
  {
    std::lock_guard lock(areas_lock_);
    ForEach(areas_, [&](MControl* area) {
      if (area->GetRect().Meets(rect_)) area->Draw(painter, clip);
    });
  }
  DrawControl(painter, clip);
  DrawSubControls(painter, clip);
}

CPoint MControl::ChildPoint(const MControl* child, CPoint window_point, CPoint content_point) {
  const unsigned id = child->GetControlID();
  // Children with ids 1 and 2 get the point as it arrived. Every other child gets the point as
  // changed by OnMousePointChange.
  return id == 1 || id == 2 ? window_point : content_point;
}

void MControl::MoveControlToEnd(MControl* child) {
  std::lock_guard lock(controls_lock_);
  auto it = std::find(controls_.begin(), controls_.end(), child);
  if (it == controls_.end()) return;
  controls_.erase(it);
  controls_.push_back(child);
}

int MControl::OnMouseMove(unsigned flags, CPoint point) {
  if (!visible_ || !response_) return 0;
  const CPoint window_point = point;
  OnMousePointChange(point);
  MControl* const before = mouse_child_;
  if (mouse_child_) {
    const CPoint p = ChildPoint(mouse_child_, window_point, point);
    // Fast path: while the pointer stays over the current mouse child and that child accepts the
    // move, nothing else is hit-tested.
    if (mouse_child_->PtInRect(p) && mouse_child_->OnCheckMouseResponse(flags, p)) {
      return mouse_child_->OnMouseMove(flags, p);
    }
    // A drag that started here keeps feeding the child it started on.
    if (pressed_inside_) return mouse_child_->OnMouseMove(flags, p);
  }
  // The mouse child is cleared and chosen again further down.
  mouse_child_ = nullptr;
  // The tooltip is shown only when the manager is not already showing this control's tooltip, so
  // repeated moves do not re-show it.
  if (!tooltip_.empty() && rect_.PtInRect(window_point) &&
      OnCheckMouseResponse(flags, window_point) && manager_ &&
      manager_->GetTooltipCtrlID() != static_cast<int>(id_)) {
    manager_->ShowControlTooltip(tooltip_, rect_, id_);
  }
  OnControlSetCursor(flags, point);
  int result = OnControlMouseMove(flags, point);
  // During a press that began inside this control, children are not hit-tested again.
  if (pressed_inside_) return result;
  {
    std::lock_guard lock(controls_lock_);
    ForEach(controls_, [&](MControl* child) {
      const CPoint p = ChildPoint(child, window_point, point);
      // Every child sees the move, even children the pointer is not over. The last child in list
      // order that accepts it and contains the point becomes the mouse child.
      if (child->OnMouseMove(flags, p) && child->PtInRect(p)) {
        mouse_child_ = child;  // the last one in list order wins: it is drawn on top
        result = 1;
      }
    });
  }
  // The mouse left a child whose tooltip is up.
  if (before && before != mouse_child_ && manager_ &&
      manager_->GetTooltipCtrlID() == static_cast<int>(before->GetControlID())) {
    manager_->ClearTooltip();
  }
  // Nonzero also when some child had the mouse before this move, so leaving a child counts as
  // handled.
  return result || mouse_child_ || before;
}

void MControl::TakeFocus() {
  if (!manager_) return;
  MControl* old = manager_->GetFocusControl();
  if (old == this) return;
  if (old) old->SetControlFocus(0);
  SetControlFocus(1);
  // The old focus control is told first, then this one, and only then does the manager record the
  // change.
  manager_->RecordFocusControl(this);
}

int MControl::OnButtonDown(bool right, unsigned flags, CPoint point) {
  if (!visible_ || !response_) return 0;
  const CPoint window_point = point;
  OnMousePointChange(point);
  // Only this control's own rect decides this flag, which keeps later moves with the child that
  // was pressed.
  pressed_inside_ = rect_.PtInRect(window_point);
  {
    std::lock_guard lock(controls_lock_);
    // The search runs from the end of the list, so the topmost child is tried first. Hidden,
    // disabled and non-responding children are skipped.
    for (size_t i = controls_.size(); i-- > 0;) {
      MControl* child = controls_[i];
      if (child->IsVisible() && child->IsEnabled() && child->GetResponse() &&
          child->PtInRect(ChildPoint(child, window_point, point))) {
        mouse_child_ = child;
        break;
      }
    }
  }
  if (MControl* child = mouse_child_) {
    const CPoint p = ChildPoint(child, window_point, point);
    // A press forwarded to a child does not give this control focus.
    return right ? child->OnRButtonDown(flags, p) : child->OnLButtonDown(flags, p);
  }
  TakeFocus();
  return right ? OnControlRButtonDown(flags, point) : OnControlLButtonDown(flags, point);
}

int MControl::OnButtonUp(bool right, unsigned flags, CPoint point) {
  if (!visible_ || !response_) return 0;
  const CPoint window_point = point;
  OnMousePointChange(point);
  // Releasing ends the drag state.
  pressed_inside_ = 0;
  if (MControl* child = mouse_child_) {
    const CPoint p = ChildPoint(child, window_point, point);
    // The release goes to the mouse child even when the pointer is now outside it.
    return right ? child->OnRButtonUp(flags, p) : child->OnLButtonUp(flags, p);
  }
  return right ? OnControlRButtonUp(flags, point) : OnControlLButtonUp(flags, point);
}

int MControl::OnDoubleClick(bool right, unsigned flags, CPoint point) {
  if (!visible_ || !response_) return 0;
  const CPoint window_point = point;
  OnMousePointChange(point);
  pressed_inside_ = 0;
  if (MControl* child = mouse_child_) {
    const CPoint p = ChildPoint(child, window_point, point);
    const int taken = right ? child->OnRButtonDblClk(flags, p) : child->OnLButtonDblClk(flags, p);
    // The click stops here if the child handled it or says it takes double clicks. Otherwise the
    // child gets it again as a plain press.
    if (taken || child->GetDblClk()) return taken;
    return right ? child->OnRButtonDown(flags, p) : child->OnLButtonDown(flags, p);
  }
  if (takes_double_clicks_) {
    return right ? OnControlRButtonDblClk(flags, point) : OnControlLButtonDblClk(flags, point);
  }
  // Without double-click support the second click is simply another press.
  return right ? OnControlRButtonDown(flags, point) : OnControlLButtonDown(flags, point);
}

int MControl::OnScroll(int bar, unsigned down, CPoint point) {
  // Unlike button presses, scrolling is also ignored while the control is disabled.
  if (!visible_ || !response_ || !enabled_) return 0;
  const CPoint window_point = point;
  OnMousePointChange(point);
  if (MControl* child = mouse_child_) {
    const CPoint p = ChildPoint(child, window_point, point);
    if (child->PtInRect(p) && child->OnCheckMouseResponse(0, p)) {
      return child->OnScroll(bar, down, p);
    }
  }
  // Outside its own rect, the control neither scrolls nor passes the scroll to other children.
  if (!rect_.PtInRect(window_point)) return 0;
  // The control's own handler runs before its children, so a scrolling container takes the wheel
  // from a child that is not the mouse child.
  if (OnControlScroll(bar, down, point)) return 1;
  std::lock_guard lock(controls_lock_);
  // Children are tried front to back here, the opposite of the press search.
  for (size_t i = 0; i < controls_.size(); ++i) {
    MControl* child = controls_[i];
    const CPoint p = ChildPoint(child, window_point, point);
    if (child->PtInRect(p) && child->OnScroll(bar, down, p)) return 1;
  }
  return 0;
}

int MControl::OnKeyDown(unsigned virtual_key, unsigned repeat, unsigned modifiers) {
  if (!visible_) return 0;
  {
    // The key goes down the chain of focused children first.
    std::lock_guard lock(controls_lock_);
    for (size_t i = 0; i < controls_.size(); ++i) {
      // The first focused child takes the key outright, and its result is returned even when it is
      // 0.
      if (controls_[i]->IsFocused()) return controls_[i]->OnKeyDown(virtual_key, repeat, modifiers);
    }
  }
  // Without a focused child, the order is the mouse child, then this control, then the other
  // children in list order.
  if (mouse_child_ && mouse_child_->OnKeyDown(virtual_key, repeat, modifiers)) return 1;
  if (OnControlKeyDown(virtual_key, repeat, modifiers)) return 1;
  std::lock_guard lock(controls_lock_);
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] != mouse_child_ && controls_[i]->OnKeyDown(virtual_key, repeat, modifiers)) {
      return 1;
    }
  }
  return 0;
}

int MControl::OnTimer() {
  // The control's own timer runs first. Only visible children with the timer on are driven, and
  // each of them drives its own children in turn.
  int repaint = OnControlTimer();
  std::lock_guard lock(controls_lock_);
  ForEach(controls_, [&](MControl* child) {
    // Any single nonzero answer makes the whole call report that a repaint is needed.
    if (child->IsRunTimer() && child->IsVisible() && child->OnTimer()) repaint = 1;
  });
  return repaint;
}

}  // namespace LumoUI

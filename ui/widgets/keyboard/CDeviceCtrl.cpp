/*
 * Keeps a mutex-guarded list of device entries, each with a state, and draws the connected and
 * unavailable entries as rows. SetDeviceState changes one entry, recounts connected_ and lays the
 * rows out again. DrawControl lays them out from the current width and draws each row from a
 * two-frame strip, and the mouse handlers map points to entries through the control-relative rects
 * that LayOutRows stored. Each public method takes lock_, and those that repaint release it before
 * UpdateControl, since DrawControl takes the same non-recursive mutex.
 */
#include "ui/widgets/keyboard/CDeviceCtrl.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"
#include "ui/core/MRender.h"
#include "ui/core/Notifications.h"

namespace LumoUI {

CDeviceCtrl::CDeviceCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
  horizontal_alignment_ = AlignCenter;
  // DrawControl uses frame 1 for connected rows and frame 0 for the rest.
  SetImageCount(2);
}

void CDeviceCtrl::AddDevice(const std::wstring& name, int value_a, int value_b, int type,
                            bool unavailable) {
  std::lock_guard lock(lock_);
  DeviceEntry entry;
  entry.name = name;
  entry.value_a = value_a;
  entry.value_b = value_b;
  entry.type = type;
  entry.unavailable = unavailable;
  // An unavailable model starts in its own state, so it gets a greyed row once any device
  // connects.
  entry.state = unavailable ? kUnavailable : kAbsent;
  entries_.push_back(std::move(entry));
  LayOutRows();
}

void CDeviceCtrl::SetDeviceState(int type, int state) {
  {
    std::lock_guard lock(lock_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [type](const DeviceEntry& e) { return e.type == type; });
    if (it != entries_.end()) {
      it->state = state;
      // Any nonzero state makes the entry current, kUnavailable included.
      if (state != kAbsent) current_ = static_cast<int>(it - entries_.begin());
    }
    connected_ =
        static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                       [](const DeviceEntry& e) { return e.state == kConnected; }));
    LayOutRows();
  }
  UpdateControl(0, 0);
}

void CDeviceCtrl::ResetAllState() {
  {
    std::lock_guard lock(lock_);
    // connected_ is not recounted, but with every state kAbsent LayOutRows places no row.
    for (DeviceEntry& entry : entries_)
      entry.state = kAbsent;
    hover_ = -1;
    LayOutRows();
  }
  UpdateControl(0, 0);
}

int CDeviceCtrl::GetCurDeviceType() const {
  std::lock_guard lock(lock_);
  // current_ is -1 after ClearList and before any SetDeviceState or press.
  if (current_ < 0 || current_ >= static_cast<int>(entries_.size()) || connected_ == 0) return 0;
  return entries_[current_].type;
}

int CDeviceCtrl::GetConnectCount() const {
  std::lock_guard lock(lock_);
  return connected_;
}

int CDeviceCtrl::GetDeviceCount() const {
  std::lock_guard lock(lock_);
  return static_cast<int>(entries_.size());
}

void CDeviceCtrl::ClearList() {
  {
    std::lock_guard lock(lock_);
    entries_.clear();
    connected_ = 0;
    hover_ = -1;
    current_ = -1;
  }
  UpdateControl(0, 0);
}

CRect CDeviceCtrl::GetDeviceRect(int index) const {
  std::lock_guard lock(lock_);
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  const CRect row = entries_[index].rect;
  if (row.IsRectEmpty()) return {};
  const CRect rect = GetRect();
  return {rect.left + row.left, rect.top + row.top, rect.left + row.right, rect.top + row.bottom};
}

void CDeviceCtrl::LayOutRows() {
  for (DeviceEntry& entry : entries_)
    entry.rect = {};
  // With nothing connected the list shows nothing at all, not even unavailable models.
  if (connected_ == 0) return;
  const int width = GetRect().Width();
  int top = 0;
  for (int state : {kConnected, kUnavailable}) {
    for (DeviceEntry& entry : entries_) {
      if (entry.state != state) continue;
      // Worked: two connected entries and one unavailable entry get tops 0, 50 and 100, each 38
      // high, leaving 12 pixels between rows.
      entry.rect = {0, top, width, top + kRowHeight};
      top += kRowPitch;
    }
  }
}

int CDeviceCtrl::EntryAt(CPoint point) const {
  const CRect rect = GetRect();
  const CPoint inside{point.x - rect.left, point.y - rect.top};
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The first matching entry by index wins; absent entries never match.
    if (entries_[i].state != kAbsent && entries_[i].rect.PtInRect(inside))
      return static_cast<int>(i);
  }
  return -1;
}

void CDeviceCtrl::DrawControl(platform::Painter& painter, CRect) {
  std::lock_guard lock(lock_);
  // Laid out again here so the rows take the control's current width.
  LayOutRows();
  const CRect rect = GetRect();
  const auto& image = GetImageInfo();
  const platform::Font font = GetDrawFont();
  for (const DeviceEntry& entry : entries_) {
    if (entry.rect.IsRectEmpty()) continue;
    const CRect row(rect.left + entry.rect.left, rect.top + entry.rect.top,
                    rect.left + entry.rect.right, rect.top + entry.rect.bottom);
    const bool connected = entry.state == kConnected;
    if (image) {
      MRender::DrawStripFrame(painter, *image->image, image->count, connected ? 1 : 0, row,
                              kFrameBorder);
    }
    painter.DrawText(entry.name, font, row.ToPlatform(), platform::TextAlign::Center,
                     platform::TextAlign::Center,
                     connected ? GetTextColor().GetValue() : kUnavailableText);
  }
}

int CDeviceCtrl::OnControlMouseMove(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  bool changed;
  {
    std::lock_guard lock(lock_);
    const int hover = GetRect().PtInRect(point) ? EntryAt(point) : -1;
    changed = hover != hover_;
    hover_ = hover;
  }
  if (changed) UpdateControl(0, 0);
  return GetRect().PtInRect(point);
}

int CDeviceCtrl::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled() || !GetRect().PtInRect(point)) return 0;
  int chosen;
  {
    std::lock_guard lock(lock_);
    // The row under the press counts even when no move reached the control before it.
    hover_ = EntryAt(point);
    chosen = hover_;
    // A press on a greyed unavailable row also makes it current. The message carries the index in
    // entries_, not the type.
    if (chosen >= 0) current_ = chosen;
  }
  if (chosen >= 0) SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(chosen), 0);
  return 1;
}

namespace {
const ControlRegistration kRegistration{L"CDeviceCtrl", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleAlwaysEnabled<CDeviceCtrl>};
}  // namespace

}  // namespace LumoUI

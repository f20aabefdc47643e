/*
 * A tab strip whose items each hold text, an optional multi-frame icon and an optional page
 * control. Only the selected item's page is visible. RelayoutTabs lays visible tabs end to end,
 * and Changed marks the cached copies stale. Drawing renders all tabs kCopies times into one wide
 * image (normal, hover, selected) and then blits slices of it. A selection change can fade between
 * the old and new tabs on a manager timer.
 */
#include "ui/widgets/MTabCtrl.h"

#include <algorithm>

#include "ui/core/ControlShapes.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {

MTabCtrl::MTabCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {}

MTabCtrl::~MTabCtrl() {
  // Stops the animation timer so it does not fire for a destroyed control.
  StopAnimation();
}

int MTabCtrl::InsertItem(unsigned id, const wchar_t* text, const wchar_t* icon, MControl* page,
                         int frame_count, int width) {
  auto item = std::make_unique<TabItemInfo>();
  item->id = id;
  item->text = text ? text : L"";
  item->page = page;
  // A frame count of 0 or less means 3 frames.
  item->icon_count = frame_count > 0 ? frame_count : 3;
  if (icon && *icon && GetManager()) {
    if (auto image = GetManager()->AddImgResInfo(icon, item->icon_count)) {
      item->icon = image;
      // The cache keeps the count an image was first loaded with; frames follow the request.
      item->icon_width = image->image->Width() / item->icon_count;
      item->icon_height = image->height;
    }
  }
  // A width of 0 or less falls back to the icon width. If that is also 0, the layout uses
  // item_width_.
  item->width = width > 0 ? width : item->icon_width;
  // A page stays hidden until its tab is selected.
  if (page) page->SetVisible(0);
  items_.push_back(std::move(item));
  RelayoutTabs();
  return GetItemCount() - 1;
}

bool MTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  items_.erase(items_.begin() + index);
  // Stored indices follow the removal. Deleting item 1 turns a selection of 3 into 2, and a
  // selection of 1 into -1.
  for (int* tab : {&selected_, &previous_, &hover_}) {
    if (*tab == index) {
      *tab = -1;
    } else if (*tab > index) {
      --*tab;
    }
  }
  RelayoutTabs();
  return true;
}

TabItemInfo* MTabCtrl::GetItemInfo(int index) {
  return index >= 0 && index < GetItemCount() ? items_[index].get() : nullptr;
}

unsigned MTabCtrl::GetItemID(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[index]->id : 0;
}

bool MTabCtrl::SetItemText(int index, const wchar_t* text) {
  TabItemInfo* item = GetItemInfo(index);
  if (!item) return false;
  item->text = text ? text : L"";
  Changed();
  return true;
}

bool MTabCtrl::SetItemVisible(int index, int visible) {
  TabItemInfo* item = GetItemInfo(index);
  if (!item) return false;
  item->visible = visible ? 1 : 0;
  RelayoutTabs();
  return true;
}

int MTabCtrl::GetItemVisible(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[index]->visible : 0;
}

void MTabCtrl::SetTabTooltip(int index, const std::wstring& text) {
  if (TabItemInfo* item = GetItemInfo(index)) item->tooltip = text;
}

void MTabCtrl::SetVertical(int vertical) {
  vertical_ = vertical ? 1 : 0;
  RelayoutTabs();
}

void MTabCtrl::SetTabCtrlWidth(int width) {
  // Only stored; the layout is not refreshed here.
  strip_width_ = std::max(0, width);
}

void MTabCtrl::SetTabCtrlHeight(int height) {
  strip_height_ = std::max(0, height);
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
  pad_left_ = left;
  pad_right_ = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
  pad_top_ = top;
  pad_bottom_ = bottom;
}

int MTabCtrl::StripLength() const {
  if (vertical_) return strip_height_ > 0 ? strip_height_ : GetRect().Height();
  return strip_width_ > 0 ? strip_width_ : GetRect().Width();
}

int MTabCtrl::StripBreadth() const {
  if (vertical_) return strip_width_ > 0 ? strip_width_ : GetRect().Width();
  return strip_height_ > 0 ? strip_height_ : GetRect().Height();
}

int MTabCtrl::RoomPerTab(bool along) const {
  const int pads_along = vertical_ ? pad_top_ + pad_bottom_ : pad_left_ + pad_right_;
  const int pads_across = vertical_ ? pad_left_ + pad_right_ : pad_top_ + pad_bottom_;
  if (!along) return StripBreadth() - pads_across;
  // Only visible tabs share the strip's length.
  const int tabs = static_cast<int>(std::count_if(
      items_.begin(), items_.end(), [](const auto& item) { return item->visible != 0; }));
  // For example, a 300 px strip with 20 px of padding and 4 visible tabs gives 70 each.
  return (StripLength() - pads_along) / std::max(1, tabs);
}

int MTabCtrl::ComputeSize(int preferred, int minimum, bool along) const {
  // A minimum of 0 or less means the preferred size is used as given.
  if (minimum <= 0) return preferred;
  const int room = RoomPerTab(along);
  // With preferred 90 and minimum 60: room 70 gives 70, room 50 gives 60, and room 120 gives 90.
  return room < preferred ? std::max(room, minimum) : preferred;
}

void MTabCtrl::SetItemWidth(int preferred, int minimum, int refresh) {
  // Item width runs along the strip only when it is horizontal.
  item_width_ = ComputeSize(preferred, minimum, !vertical_);
  if (refresh) RelayoutTabs();
}

void MTabCtrl::SetItemHeight(int preferred, int minimum, int refresh) {
  item_height_ = ComputeSize(preferred, minimum, vertical_ != 0);
  if (refresh) RelayoutTabs();
}

void MTabCtrl::RelayoutTabs() {
  const CRect rect = GetRect();
  int x = rect.left + pad_left_;
  int y = rect.top + pad_top_;
  for (auto& item : items_) {
    if (!item->visible) continue;
    // Tabs start at the padded top-left corner. Vertical strips stack them by item_height_,
    // horizontal ones place them side by side by their own width.
    const int width = item->width > 0 ? item->width : item_width_;
    item->rect = {x, y, x + width, y + item_height_};
    if (vertical_) {
      y += item_height_;
    } else {
      x += width;
    }
  }
  Changed();
}

void MTabCtrl::SetControlRect(CRect rect) {
  MControlFont::SetControlRect(rect);
  RelayoutTabs();
}

void MTabCtrl::Changed() {
  // The next paint rebuilds the cached copies.
  copies_valid_ = false;
  UpdateControl(1, 0);
}

int MTabCtrl::ItemAt(CPoint point) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (items_[i]->visible && items_[i]->rect.PtInRect(point)) return i;
  }
  return -1;
}

int MTabCtrl::SetSelectItem(int index) {
  // Reselecting the current tab or passing an out-of-range index changes nothing and returns the
  // current selection.
  if (index == selected_ || index < 0 || index >= GetItemCount()) return selected_;
  previous_ = selected_;
  selected_ = index;
  // The notification goes out before the pages switch.
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(index), 0);
  for (int i = 0; i < GetItemCount(); ++i) {
    if (MControl* page = items_[i]->page) page->SetVisible(i == selected_);
  }
  if (animate_ && GetManager()) {
    animation_step_ = 0;
    GetManager()->KillTimer(this, kAnimationKey);
    // If the timer cannot start, the fade is skipped by marking it finished.
    if (!GetManager()->SetTimer(this, kAnimationKey, kAnimationMs)) {
      animation_step_ = kAnimationSteps;
    }
  }
  UpdateControl(0, 0);
  return previous_;
}

int MTabCtrl::OnControlTimer() {
  // Once the fade is done, further ticks are ignored and return 0.
  if (animation_step_ >= kAnimationSteps) return 0;
  if (++animation_step_ >= kAnimationSteps) StopAnimation();
  UpdateControl(0, 0);
  return 1;
}

void MTabCtrl::StopAnimation() {
  animation_step_ = kAnimationSteps;
  if (GetManager()) GetManager()->KillTimer(this, kAnimationKey);
}

int MTabCtrl::OnControlMouseMove(unsigned, CPoint point) {
  const int hover = IsEnabled() ? ItemAt(point) : -1;
  bool changed = hover != hover_;
  for (int i = 0; i < GetItemCount(); ++i) {
    TabItemInfo& item = *items_[i];
    // A button counts as hovered only inside the hovered tab.
    const int on_button = i == hover && item.button_rect.PtInRect(point) ? 1 : 0;
    changed = changed || on_button != item.button_hover;
    item.button_hover = on_button;
  }
  // The tooltip is set only when the pointer enters a different tab.
  if (hover != hover_ && hover >= 0 && !items_[hover]->tooltip.empty()) {
    SetTooltip(items_[hover]->tooltip, items_[hover]->rect);
  }
  hover_ = hover;
  if (changed) UpdateControl(0, 0);
  return GetRect().PtInRect(point);
}

int MTabCtrl::OnControlLButtonDown(unsigned, CPoint point) {
  if (!IsEnabled()) return 0;
  const int index = ItemAt(point);
  if (index < 0) return 0;
  TabItemInfo& item = *items_[index];
  // A press on the inner button notifies at once. Selection happens only on release.
  if (item.button_rect.PtInRect(point)) {
    item.button_pressed = 1;
    UpdateControl(0, 0);
    SendMessageW(NOTIFY_INNER_PRESSED, static_cast<unsigned>(index), 0);
  }
  return 1;
}

int MTabCtrl::OnControlLButtonUp(unsigned, CPoint point) {
  // Pressed marks are cleared even for a disabled control.
  for (auto& item : items_)
    item->button_pressed = 0;
  if (!IsEnabled()) return 0;
  const int index = ItemAt(point);
  hover_ = index;
  // The tab under the release point is selected, whichever tab received the press.
  if (index >= 0) SetSelectItem(index);
  UpdateControl(0, 0);
  return index >= 0;
}

long MTabCtrl::OnBaseMessage(unsigned id, unsigned code, unsigned wparam, long lparam) {
  // Everything received here is forwarded unchanged to the parent.
  return GetParentObject() ? GetParentObject()->OnBaseMessage(id, code, wparam, lparam) : 0;
}

void MTabCtrl::DrawCopies() {
  const CRect rect = GetRect();
  // Copy n occupies x from n * width; with width 400, copy 2 spans 800..1199.
  copies_ = platform::Image(rect.Width() * kCopies, rect.Height());
  copies_valid_ = true;
  if (copies_.IsEmpty()) return;
  platform::Painter painter(copies_);
  platform::Font font = GetDrawFont();
  font.pixel_size = kTextSize;
  for (int copy = 0; copy < kCopies; ++copy) {
    painter.Save();
    painter.ClipTo({copy * rect.Width(), 0, (copy + 1) * rect.Width(), rect.Height()});
    // Shifts control coordinates into this copy's slice.
    painter.Translate(copy * rect.Width() - rect.left, -rect.top);
    for (const auto& item : items_) {
      if (!item->visible) continue;
      const CRect& tab = item->rect;
      const int icon_top = tab.top + (tab.Height() - item->icon_height - 25) / 2;
      if (item->icon && item->icon_width > 0) {
        // Copy 0 uses icon frame 0, and later copies use the same-numbered frame, capped at the
        // last frame.
        const int frame = std::min(copy, item->icon_count - 1);
        const int left = tab.left + (tab.Width() - item->icon_width) / 2;
        painter.DrawImage(
            *item->icon->image,
            {frame * item->icon_width, 0, (frame + 1) * item->icon_width, item->icon_height},
            {left, icon_top, left + item->icon_width, icon_top + item->icon_height});
      }
      const int text_top = icon_top + item->icon_height;
      painter.DrawText(item->text, font, {tab.left, text_top, tab.right, text_top + kTextBoxHeight},
                       platform::TextAlign::Center, platform::TextAlign::Center,
                       copy == 0 ? kTextColor : kActiveTextColor);
    }
    painter.Restore();
  }
}

void MTabCtrl::DrawTabFromCopy(platform::Painter& painter, int index, int copy, uint8_t alpha) {
  // Hidden tabs and indices of -1 or out of range are skipped.
  if (index < 0 || index >= GetItemCount() || !items_[index]->visible) return;
  const CRect rect = GetRect();
  const CRect tab = items_[index]->rect.Intersect(rect);
  if (tab.IsRectEmpty()) return;
  // The source slice sits at the same offset inside the chosen copy.
  const int x = copy * rect.Width() + tab.left - rect.left;
  const int y = tab.top - rect.top;
  painter.DrawImage(copies_, {x, y, x + tab.Width(), y + tab.Height()}, tab.ToPlatform(), alpha);
}

void MTabCtrl::DrawControl(platform::Painter& painter, CRect) {
  const CRect rect = GetRect();
  // The cache is rebuilt when marked stale or when the control size no longer matches.
  if (!copies_valid_ || copies_.Width() != rect.Width() * kCopies ||
      copies_.Height() != rect.Height()) {
    DrawCopies();
  }
  if (copies_.IsEmpty()) return;
  painter.DrawImage(copies_, {0, 0, rect.Width(), rect.Height()}, rect.ToPlatform());
  // A hovered tab that is not selected is drawn from the hover copy.
  if (hover_ != selected_) DrawTabFromCopy(painter, hover_, 1, 255);
  if (animation_step_ < kAnimationSteps) {
    // The change of tab fades the old selection out and the new one in.
    const int step = 255 * animation_step_ / kAnimationSteps;
    // When the old tab is hovered, the hover copy already shows it, so it is not faded out.
    if (previous_ != hover_)
      DrawTabFromCopy(painter, previous_, 2, static_cast<uint8_t>(255 - step));
    DrawTabFromCopy(painter, selected_, 2, static_cast<uint8_t>(step));
  } else {
    DrawTabFromCopy(painter, selected_, 2, 255);
  }
}

namespace {
const ControlRegistration kRegistration{L"MTabCtrl", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleEnabled<MTabCtrl>};
}  // namespace

}  // namespace LumoUI

/*
 * Shows a fixed set of selectable caps: a row of icon caps above a keyboard layout. Each item has
 * a value, a label or icon, and a rectangle relative to the control. InitItemInfo builds the items
 * from the two tables and must run before anything is drawn; ClearItems empties them. The hovered,
 * pressed (clicked_) and externally marked items are indices into items_, kept under lock_ and
 * reset to -1 whenever the list is replaced. Mouse moves track hover and tooltips, a press selects
 * the cap under the point and sends NOTIFY_PRESSED with its index, and drawing picks each cap's
 * strip frame from these indices.
 */
#include "ui/widgets/keyboard/KeyFuncControl.h"

#include <algorithm>

#include "ui/core/ControlFactory.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/ImageCache.h"
#include "ui/core/MRender.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {
namespace {

// One cap of the table: an icon cap names its picture (relative to the skin folder) and has no
// label.
struct CapSpec {
  // The number reported by GetCurItemData and matched by FindItem; table items get no value2 or
  // value3, so those keep Item's own initial values.
  int value;
  const wchar_t* label;
  // Control-relative pixels in left, right, top, bottom order; InitItemInfo reorders them for
  // CRect.
  int left, right, top, bottom;
  const wchar_t* icon = nullptr;
};

// Icon caps are 43 pixels wide on a 50-pixel pitch, leaving 7-pixel gaps, and span the top 28
// pixels.
constexpr int kIconTop = 0, kIconBottom = 28, kIconWidth = 43, kIconPitch = 50;

// The icon row, left to right.
constexpr struct {
  // Table order sets the position: entry n spans n * 50 to n * 50 + 43.
  int value;
  const wchar_t* icon;
} kIconRow[] = {
    {249, L"icon//icon_pc.png"},           {242, L"icon//icon_cal.png"},
    {240, L"icon//icon_email.png"},        {232, L"icon//icon_multimedia.png"},
    {238, L"icon//icon_playpause.png"},    {236, L"icon//icon_stop.png"},
    {237, L"icon//icon_pre.png"},          {239, L"icon//icon_next.png"},
    {233, L"icon//icon_vol_down.png"},     {234, L"icon//icon_vol_up.png"},
    {235, L"icon//icon_vol_mute.png"},     {241, L"icon//icon_home.png"},
    {246, L"icon//icon_web_refresh.png"},  {245, L"icon//icon_web_stop.png"},
    {243, L"icon//icon_web_backward.png"}, {244, L"icon//icon_web_foreward.png"},
    {248, L"icon//icon_favorites.png"},    {247, L"icon//icon_web_search.png"},
};

// The keyboard caps, row by row: value, label, left, right, top, bottom.
const CapSpec kKeyCaps[] = {
    {41, L"Esc", 0, 36, 38, 66},
    {58, L"F1", 78, 114, 38, 66},
    {59, L"F2", 117, 153, 38, 66},
    {60, L"F3", 156, 192, 38, 66},
    {61, L"F4", 195, 231, 38, 66},
    {62, L"F5", 260, 296, 38, 66},
    {63, L"F6", 299, 335, 38, 66},
    {64, L"F7", 338, 374, 38, 66},
    {65, L"F8", 377, 413, 38, 66},
    {66, L"F9", 442, 478, 38, 66},
    {67, L"F10", 481, 517, 38, 66},
    {68, L"F11", 520, 556, 38, 66},
    {69, L"F12", 559, 595, 38, 66},
    {70, L"Print", 616, 652, 38, 66},
    {71, L"Scroll Lock", 655, 691, 38, 66},
    {72, L"Pause", 694, 730, 38, 66},

    {53, L"~", 0, 36, 76, 104},
    {30, L"1", 39, 75, 76, 104},
    {31, L"2", 78, 114, 76, 104},
    {32, L"3", 117, 153, 76, 104},
    {33, L"4", 156, 192, 76, 104},
    {34, L"5", 195, 231, 76, 104},
    {35, L"6", 234, 270, 76, 104},
    {36, L"7", 273, 309, 76, 104},
    {37, L"8", 312, 348, 76, 104},
    {38, L"9", 351, 387, 76, 104},
    {39, L"0", 390, 426, 76, 104},
    {45, L"-", 429, 465, 76, 104},
    {46, L"=", 468, 504, 76, 104},
    {42, L"Back", 507, 595, 76, 104},
    {73, L"Ins", 616, 652, 76, 104},
    {74, L"Home", 655, 691, 76, 104},
    {75, L"PgUp", 694, 730, 76, 104},
    {83, L"NumLock", 750, 786, 76, 104},
    {84, L"/", 789, 825, 76, 104},
    {85, L"*", 828, 864, 76, 104},
    {86, L"-", 867, 903, 76, 104},

    {43, L"Tab", 0, 75, 109, 137},
    {20, L"Q", 78, 114, 109, 137},
    {26, L"W", 117, 153, 109, 137},
    {8, L"E", 156, 192, 109, 137},
    {21, L"R", 195, 231, 109, 137},
    {23, L"T", 234, 270, 109, 137},
    {28, L"Y", 273, 309, 109, 137},
    {24, L"U", 312, 348, 109, 137},
    {12, L"I", 351, 387, 109, 137},
    {18, L"O", 390, 426, 109, 137},
    {19, L"P", 429, 465, 109, 137},
    {47, L"[", 468, 503, 109, 137},
    {48, L"]", 507, 542, 109, 137},
    {49, L"\\", 546, 595, 109, 137},
    {76, L"Del", 616, 652, 109, 137},
    {77, L"End", 655, 691, 109, 137},
    {78, L"PgDn", 694, 730, 109, 137},
    {95, L"7", 750, 786, 109, 137},
    {96, L"8", 789, 825, 109, 137},
    {97, L"9", 828, 864, 109, 137},
    {87, L"+", 867, 903, 109, 170},

    {57, L"Caps", 0, 85, 142, 170},
    {4, L"A", 88, 124, 142, 170},
    {22, L"S", 127, 163, 142, 170},
    {7, L"D", 166, 202, 142, 170},
    {9, L"F", 205, 241, 142, 170},
    {10, L"G", 244, 280, 142, 170},
    {11, L"H", 283, 319, 142, 170},
    {13, L"J", 322, 358, 142, 170},
    {14, L"K", 361, 397, 142, 170},
    {15, L"L", 400, 436, 142, 170},
    {51, L";", 439, 475, 142, 170},
    {52, L"'", 478, 514, 142, 170},
    {40, L"Enter", 517, 595, 142, 170},
    {92, L"4", 750, 786, 142, 170},
    {93, L"5", 789, 825, 142, 170},
    {94, L"6", 828, 864, 142, 170},

    {225, L"Shift", 0, 101, 175, 203},
    {29, L"Z", 104, 140, 175, 203},
    {27, L"X", 143, 179, 175, 203},
    {6, L"C", 182, 218, 175, 203},
    {25, L"V", 221, 257, 175, 203},
    {5, L"B", 260, 296, 175, 203},
    {17, L"N", 299, 335, 175, 203},
    {16, L"M", 338, 374, 175, 203},
    {54, L",<", 377, 413, 175, 203},
    {55, L".>", 416, 452, 175, 203},
    {56, L"/?", 455, 491, 175, 203},
    {229, L"Shift", 494, 595, 175, 203},
    {82, L"Up", 655, 691, 175, 203},
    {89, L"1", 750, 786, 175, 203},
    {90, L"2", 789, 825, 175, 203},
    {91, L"3", 828, 864, 175, 203},
    {88, L"Enter", 867, 903, 175, 236},

    {224, L"Ctrl", 0, 50, 208, 236},
    {227, L"Win", 53, 103, 208, 236},
    {226, L"Alt", 106, 156, 208, 236},
    {44, L"Space", 159, 383, 208, 236},
    {230, L"Alt", 386, 436, 208, 236},
    {231, L"Win", 439, 489, 208, 236},
    {101, L"App", 492, 542, 208, 236},
    {228, L"Ctrl", 545, 595, 208, 236},
    {80, L"Left", 616, 652, 208, 236},
    {81, L"Down", 655, 691, 208, 236},
    {79, L"Right", 694, 730, 208, 236},
    {98, L"0", 750, 786, 208, 236},
    {99, L".", 789, 864, 208, 236},
};

// Both tables together must fill exactly kItemCount, the count InitItemInfo reserves.
static_assert(std::size(kIconRow) + std::size(kKeyCaps) == KeyFuncControl::kItemCount);

std::shared_ptr<const platform::Image> LoadIcon(const wchar_t* name) {
  // SkinFilePath resolves the name against the skin folder; if the load yields no image, the cap
  // has neither icon nor label and draws only its frame.
  return platform::Image::LoadFile(SkinFilePath(name));
}

}  // namespace

KeyFuncControl::KeyFuncControl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {}

KeyFuncControl::~KeyFuncControl() {
  // Drops any tooltip this control still owns.
  HideTooltip();
}

void KeyFuncControl::InitItemInfo() {
  // The list is built outside the lock and only moved in under it.
  std::vector<Item> items;
  items.reserve(kItemCount);
  for (int n = 0; n < static_cast<int>(std::size(kIconRow)); ++n) {
    Item& item = items.emplace_back();
    item.value = kIconRow[n].value;
    item.icon = LoadIcon(kIconRow[n].icon);
    // Entry n = 2 gets {100, 0, 143, 28}.
    item.rect = {kIconPitch * n, kIconTop, kIconPitch * n + kIconWidth, kIconBottom};
  }
  for (const CapSpec& cap : kKeyCaps) {
    Item& item = items.emplace_back();
    item.value = cap.value;
    item.label = cap.label;
    // Reorders the table's left, right, top, bottom into CRect's left, top, right, bottom.
    item.rect = {cap.left, cap.top, cap.right, cap.bottom};
  }
  // tooltip_item_ indexes the old list, so the tooltip goes before the list is replaced.
  HideTooltip();
  {
    std::lock_guard lock(lock_);
    items_ = std::move(items);
    // Old indices could point at a different item, or past the end, of the new list.
    hover_ = clicked_ = marked_ = -1;
  }
  // GetContentSize matches the control's own size, so this leaves no visible scroll bars.
  UpdateScrollBars();
  UpdateControl(1, 0);
}

void KeyFuncControl::ClearItems() {
  HideTooltip();
  {
    std::lock_guard lock(lock_);
    items_.clear();
    hover_ = clicked_ = marked_ = -1;
  }
  UpdateControl(1, 0);
}

// Only the first item with this value gets the text, and nothing is repainted here. Icon items
// start with an empty label, so they show no tooltip until given one here.
void KeyFuncControl::SetItemDesc(int value, const std::wstring& text) {
  std::lock_guard lock(lock_);
  for (Item& item : items_) {
    if (item.value != value) continue;
    item.label = text;
    break;
  }
}

void KeyFuncControl::SetItemCheckByItemData(int value, int value2, int value3) {
  {
    std::lock_guard lock(lock_);
    // Both are cleared first, so value 0 leaves nothing marked, and so does a value FindItem
    // cannot find, since it returns -1.
    marked_ = clicked_ = -1;
    // value2 and value3 must match the item's too.
    if (value != 0) marked_ = FindItem(value, value2, value3);
  }
  UpdateControl(1, 0);
}

// The first parameter is ignored; this reports the pressed item and returns false when nothing is
// pressed.
bool KeyFuncControl::GetCurItemData(int&, int& value, int& value2, int& value3,
                                    std::wstring& label) {
  std::lock_guard lock(lock_);
  // clicked_ is -1 after a press on a gap between caps.
  if (clicked_ < 0 || clicked_ >= static_cast<int>(items_.size())) return false;
  const Item& item = items_[static_cast<size_t>(clicked_)];
  value = item.value;
  value2 = item.value2;
  value3 = item.value3;
  label = item.label;
  return true;
}

int KeyFuncControl::GetItemCount() const {
  std::lock_guard lock(lock_);
  return static_cast<int>(items_.size());
}

KeyFuncControl::Item KeyFuncControl::GetItem(int index) const {
  std::lock_guard lock(lock_);
  // An index outside the list yields a default Item.
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<size_t>(index)];
}

int KeyFuncControl::FindItem(int value, int value2, int value3) const {
  std::lock_guard lock(lock_);
  // The first match in table order wins.
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.value == value && item.value2 == value2 && item.value3 == value3)
      return static_cast<int>(i);
  }
  return -1;
}

// Shifts by the control's top-left corner: at rect.left = 10 and rect.top = 5, F1's {78, 38, 114,
// 66} becomes {88, 43, 124, 71}.
CRect KeyFuncControl::ScreenRect(const Item& item) const {
  const CRect rect = GetRect();
  return {rect.left + item.rect.left, rect.top + item.rect.top, rect.left + item.rect.right,
          rect.top + item.rect.bottom};
}

CRect KeyFuncControl::GetItemScreenRect(int index) const {
  std::lock_guard lock(lock_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return ScreenRect(items_[static_cast<size_t>(index)]);
}

// Takes no lock, so callers hold lock_; the first cap in table order that contains the point wins.
int KeyFuncControl::HitTest(CPoint point) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (ScreenRect(items_[i]).PtInRect(point)) return static_cast<int>(i);
  return -1;
}

CSize KeyFuncControl::GetContentSize() {
  // The caps are drawn by the control itself, so its content is what the window sees of it:
  // the scroll bars never show.
  const CRect rect = GetRect();
  return {rect.Width(), rect.Height()};
}

void KeyFuncControl::HideTooltip() {
  // Reset first so that the next hover over a cap can show its tooltip again.
  tooltip_item_ = -1;
  PaintManager* manager = GetManager();
  // Clears the tooltip only when this control's id owns it, leaving other controls' tooltips
  // alone.
  if (manager && manager->GetTooltipCtrlID() == static_cast<int>(GetControlID())) ClearTooltip();
}

int KeyFuncControl::OnControlMouseMove(unsigned, CPoint point) {
  // A disabled control keeps its hover and reports the move unhandled.
  if (!IsEnabled()) return 0;
  int before = -1, after = -1;
  {
    std::lock_guard lock(lock_);
    before = hover_;
    // Leaving the control clears the hover.
    if (!GetRect().PtInRect(point)) {
      hover_ = -1;
    } else if (hover_ >= 0 && hover_ < static_cast<int>(items_.size()) &&
               ScreenRect(items_[static_cast<size_t>(hover_)]).PtInRect(point)) {
      // The point is still inside the hovered cap: the tooltip is set only once per stay, since
      // tooltip_item_ already equals hover_ afterwards.
      const Item& item = items_[static_cast<size_t>(hover_)];
      if (item.value > kLastKeyboardValue && !item.label.empty() && tooltip_item_ != hover_) {
        tooltip_item_ = hover_;
        SetTooltip(item.label, ScreenRect(item));
      }
      // Returning here skips HideTooltip and the repaint, so the tooltip stays up.
      return 1;
    } else {
      // Entering a new cap only records it; its tooltip appears on the next move inside it,
      // through the branch above.
      hover_ = HitTest(point);
    }
    after = hover_;
  }
  // Reached on leaving a cap or the control, or on entering a new cap, so any tooltip is hidden.
  HideTooltip();
  if (after != before) UpdateControl(1, 0);
  // Handled only when the point lies inside the control.
  return GetRect().PtInRect(point);
}

int KeyFuncControl::OnControlLButtonDown(unsigned, CPoint point) {
  // A press outside the control or while disabled sends nothing, but still repaints and returns 1.
  if (IsEnabled() && GetRect().PtInRect(point)) {
    int index = -1;
    {
      std::lock_guard lock(lock_);
      // The cap under the press point, whatever the last move hovered.
      index = hover_ = clicked_ = HitTest(point);
    }
    // A press on a gap sends -1 cast to unsigned, which is the largest unsigned value.
    SendMessageW(NOTIFY_PRESSED, static_cast<unsigned>(index), 0);
  }
  UpdateControl(1, 0);
  return 1;
}

int KeyFuncControl::OnControlLButtonDblClk(unsigned flags, CPoint point) {
  // A double click acts as one more press.
  return OnControlLButtonDown(flags, point);
}

int KeyFuncControl::OnControlLButtonUp(unsigned, CPoint) {
  // Releases are reported as unhandled.
  return 0;
}

int KeyFuncControl::OnControlScroll(int, unsigned, CPoint) {
  // The caps never scroll.
  return 1;
}

void KeyFuncControl::DrawContent(platform::Painter& painter, CRect content_clip) {
  const std::shared_ptr<const ImgResInfo>& caps = GetImageInfo();
  const platform::Font font = GetDrawFont();
  // Font and colour are fetched before the lock is taken.
  const uint32_t text_argb = GetTextColor().argb;
  std::lock_guard lock(lock_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const CRect cap = ScreenRect(item);
    // Caps outside the clip are skipped.
    if (!cap.Meets(content_clip)) continue;
    const int index = static_cast<int>(i);
    // Frame 2 for the marked or pressed cap, 1 for the hovered one, else 0; a hovered cap that is
    // also marked draws frame 2.
    const int frame = (index == marked_ || index == clicked_) ? 2 : index == hover_ ? 1 : 0;
    if (caps && caps->image) {
      // Caps wider than kStretchedCapWidth get a kCapBorder frame border; narrower ones pass 0.
      const int border = cap.Width() > kStretchedCapWidth ? kCapBorder : 0;
      MRender::DrawStripFrame(painter, *caps->image, caps->count, frame, cap, border);
    }
    if (item.icon) {
      // Centres a kIconSize square in the cap, whatever the icon's own size.
      const int x = cap.left + (cap.Width() - kIconSize) / 2;
      const int y = cap.top + (cap.Height() - kIconSize) / 2;
      painter.DrawImage(*item.icon, {0, 0, item.icon->Width(), item.icon->Height()},
                        {x, y, x + kIconSize, y + kIconSize});
    } else if (!item.label.empty()) {
      painter.DrawText(item.label, font, cap.ToPlatform(), platform::TextAlign::Center,
                       platform::TextAlign::Center, text_argb);
    }
  }
}

namespace {
// Makes the control creatable by the factory under this name.
const ControlRegistration kRegistration{L"KeyFuncControl", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<KeyFuncControl>};
}  // namespace

}  // namespace LumoUI

/*
 * Implements the keyboard view: keys are owned through unique_ptrs in keys_, and each key's index
 * equals its position there, because keys are only appended or all cleared together. Setters
 * change state under the recursive lock_ and ask for a repaint only after leaving it. Mouse
 * handlers move hovered_ and selected_, mark keys with a dragged frame and notify the parent.
 * DrawControl keeps a cached image of the whole view and redraws only the dirty part, or all of it
 * when stale, through Render, which picks plain keys or the picture with per-mode outlines. The
 * animation timer is registered once in InitControl, and UpdateRunTimer switches it on only in
 * light preview with frame data.
 */
#include "ui/widgets/keyboard/KeyboardCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Windows.h"
#include "ui/core/ControlFactory.h"
#include "ui/core/ControlShapes.h"
#include "ui/core/MRender.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/keyboard/CKeyboardTips.h"

namespace LumoUI {
namespace {

// An outline of width 2 reaches one pixel beyond the key; one more for antialiasing.
constexpr int kOutlineReach = 2;
// Keys up to this size get a cached outline.
constexpr int kMaxOutlineSide = 512;
// The frame's edges are drawn as 6-pixel dashes with 4-pixel gaps; for example, a 25-pixel edge
// gets dashes at 0–6, 10–16 and 20–25.
constexpr int kDashLength = 6;
constexpr int kDashGap = 4;
// Icons of plain keys sit this far above the key's bottom, and the name above them.
constexpr int kIconBand = 20;

// A picture of the skin folder by its relative name, or a file by its absolute path.
std::shared_ptr<const platform::Image> LoadPicture(const std::wstring& path) {
  // With no picture, SetKeyboardImage reports false and clears the picture it had.
  if (path.empty()) return nullptr;
  const std::filesystem::path name = platform::FromWindowsName(path);
  // A relative name goes under ProgramFolder/skins, with the theme string joined to it by plain
  // concatenation, so no separator is added between the two.
  if (name.is_absolute()) return platform::Image::LoadFile(name);
  return platform::Image::LoadFile(platform::Get<platform::Folders>().ProgramFolder() / "skins" /
                                   platform::FromWindowsName(Manager::GetTheme() + path));
}

CRect Offset(CRect rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Grows every side by `by`; for example, a 40x40 key with by = 2 becomes 44x44.
CRect Inflate(CRect rect, int by) {
  return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

}  // namespace

KeyboardCtrl::KeyboardCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1) {}

KeyboardCtrl::~KeyboardCtrl() {
  // Before anything of the view is gone: no animation tick may reach it from here on.
  if (PaintManager* manager = GetManager()) manager->DeleteFSTimer(this);
  tips_.reset();
}

// --- filling ---

int KeyboardCtrl::AddKeyItem(const wchar_t* name, const wchar_t* desc, uint32_t code, CRect rect,
                             const std::wstring& icon_path) {
  // The key and its icon are built before the lock is taken, so the file load never holds lock_.
  auto key = std::make_unique<KEY_INFO>();
  key->code = code;
  key->name = name ? name : L"";
  key->desc = desc ? desc : L"";
  key->rect = rect;
  if (!icon_path.empty()) {
    key->icon = LoadPicture(icon_path);
    // When the icon cannot be loaded, icon stays null and the sizes stay 0, so DrawPlainKey draws
    // the key as one without an icon.
    if (key->icon) {
      key->icon_width = key->icon->Width();
      key->icon_height = key->icon->Height();
    }
  }
  int index = 0;
  {
    std::lock_guard lock(lock_);
    // The index is the key's position in keys_, which is what KeyAt and HitTest return and take.
    index = static_cast<int>(keys_.size());
    key->index = index;
    keys_.push_back(std::move(key));
    frames_.Refit(static_cast<int>(keys_.size()));
  }
  // Called outside the lock, since it takes lock_ itself and the timer check depends on frames_,
  // which was just refitted.
  UpdateRunTimer();
  RepaintKey(index);
  return index;
}

void KeyboardCtrl::ClearItem() {
  {
    std::lock_guard lock(lock_);
    // Hover and selection are reset together with the keys, since indexes into the old list would
    // point nowhere; pointers handed out by GetKeyItems are dangling from here on.
    keys_.clear();
    hovered_ = -1;
    selected_ = -1;
    frames_.Refit(0);
  }
  ClearDrag();
  // Any shown tip belonged to a removed key, so it is hidden.
  SetTips(nullptr, {}, false);
  UpdateRunTimer();
  Repaint();
}

bool KeyboardCtrl::SetKeyboardImage(const std::wstring& path) {
  auto picture = LoadPicture(path);
  {
    std::lock_guard lock(lock_);
    // The picture is replaced even when loading failed, so a bad path removes the old picture.
    picture_ = picture;
  }
  Repaint();
  return picture != nullptr;
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height) {
  {
    std::lock_guard lock(lock_);
    picture_width_ = width;
    picture_height_ = height;
    const CRect rect = GetRect();
    if (!rect.IsRectEmpty()) {
      scale_ = 1.0;
      // Centres the picture horizontally; for example, a 1000-wide view and a 900-wide picture
      // give offset 50. A picture wider than the view gets a negative offset. While the view is
      // still empty, the offsets keep their earlier values.
      offset_x_ = (rect.Width() - width) / 2;
      offset_y_ = 0;
    }
  }
  Repaint();
}

void KeyboardCtrl::SetControlRect(CRect rect) {
  MPanel::SetControlRect(rect);
  std::lock_guard lock(lock_);
  // Recentres only after SetWidthAndHeight has given a positive width; before that, the default
  // offsets stay.
  if (picture_width_ > 0) {
    // The picture stays centred whenever the view is moved.
    scale_ = 1.0;
    offset_x_ = (rect.Width() - picture_width_) / 2;
    offset_y_ = 0;
  }
}

std::vector<KEY_INFO*> KeyboardCtrl::GetKeyItems() {
  std::lock_guard lock(lock_);
  std::vector<KEY_INFO*> keys;
  keys.reserve(keys_.size());
  // Only raw pointers are copied; the lock is released on return, so the keys can change under a
  // caller that does not hold LockKeyItems.
  for (const auto& key : keys_)
    keys.push_back(key.get());
  return keys;
}

int KeyboardCtrl::GetKeyCount() {
  std::lock_guard lock(lock_);
  return static_cast<int>(keys_.size());
}

CRect KeyboardCtrl::GetRealRect(CRect rect) const {
  // Adds only the picture offset; scale_ plays no part here.
  return Offset(rect, offset_x_, offset_y_);
}

CRect KeyboardCtrl::GetKeyScreenRect(const KEY_INFO& key) const {
  const CRect view = GetRect();
  // Adds the view's top-left corner; for example, key (10,10,50,50), offset (6,6) and view at
  // (100,200) give (116,216,156,256).
  return Offset(GetRealRect(key.rect), view.left, view.top);
}

// --- modes and colours ---

void KeyboardCtrl::SetKeyboardCtrlMode(int mode) {
  mode_ = mode;
  // The timer is rechecked because only light preview with frame data animates, and the whole view
  // is repainted because the mode changes everything drawn.
  UpdateRunTimer();
  Repaint();
}

void KeyboardCtrl::SetKeyColor(uint32_t code, COLORREF colour) {
  std::lock_guard lock(lock_);
  // No repaint is requested here; the caller must ask for one.
  if (KEY_INFO* key = FindKey(code)) key->colour = colour;
}

COLORREF KeyboardCtrl::GetKeyColor(uint32_t code) {
  std::lock_guard lock(lock_);
  const KEY_INFO* key = FindKey(code);
  return key ? key->colour : 0;
}

void KeyboardCtrl::ResetAllItemsColor(COLORREF colour) {
  {
    std::lock_guard lock(lock_);
    for (auto& key : keys_)
      key->colour = colour;
  }
  Repaint();
}

void KeyboardCtrl::SetLightModeColor(int rotating, COLORREF colour) {
  // A nonzero `rotating` sets every key to 0xFFFFFF, ignoring `colour`.
  ResetAllItemsColor(rotating ? 0xFFFFFF : colour);
}

void KeyboardCtrl::SetAllSelectColor(COLORREF colour) {
  {
    std::lock_guard lock(lock_);
    for (auto& key : keys_) {
      // Both checked keys and the selected key take the colour.
      if (key->check || key->index == selected_) key->colour = colour;
    }
  }
  Repaint();
}

void KeyboardCtrl::SetMusicBrightness(int brightness) {
  {
    std::lock_guard lock(lock_);
    // An unchanged brightness returns before touching any key, so nothing is repainted. Otherwise
    // every key is recoloured and the value is only stored.
    if (brightness == music_brightness_) return;
    for (auto& key : keys_)
      key->colour = 0xFFFF00;
    music_brightness_ = brightness;
  }
  Repaint();
}

void KeyboardCtrl::SetLightSpeed(int speed) {
  std::lock_guard lock(lock_);
  frames_.SetTicksPerFrame(LightFrames::TicksPerFrameFor(speed));
}

int KeyboardCtrl::GetTicksPerFrame() {
  std::lock_guard lock(lock_);
  return frames_.TicksPerFrame();
}

void KeyboardCtrl::SetLightModeData(const unsigned char* data, int length) {
  {
    std::lock_guard lock(lock_);
    // The key count is handed to Set along with the bytes, which hold one byte per key and frame.
    frames_.Set(data, length, static_cast<int>(keys_.size()));
  }
  UpdateRunTimer();
  Repaint();
}

int KeyboardCtrl::GetLightFrameCount() {
  std::lock_guard lock(lock_);
  return frames_.FrameCount();
}

int KeyboardCtrl::GetLightFrame() {
  std::lock_guard lock(lock_);
  return frames_.CurrentFrame();
}

// --- marks, selection, tips ---

void KeyboardCtrl::SetKeyCheck(uint32_t code, int check) {
  std::lock_guard lock(lock_);
  // Changes the mark only; the caller repaints.
  if (KEY_INFO* key = FindKey(code)) key->check = check;
}

void KeyboardCtrl::ResetAllItemCheck(int check) {
  {
    std::lock_guard lock(lock_);
    for (auto& key : keys_)
      key->check = check;
    // Resetting the marks also drops the selection.
    selected_ = -1;
  }
  Repaint();
}

int KeyboardCtrl::GetCheckItemCount() {
  std::lock_guard lock(lock_);
  return static_cast<int>(
      std::count_if(keys_.begin(), keys_.end(), [](const auto& key) { return key->check != 0; }));
}

bool KeyboardCtrl::SetSelectItem(int index) {
  std::lock_guard lock(lock_);
  // Accepts -1 as none; the change is not repainted here.
  if (index < -1 || index >= static_cast<int>(keys_.size())) return false;
  selected_ = index;
  return true;
}

void KeyboardCtrl::SetKeyDesc(uint32_t code, const std::wstring& text) {
  std::lock_guard lock(lock_);
  // Both the drawn name and the tip title take the text.
  if (KEY_INFO* key = FindKey(code)) key->name = key->desc = text;
}

void KeyboardCtrl::SetTipKey(uint32_t code, const std::wstring& tip1, const std::wstring& tip2) {
  std::lock_guard lock(lock_);
  if (KEY_INFO* key = FindKey(code)) {
    key->tip_text1 = tip1;
    key->tip_text2 = tip2;
  }
}

void KeyboardCtrl::ResetTipKey() {
  std::lock_guard lock(lock_);
  for (auto& key : keys_) {
    key->tip_text1.clear();
    key->tip_text2.clear();
  }
}

void KeyboardCtrl::EnableKBTips(bool enable) {
  tips_enabled_ = enable;
  // Disabling also hides a tip that is showing.
  if (!enable) SetTips(nullptr, {}, false);
}

void KeyboardCtrl::SetTips(KEY_INFO* key, CRect rect, bool show) {
  // Hiding never creates the tips window; it only hides one that exists.
  if (!show) {
    if (tips_) tips_->ShowWindow(platform::SW_HIDE);
    return;
  }
  PaintManager* manager = GetManager();
  if (!tips_enabled_ || !key || !manager || !manager->GetPaintWnd()) return;
  // The window is made on first show; if CreateTips fails, tips_ stays null and the next show
  // tries again.
  if (!tips_) {
    auto tips = std::make_unique<CKeyboardTips>();
    if (!tips->CreateTips(manager->GetPaintWnd())) return;
    tips->LoadBKImage(L"img_tip_bk.png");
    tips_ = std::move(tips);
  }
  // The anchor is the top centre of the key, converted from paint-window client to screen
  // coordinates; for example, rect (100,50,140,90) gives client point (120,50).
  const platform::Point anchor = platform::Get<platform::Windows>().ClientToScreen(
      manager->GetPaintWnd(), {rect.left + rect.Width() / 2, rect.top});
  // With tip text, the tip shows the title and both texts. Otherwise it shows the description, the
  // control's title, then the description again.
  const bool has_tip = !key->tip_text1.empty() || !key->tip_text2.empty();
  if (has_tip) {
    tips_->SetAirBladderMsg(key->desc.c_str(), key->tip_text1.c_str(), key->tip_text2.c_str(),
                            {anchor.x, anchor.y});
  } else {
    const std::wstring title = GetControlTitle();
    tips_->SetAirBladderMsg(key->desc.c_str(), title.c_str(), key->desc.c_str(),
                            {anchor.x, anchor.y});
  }
  tips_->ShowWindow(platform::SW_SHOW);
}

// --- control ---

void KeyboardCtrl::InitControl(PaintManager* manager) {
  MPanel::InitControl(manager);
  // registered_ keeps a repeated InitControl from adding the timer twice; the destructor removes
  // it.
  if (manager && !registered_) {
    manager->AddMTimer(this);
    registered_ = true;
  }
  UpdateRunTimer();
}

void KeyboardCtrl::UpdateRunTimer() {
  bool animate = false;
  {
    std::lock_guard lock(lock_);
    animate = mode_ == kModeLightPreview && frames_.HasData();
  }
  // SetRunTimer is called only when the wanted state differs from the current one.
  if (animate != (IsRunTimer() != 0)) SetRunTimer(animate ? 1 : 0);
}

int KeyboardCtrl::OnControlTimer() {
  {
    std::lock_guard lock(lock_);
    // When Tick reports false, the tick returns 0 and nothing is repainted.
    if (mode_ != kModeLightPreview || !frames_.Tick()) return 0;
  }
  Repaint();
  return 1;
}

KEY_INFO* KeyboardCtrl::FindKey(uint32_t code) {
  // Linear search; the first key added with a code wins when codes repeat.
  for (auto& key : keys_) {
    if (key->code == code) return key.get();
  }
  return nullptr;
}

KEY_INFO* KeyboardCtrl::KeyAt(int index) {
  // -1 and any other out-of-range index give null, so callers may pass "no key" freely.
  if (index < 0 || index >= static_cast<int>(keys_.size())) return nullptr;
  return keys_[index].get();
}

int KeyboardCtrl::HitTest(CPoint point) {
  // Compares in window coordinates; where keys overlap, the one added first wins.
  for (const auto& key : keys_) {
    if (GetKeyScreenRect(*key).PtInRect(point)) return key->index;
  }
  return -1;
}

// --- mouse ---

void KeyboardCtrl::ClearDrag() {
  dragging_ = false;
  pressed_ = false;
  drag_start_ = drag_point_ = {};
}

void KeyboardCtrl::StartDrag(CPoint point) {
  // Sets only pressed_; dragging_ starts once the mouse moves past kDragThreshold.
  pressed_ = true;
  drag_start_ = drag_point_ = point;
}

CRect KeyboardCtrl::FrameRect() const {
  // The two corners are ordered, so dragging in any direction works; for example, start (50,40)
  // and point (30,80) give (30,40,50,80).
  const CRect frame(std::min(drag_start_.x, drag_point_.x), std::min(drag_start_.y, drag_point_.y),
                    std::max(drag_start_.x, drag_point_.x), std::max(drag_start_.y, drag_point_.y));
  if (frame.Width() < kMinFrameSize || frame.Height() < kMinFrameSize) return {};
  return frame;
}

void KeyboardCtrl::SelectByFrame() {
  const CRect frame = FrameRect();
  std::lock_guard lock(lock_);
  for (auto& key : keys_)
    key->check = GetKeyScreenRect(*key).Meets(frame) ? 1 : 0;
}

int KeyboardCtrl::OnControlMouseMove(unsigned flags, CPoint point) {
  const bool inside = GetRect().PtInRect(point);
  const bool held = (flags & (platform::MK_LBUTTON | platform::MK_RBUTTON)) != 0;
  // Framing needs frame select on, a button held, the point inside the view and a press that
  // started inside.
  if (frame_select_ && held && inside && pressed_) {
    // Measured from the last accepted point, not the press, so each step must exceed 20 pixels:
    // from (100,100), (115,110) is ignored but (125,100) moves the frame.
    if (std::abs(point.x - drag_point_.x) <= kDragThreshold &&
        std::abs(point.y - drag_point_.y) <= kDragThreshold) {
      return 1;
    }
    drag_point_ = point;
    dragging_ = true;
    SelectByFrame();
    Repaint();
    return 1;
  }
  int before = -1, after = -1;
  {
    std::lock_guard lock(lock_);
    before = hovered_;
    if (inside) {
      // Still over the hovered key: the tip is refreshed and nothing is repainted. SetTips runs
      // while lock_ is held, which the recursive lock allows.
      if (KEY_INFO* key = KeyAt(hovered_); key && GetKeyScreenRect(*key).PtInRect(point)) {
        SetTips(key, GetKeyScreenRect(*key), true);
        return 1;
      }
      hovered_ = HitTest(point);
    } else {
      hovered_ = -1;
    }
    after = hovered_;
  }
  SetTips(nullptr, {}, false);
  // Only the key left and the key entered are redrawn.
  if (after != before) {
    RepaintKey(before);
    RepaintKey(after);
  }
  // A move outside the view returns 0.
  return inside;
}

int KeyboardCtrl::OnControlLButtonDown(unsigned, CPoint point) {
  // A drag left over from an earlier press ends here, and its frame is wiped by the full repaint.
  if (dragging_) {
    dragging_ = false;
    Repaint();
  }
  int before = -1, after = -1;
  {
    std::lock_guard lock(lock_);
    before = selected_;
    if (GetRect().PtInRect(point)) {
      StartDrag(point);
      // The selection takes the key found by the last mouse move, not a hit test at this point. A
      // press outside keeps the selection.
      selected_ = hovered_;
    } else {
      ClearDrag();
    }
    after = selected_;
  }
  if (after != before) {
    RepaintKey(before);
    RepaintKey(after);
  }
  return 1;
}

int KeyboardCtrl::OnControlLButtonUp(unsigned, CPoint point) {
  if (dragging_) Repaint();
  ClearDrag();
  // A release outside the view sends no notification.
  if (!GetRect().PtInRect(point)) return 1;
  int index = -1;
  uint32_t code = 0;
  bool toggled = false;
  {
    std::lock_guard lock(lock_);
    current_key_ = 0;
    if (KEY_INFO* key = KeyAt(selected_)) {
      if (mode_ == kModeKeyColors) {
        // Mode 103 toggles the key between colour 0 and the custom colour; any nonzero colour
        // becomes 0.
        key->colour = key->colour ? 0 : custom_colour_;
        toggled = true;
      }
      index = key->index;
      code = current_key_ = key->code;
    }
  }
  if (toggled) RepaintKey(index);
  // Sent even with no key selected, as index -1 cast to unsigned and code 0.
  SendMessageW(NOTIFY_CLICKED, static_cast<unsigned>(index), static_cast<long>(code));
  return 1;
}

int KeyboardCtrl::OnControlLButtonDblClk(unsigned flags, CPoint point) {
  return OnControlLButtonDown(flags, point);
}

int KeyboardCtrl::OnControlRButtonDblClk(unsigned flags, CPoint point) {
  return OnControlRButtonDown(flags, point);
}

int KeyboardCtrl::OnControlRButtonDown(unsigned, CPoint point) {
  // Without frame select, the right button does nothing on press; the release still selects.
  if (!frame_select_) return 1;
  if (GetRect().PtInRect(point)) {
    StartDrag(point);
  } else {
    ClearDrag();
  }
  return 1;
}

int KeyboardCtrl::OnControlRButtonUp(unsigned, CPoint point) {
  // Ending a right-button drag sends 24 only, without changing the selection.
  if (dragging_) {
    ClearDrag();
    SendMessageW(NOTIFY_SECONDARY_RIGHT_RELEASED, 0, 0);
    Repaint();
    return 1;
  }
  ClearDrag();
  if (!GetRect().PtInRect(point)) return 1;
  int before = -1, index = -1;
  uint32_t code = 0;
  {
    std::lock_guard lock(lock_);
    before = selected_;
    // As with the left button, the selection follows hovered_; notification 5 goes out before the
    // old and new keys are repainted.
    selected_ = hovered_;
    const KEY_INFO* key = KeyAt(selected_);
    index = key ? key->index : -1;
    code = current_key_ = key ? key->code : 0;
  }
  SendMessageW(NOTIFY_RIGHT_RELEASED, static_cast<unsigned>(index), static_cast<long>(code));
  if (index != before) {
    RepaintKey(before);
    RepaintKey(index);
  }
  return 1;
}

// --- painting ---

void KeyboardCtrl::RepaintPart(CRect part) {
  const CRect view = GetRect();
  // Clipped to the view; for example, part (-5,10,20,30) in an 800x300 view at (100,200) becomes
  // (0,10,20,30), and the window sees (100,210,120,230).
  part = part.Intersect({0, 0, view.Width(), view.Height()});
  if (part.IsRectEmpty()) return;
  {
    std::lock_guard lock(lock_);
    dirty_ = dirty_.Union(part);
  }
  UpdateControlRect(Offset(part, view.left, view.top), 0, 0);
}

void KeyboardCtrl::RepaintKey(int index) {
  CRect part;
  {
    std::lock_guard lock(lock_);
    const KEY_INFO* key = KeyAt(index);
    if (!key) return;
    // Inflated by kOutlineReach so the outline drawn outside the key is also redrawn.
    part = Inflate(GetRealRect(key->rect), kOutlineReach);
  }
  RepaintPart(part);
}

void KeyboardCtrl::Repaint() {
  UpdateControl(1, 0);
}

void KeyboardCtrl::DrawControl(platform::Painter& painter, CRect clip) {
  const CRect view = GetRect();
  const CRect shown = clip.Intersect(view);
  if (shown.IsRectEmpty()) return;
  std::lock_guard lock(lock_);
  const CRect whole(0, 0, view.Width(), view.Height());
  // The whole cache is redrawn when GetUpdate() returns 0 or the view size differs from the
  // cache's; otherwise only dirty_ is.
  const bool stale =
      !GetUpdate() || cache_size_.cx != whole.Width() || cache_size_.cy != whole.Height();
  platform::Image& cache = UpdateMemDC(whole.Width(), whole.Height());
  cache_size_ = {whole.Width(), whole.Height()};
  const CRect part = stale ? whole : dirty_.Intersect(whole);
  // dirty_ is emptied on every draw, so each part is drawn once.
  dirty_ = CRect();
  // A mode outside 100–104 leaves the cached pixels as they were.
  if (!part.IsRectEmpty() && mode_ >= kModePlain && mode_ <= kModeAppColors) {
    ClearPixels(cache, part);
    Render(cache, part);
  }
  // Copies the shown part from the cache, which is in view coordinates, to the same place in the
  // window.
  painter.DrawImage(cache, Offset(shown, -view.left, -view.top).ToPlatform(), shown.ToPlatform());
}

void KeyboardCtrl::Render(platform::Image& cache, CRect part) {
  // Plain mode draws no picture, only keys meeting the part.
  if (mode_ == kModePlain) {
    platform::Painter painter(cache);
    painter.ClipTo(part.ToPlatform());
    for (const auto& key : keys_) {
      if (GetRealRect(key->rect).Meets(part)) DrawPlainKey(painter, *key);
    }
    return;
  }
  DrawPicture(cache, part);
  for (const auto& key : keys_) {
    switch (mode_) {
      case kModeAssignment:
        if (key->check || key->index == hovered_ || key->index == selected_) {
          DrawOutline(cache, *key, kMarkArgb, part);
        }
        break;
      case kModeLightPreview:
        // The key's byte in the current frame becomes the alpha; for example, 0x80 gives
        // 0x8000FFFF.
        DrawOutline(cache, *key, (uint32_t{frames_.KeyAlpha(key->index)} << 24) | 0x00FFFF, part);
        break;
      default:
        DrawOutline(cache, *key, ArgbFromColorRef(key->colour, 0xFF), part);
        break;
    }
  }
  // The frame is drawn last, so it lies over the outlines.
  if (mode_ == kModeAssignment && dragging_) {
    platform::Painter painter(cache);
    painter.ClipTo(part.ToPlatform());
    DrawFrame(painter);
  }
}

void KeyboardCtrl::DrawPicture(platform::Image& cache, CRect part) {
  if (!picture_) return;
  const platform::Image& picture = *picture_;
  // A size from SetWidthAndHeight scales the picture; without one, it is drawn at its own size.
  const int width = picture_width_ > 0 ? picture_width_ : picture.Width();
  const int height = picture_height_ > 0 ? picture_height_ : picture.Height();
  const CRect dest(offset_x_, offset_y_, offset_x_ + width, offset_y_ + height);
  if (width == picture.Width() && height == picture.Height()) {
    // Onto cleared pixels, drawing the picture over them is copying it.
    const CRect area = dest.Intersect(part);
    // The source point is the area shifted back by the offset; for example, offset 50 and area
    // left 70 read the picture from x 20.
    CopyPixels(cache, area, picture, area.left - offset_x_, area.top - offset_y_);
    return;
  }
  platform::Painter painter(cache);
  painter.ClipTo(part.ToPlatform());
  painter.DrawImage(picture, {0, 0, picture.Width(), picture.Height()}, dest.ToPlatform());
}

void KeyboardCtrl::DrawOutline(platform::Image& cache, const KEY_INFO& key, uint32_t argb,
                               CRect part) {
  const CRect r = GetRealRect(key.rect);
  // Keys that are empty, or whose outline misses the part, are skipped.
  if (r.IsRectEmpty() || !Inflate(r, kOutlineReach).Meets(part)) return;
  if (r.Width() > kMaxOutlineSide || r.Height() > kMaxOutlineSide) {
    // A key of absurd size is not worth a mask of its own.
    platform::Painter painter(cache);
    painter.ClipTo(part.ToPlatform());
    MRender::DrawRoundRectange(painter, static_cast<float>(r.left), static_cast<float>(r.top),
                               static_cast<float>(r.Width()), static_cast<float>(r.Height()),
                               kOutlineRoundness, Color(argb), kOutlineWidth);
    return;
  }
  // Keys of the same size share one mask, which stays in outlines_ for the view's lifetime.
  auto& outline = outlines_[{r.Width(), r.Height()}];
  if (!outline) {
    outline =
        std::make_unique<OutlineMask>(r.Width(), r.Height(), kOutlineRoundness, kOutlineWidth);
  }
  outline->Blend(cache, r.left, r.top, argb, part);
}

void KeyboardCtrl::DrawPlainKey(platform::Painter& painter, const KEY_INFO& key) {
  const CRect r = GetRealRect(key.rect);
  // Deflating by one pixel leaves a gap between neighbouring keys.
  painter.FillRect(r.Deflate(1).ToPlatform(), kPlainKeyArgb);
  platform::Font font = GetDrawFont();
  // With scale_ at 1.0, the font is 10 pixels; it is never below 1.
  font.pixel_size = std::max(1, static_cast<int>(std::lround(10 * scale_)));
  const auto text = [&](const CRect& box) {
    // A dark copy one pixel right and down lifts the white text off the key.
    painter.DrawText(key.name, font, Offset(box, 1, 1).ToPlatform(), platform::TextAlign::Center,
                     platform::TextAlign::Center, kKeyShadowArgb);
    painter.DrawText(key.name, font, box.ToPlatform(), platform::TextAlign::Center,
                     platform::TextAlign::Center, kKeyTextArgb);
  };
  if (!key.icon) {
    if (!key.name.empty()) text(r);
    return;
  }
  const int x = r.left + (r.Width() - key.icon_width) / 2;
  // An icon without a name is centred; with a name, the icon's top sits kIconBand above the bottom
  // and the name is centred above it. For example, for a key with top 0 and height 60, the icon is
  // at y 40 and the name box spans 0–40.
  const int y =
      key.name.empty() ? r.top + (r.Height() - key.icon_height) / 2 : r.bottom - kIconBand;
  if (!key.name.empty()) text({r.left, r.top, r.right, r.bottom - kIconBand});
  painter.DrawImage(*key.icon, {0, 0, key.icon_width, key.icon_height},
                    {x, y, x + key.icon_width, y + key.icon_height});
}

void KeyboardCtrl::DrawFrame(platform::Painter& painter) {
  const CRect view = GetRect();
  // FrameRect is in window coordinates; the cache needs view coordinates.
  const CRect frame = Offset(FrameRect(), -view.left, -view.top);
  if (frame.IsRectEmpty()) return;
  const auto dashes = [&](int x1, int y1, int x2, int y2) {
    // The edges are axis-aligned, so the longer delta is the edge length and the other step is 0.
    const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    for (int at = 0; at < length; at += kDashLength + kDashGap) {
      const int end = std::min(length, at + kDashLength);
      painter.DrawLine(x1 + dx * at, y1 + dy * at, x1 + dx * end, y1 + dy * end, kFrameArgb, 2);
    }
  };
  dashes(frame.left, frame.top, frame.right, frame.top);
  dashes(frame.right, frame.top, frame.right, frame.bottom);
  dashes(frame.right, frame.bottom, frame.left, frame.bottom);
  dashes(frame.left, frame.bottom, frame.left, frame.top);
}

namespace {
// Lets the control factory create this view by the name "KeyboardCtrl".
const ControlRegistration kRegistration{L"KeyboardCtrl", ControlFactory::kWindowAndContainer,
                                        &ControlShape::Visible<KeyboardCtrl>};
}  // namespace

}  // namespace LumoUI

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/keyboard/KeyInfo.h"
#include "ui/widgets/keyboard/LightFrames.h"
#include "ui/widgets/keyboard/OutlineMask.h"

namespace LumoUI {

class CKeyboardTips;

// The keyboard as a picture with one rectangle per key: the mouse hovers, selects and frames
// keys, and the lighting pages colour them. What is drawn depends on the view mode:
//   100  every key filled in blue with its name and icon, no picture;
//   101  the picture; checked, hovered and selected keys outlined in red, and the frame being
//        dragged;
//   102  the picture; every key outlined in cyan as bright as its byte in the current frame of
//        the live colours, which the animation timer moves on;
//   103, 104  the picture; every key outlined in its own colour (103: a click toggles it).
// It tells its parent: 2 when the left button is released inside (wParam = the selected key's
// index or -1, lParam = its code or 0), 5 the same for the right button, 24 when a frame drawn
// with the right button is let go.
//
// The keys and the live colours may be changed from another thread (music and screen colours):
// every reader and writer holds the view's lock, and such a caller asks for the repaint.
class LUMOUI_API KeyboardCtrl : public MPanel {
 public:
  enum Mode : int {
    kModePlain = 100,
    kModeAssignment = 101,
    kModeLightPreview = 102,
    kModeKeyColors = 103,
    kModeAppColors = 104,
  };
  static constexpr COLORREF kDefaultCustomColor = 0x0000FF;
  static constexpr int kDefaultOffset = 6;
  // A press must move further than this (in x or y) before it frames keys.
  static constexpr int kDragThreshold = 20;
  // A frame narrower or lower than this selects nothing.
  static constexpr int kMinFrameSize = 6;
  static constexpr uint32_t kPlainKeyArgb = 0xFF007ACC;
  static constexpr uint32_t kMarkArgb = 0xFFFF0000;
  static constexpr uint32_t kFrameArgb = 0xFF4CFF29;
  static constexpr uint32_t kKeyTextArgb = 0xFFFFFFFF;
  static constexpr uint32_t kKeyShadowArgb = 0xFF505050;
  static constexpr float kOutlineRoundness = 12;
  static constexpr float kOutlineWidth = 2;

  KeyboardCtrl(MObject* parent, unsigned id, CRect rect, int visible);
  ~KeyboardCtrl() override;

  // Filling.
  int AddKeyItem(const wchar_t* name, const wchar_t* desc, uint32_t code, CRect rect,
                 const std::wstring& icon_path);
  void ClearItem();
  // The picture, a file name in the skin folder (or an absolute path); false when unreadable.
  bool SetKeyboardImage(const std::wstring& path);
  void SetWidthAndHeight(int width, int height);
  // The keys, in the order they were added. The pointers stay the view's: they are valid until
  // the next ClearItem (AddKeyItem keeps them) and must not be kept past it. Off the UI thread,
  // hold LockKeyItems() from getting them to their last use, so no ClearItem comes in between.
  std::vector<KEY_INFO*> GetKeyItems();
  // The view's own lock over its keys; recursive, so the view's methods may be called while it
  // is held. Hold it briefly and never while waiting for the UI thread.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> LockKeyItems() const {
    return std::unique_lock(lock_);
  }
  int GetKeyCount();
  // A rectangle in picture coordinates shifted into the view's own (from its top-left corner).
  CRect GetRealRect(CRect rect) const;
  // A key's rectangle in the window.
  CRect GetKeyScreenRect(const KEY_INFO& key) const;
  CPoint GetPictureOffset() const { return {offset_x_, offset_y_}; }

  // Modes and colours.
  void SetKeyboardCtrlMode(int mode);
  int GetKeyboardCtrlMode() const { return mode_; }
  void SetKeyColor(uint32_t code, COLORREF colour);
  // 0 when no key has the code.
  COLORREF GetKeyColor(uint32_t code);
  void ResetAllItemsColor(COLORREF colour);
  void SetLightModeColor(int rotating, COLORREF colour);
  void SetAllSelectColor(COLORREF colour);
  void SetCustomColor(COLORREF colour) { custom_colour_ = colour; }
  COLORREF GetCustomColor() const { return custom_colour_; }
  void SetMusicBrightness(int brightness);
  void SetLightSpeed(int speed);
  int GetTicksPerFrame();
  // One byte per key and frame; a length of 0 or less removes the frames.
  void SetLightModeData(const unsigned char* data, int length);
  int GetLightFrameCount();
  int GetLightFrame();

  // Marks, selection and tips.
  void SetKeyCheck(uint32_t code, int check);
  void ResetAllItemCheck() { ResetAllItemCheck(0); }
  void ResetAllItemCheck(int check);
  int GetCheckItemCount();
  // Accepts -1 (none) to the last key's index; false for anything else.
  bool SetSelectItem(int index);
  int GetSelectItem() const { return selected_; }
  int GetHoverItem() const { return hovered_; }
  void SetKeyDesc(uint32_t code, const std::wstring& text);
  void SetTipKey(uint32_t code, const std::wstring& tip1, const std::wstring& tip2);
  void ResetTipKey();
  void EnableKBTips(bool enable);
  void EnableFrameSelect(int enable) { frame_select_ = enable; }
  uint32_t GetCurrentKeyValue() const { return current_key_; }
  bool IsDragging() const { return dragging_; }
  // Shows the tip of `key` above `rect` (window coordinates), or hides it.
  void SetTips(KEY_INFO* key, CRect rect, bool show);
  // The tips window once it exists.
  CKeyboardTips* GetTips() { return tips_.get(); }

  // Control.
  void InitControl(PaintManager* manager) override;
  void SetControlRect(CRect rect) override;
  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlTimer() override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlLButtonUp(unsigned flags, CPoint point) override;
  int OnControlRButtonDown(unsigned flags, CPoint point) override;
  // A second click soon after the first is one more press.
  int OnControlLButtonDblClk(unsigned flags, CPoint point) override;
  int OnControlRButtonDblClk(unsigned flags, CPoint point) override;
  int OnControlRButtonUp(unsigned flags, CPoint point) override;

 private:
  KEY_INFO* FindKey(uint32_t code);  // lock_ held
  KEY_INFO* KeyAt(int index);        // lock_ held
  int HitTest(CPoint point);         // lock_ held
  // The timer runs only while there is something to animate.
  void UpdateRunTimer();
  void ClearDrag();
  void StartDrag(CPoint point);
  void SelectByFrame();
  CRect FrameRect() const;
  // Repaint of part of the view (view coordinates): only that part of the cached drawing is
  // drawn again.
  void RepaintPart(CRect part);
  void RepaintKey(int index);
  void Repaint();
  // Drawing into the cached picture, in view coordinates, only inside `part`.
  void Render(platform::Image& cache, CRect part);
  void DrawPicture(platform::Image& cache, CRect part);
  void DrawPlainKey(platform::Painter& painter, const KEY_INFO& key);
  void DrawOutline(platform::Image& cache, const KEY_INFO& key, uint32_t argb, CRect part);
  void DrawFrame(platform::Painter& painter);

  std::vector<std::unique_ptr<KEY_INFO>> keys_;
  // Guards the keys, the live colours and the cached drawing's dirty part.
  mutable std::recursive_mutex lock_;
  uint32_t current_key_ = 0;
  COLORREF custom_colour_ = kDefaultCustomColor;
  bool tips_enabled_ = false;
  int hovered_ = -1;
  int selected_ = -1;
  std::shared_ptr<const platform::Image> picture_;
  int mode_ = kModePlain;
  int offset_x_ = kDefaultOffset;
  int offset_y_ = kDefaultOffset;
  int picture_width_ = 0;
  int picture_height_ = 0;
  double scale_ = 1.0;
  LightFrames frames_;
  int music_brightness_ = 255;
  int frame_select_ = 0;
  bool dragging_ = false;
  bool pressed_ = false;
  CPoint drag_start_;
  CPoint drag_point_;
  // The part of the cached drawing to draw again (view coordinates); the whole view when the
  // cache was marked stale.
  CRect dirty_;
  CSize cache_size_;
  // One outline per key size, made on first use.
  std::map<std::pair<int, int>, std::unique_ptr<OutlineMask>> outlines_;
  bool registered_ = false;
  std::unique_ptr<CKeyboardTips> tips_;
};

}  // namespace LumoUI

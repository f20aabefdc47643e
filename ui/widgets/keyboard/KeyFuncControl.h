#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/widgets/MPanel.h"

namespace LumoUI {

// The key function picker: a row of 18 multimedia and browser functions shown as icons over a
// whole 104-key keyboard of labelled caps, 903 x 236 pixels from the control's top-left corner.
// A press on a cap picks its function: the control tells its parent code 1 with the index of the
// cap under the press point (-1 between caps), and the parent reads the pick with
// GetCurItemData. The cap of the function a key has is marked with SetItemCheckByItemData.
//
// Item values are HID keyboard usages for the keyboard caps and 232 to 249 for the icon row.
// The cap picture has four frames (normal, hover, selected, unused); caps wider than 60 pixels
// draw it as a nine-part frame so their corners keep their shape.
class LUMOUI_API KeyFuncControl : public MPanel {
 public:
  static constexpr int kContentWidth = 903;
  static constexpr int kContentHeight = 236;
  static constexpr int kItemCount = 122;
  static constexpr int kIconSize = 20;
  static constexpr int kStretchedCapWidth = 60;
  static constexpr int kCapBorder = 8;
  // Values above this one are multimedia functions; only they show their label as a tooltip.
  static constexpr int kLastKeyboardValue = 231;

  struct Item {
    std::wstring label;
    int value = 0;
    int value2 = 0;
    int value3 = 0;
    std::shared_ptr<const platform::Image> icon;
    CRect rect;  // relative to the control's top-left corner
  };

  KeyFuncControl(MObject* parent, unsigned id, CRect rect, int visible);
  ~KeyFuncControl() override;

  // Removes every item and adds the 122 caps, icons loaded from the skin folder.
  void InitItemInfo();
  // Removes every item; nothing is hovered, pressed or marked afterwards.
  void ClearItems();
  // Gives the first item with `value` a new label (an icon item's tooltip).
  void SetItemDesc(int value, const std::wstring& text);
  // Clears the mark and the last press; when value is not 0, marks the first item whose three
  // values are (value, value2, value3).
  void SetItemCheckByItemData(int value, int value2, int value3);
  // The item of the last press: false when there was none or it fell between caps. `first` is
  // left as it is.
  bool GetCurItemData(int& first, int& value, int& value2, int& value3, std::wstring& label);

  int GetItemCount() const;
  // A copy of item `index`; an empty item outside the list.
  Item GetItem(int index) const;
  // The index of the first item with these values; -1 when none has them.
  int FindItem(int value, int value2 = 0, int value3 = 0) const;
  // An item's rectangle in window coordinates; empty outside the list.
  CRect GetItemScreenRect(int index) const;
  int GetHoverItem() const { return hover_; }
  int GetClickedItem() const { return clicked_; }
  int GetMarkedItem() const { return marked_; }
  int GetTooltipItem() const { return tooltip_item_; }

  CSize GetContentSize() override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  // A second press soon after the first is one more press.
  int OnControlLButtonDblClk(unsigned flags, CPoint point) override;
  int OnControlLButtonUp(unsigned flags, CPoint point) override;
  int OnControlScroll(int bar, unsigned down, CPoint point) override;

 protected:
  // The picker has no background of its own.
  void DrawBackImage(platform::Painter&) override {}
  void DrawContent(platform::Painter& painter, CRect content_clip) override;

 private:
  int HitTest(CPoint point) const;  // lock_ held
  CRect ScreenRect(const Item& item) const;
  void HideTooltip();

  std::vector<Item> items_;
  // Guards the items; recursive because a repaint asked for during a walk may draw.
  mutable std::recursive_mutex lock_;
  int tooltip_item_ = -1;
  int hover_ = -1;
  int clicked_ = -1;
  int marked_ = -1;
};

}  // namespace LumoUI

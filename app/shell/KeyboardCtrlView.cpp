/*
 * Passes the device file loader's view calls on to one keyboard control, converting key rectangles
 * and moving the view's place from page to window coordinates. The place and the page origin may
 * come in either order: each setter keeps its half, and the control is placed once a place is
 * known.
 */
#include "app/shell/KeyboardCtrlView.h"

#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

LumoUI::CRect ToCRect(const KeyRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

void KeyboardCtrlView::SetPageOrigin(LumoUI::CPoint origin) {
  page_origin_ = origin;
  // Before the file gives a place there is nothing to move; the origin is kept for when
  // SetViewRect arrives.
  if (on_page_) Place();
}

void KeyboardCtrlView::Place() {
  const KeyRect& r = *on_page_;
  const LumoUI::CPoint o = page_origin_;
  // Example: origin (80, 40) and file rect (10, 20, 500, 220) put the control at (90, 60, 580,
  // 260) in the window.
  control_.SetRect({o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom});
}

void KeyboardCtrlView::ClearItem() {
  control_.ClearItem();
}

void KeyboardCtrlView::SetViewRect(const KeyRect& rect) {
  on_page_ = rect;
  Place();
}

void KeyboardCtrlView::SetKeyboardImage(const std::wstring& path) {
  control_.SetKeyboardImage(path);
}

void KeyboardCtrlView::SetWidthAndHeight(int width, int height) {
  control_.SetWidthAndHeight(width, height);
}

int KeyboardCtrlView::AddKeyItem(const std::wstring& name, const std::wstring& desc, uint32_t code,
                                 const KeyRect& rect, const std::wstring& icon_path) {
  return control_.AddKeyItem(name.c_str(), desc.c_str(), code, ToCRect(rect), icon_path);
}

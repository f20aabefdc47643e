#include "app/shell/KeyboardCtrlView.h"

#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

LumoUI::CRect ToCRect(const KeyRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

void KeyboardCtrlView::ClearItem() {
  control_.ClearItem();
}

void KeyboardCtrlView::SetViewRect(const KeyRect& rect) {
  control_.SetRect(ToCRect(rect));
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

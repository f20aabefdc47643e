#include "app/pages/KeyAssignmentPage.h"

#include "app/keys/KeyFunctions.h"
#include "app/shell/CUIMessageBox.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

// Texts of the language file.
constexpr int kDefaultFunction = 201;
constexpr int kFnKeyMessage = 365;
constexpr int kFnKeyCaption = 366;

}  // namespace

unsigned KeyAssignmentPage::ItemId() const {
  return PageId::kKeyAssignment;
}

void KeyAssignmentPage::InitUI(LumoUI::MPanel& container) {
  container_ = &container;
  // The device file gives the view its place, picture and keys when a model is loaded.
  auto* view = dynamic_cast<LumoUI::KeyboardCtrl*>(
      container.CreateControl(L"KeyboardCtrl", kKeyboardViewId, {}, L"", 1, 1));
  window_.key_view = view;
  if (!view) return;
  view->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeAssignment);
  view->EnableKBTips(true);
  view->EnableFrameSelect(1);
  // A key without tip texts keeps its factory function: its tip says so under its name.
  view->SetTitle(Text(kDefaultFunction).c_str());
  view_ = std::make_unique<KeyboardCtrlView>(*view);
  window_.keyboard_views.key_assignment = view_.get();
}

void KeyAssignmentPage::UISize(LumoUI::CRect) {
  if (view_ && container_) {
    const LumoUI::CRect page = container_->GetRect();
    view_->SetPageOrigin({page.left, page.top});
  }
}

void KeyAssignmentPage::OnShow(bool shown) {
  // A tip left over the keyboard would float over the next page.
  if (!shown && window_.key_view) window_.key_view->SetTips(nullptr, {}, false);
}

bool KeyAssignmentPage::HandlesControl(unsigned id) const {
  return id == kKeyboardViewId;
}

long KeyAssignmentPage::OnMessage(unsigned, unsigned code, unsigned, long) {
  if (code == LumoUI::NOTIFY_CLICKED || code == LumoUI::NOTIFY_RIGHT_RELEASED) {
    SelectClickedKey();
    return 1;
  }
  return 0;
}

void KeyAssignmentPage::SelectClickedKey() {
  LumoUI::KeyboardCtrl* view = window_.key_view;
  if (!view) return;
  window_.selected_key = view->GetCurrentKeyValue();
  if (window_.selected_key != kFnKeyCode) return;
  // The Fn key switches layers on the keyboard itself and cannot be given another function, so
  // it never stays selected: whatever is later assigned to "the selected key" cannot reach it.
  window_.selected_key = 0;
  view->SetSelectItem(-1);
  view->SetTips(nullptr, {}, false);
  view->UpdateControl(1, 0);
  ShowMessageBox(window_.GetSafeHwnd(), Text(kFnKeyCaption), Text(kFnKeyMessage),
                 CUIMessageBox::kOneButton);
}

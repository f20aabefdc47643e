#include "app/pages/HomePage.h"

#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/shell/MainWindowTexts.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/CDeviceCtrl.h"

namespace {

constexpr LumoUI::Color kHomeTextColour = 0xFFD6DEE8;
constexpr LumoUI::Color kFootnoteColour = 0xFF8A96A3;
constexpr int kHomeTextSize = 15;
constexpr int kFootnoteSize = 12;
constexpr LumoUI::Color kSelectorTextColour = 0xFFFFFFFF;
constexpr int kSelectorTextSize = 20;
constexpr int kHomeColumnHalf = 240;  // the text and the selector are 480 wide, centred

// The cast is not checked. A null control gives back null, and any other control is styled with
// the given size, colour and horizontal alignment, and centred vertically.
LumoUI::MText* AsText(LumoUI::MControl* control, int size, LumoUI::Color colour, unsigned align) {
  auto* text = static_cast<LumoUI::MText*>(control);
  if (!text) return nullptr;
  text->SetFontWidth(size);
  text->SetTextColor(colour);
  text->SetAlignment(align, LumoUI::VAlignCenter);
  return text;
}

}  // namespace

unsigned HomePage::ItemId() const {
  return PageId::kHome;
}

void HomePage::InitUI(LumoUI::MPanel& container) {
  namespace Id = MainWindowId;
  window_.no_device_text =
      AsText(container.CreateControl(L"MText", Id::kNoDeviceText, {},
                                     Text(MainWindowText::kConnectedKeyboards).c_str(), 1, 1),
             kHomeTextSize, kHomeTextColour, LumoUI::AlignCenter);
  // The no-device text is a sentence or two: it wraps inside its box.
  if (window_.no_device_text) window_.no_device_text->EnableMultiLine(1);
  window_.device_selector =
      container.CreateControl(L"CDeviceCtrl", Id::kDeviceSelector, {}, L"", 1, 1);
  if (auto* selector = dynamic_cast<LumoUI::CDeviceCtrl*>(window_.device_selector)) {
    selector->SetImage(L"img_device_state.png", 2);
    selector->SetTextColor(kSelectorTextColour);
    selector->SetFontWidth(kSelectorTextSize);
    selector->SetFontStyle(LumoUI::FontStyleBold);
  }
  // The footnotes sit on the window itself, below the page, at its bottom edge.
  window_.legal_notice = AsText(window_.CreateControl(L"MText", Id::kLegalNotice, {}, L""),
                                kFootnoteSize, kFootnoteColour, LumoUI::AlignCenter);
  window_.version_text = AsText(window_.CreateControl(L"MText", Id::kVersionText, {}, L""),
                                kFootnoteSize, kFootnoteColour, LumoUI::AlignLeft);
}

void HomePage::UISize(LumoUI::CRect client) {
  // Everything is centred on half the client width. For a client 1280 wide, c is 640, so the text
  // and the selector span 400 to 880 and the legal notice spans 290 to 990.
  const int c = client.right / 2;
  const int bottom = client.bottom;
  if (window_.no_device_text)
    window_.no_device_text->SetRect({c - kHomeColumnHalf, 280, c + kHomeColumnHalf, 318});
  if (window_.device_selector)
    window_.device_selector->SetRect({c - kHomeColumnHalf, 318, c + kHomeColumnHalf, 580});
  // Both footnotes sit from 40 to 5 pixels above the bottom edge. The version stays at the left,
  // from 10 to 170, whatever the width.
  if (window_.version_text) window_.version_text->SetRect({10, bottom - 40, 170, bottom - 5});
  if (window_.legal_notice)
    window_.legal_notice->SetRect({c - 350, bottom - 40, c + 350, bottom - 5});
}

void HomePage::OnShow(bool shown) {
  if (window_.legal_notice) window_.legal_notice->SetVisible(shown);
  if (window_.version_text) window_.version_text->SetVisible(shown);
}

void HomePage::OnConfigurationLoaded() {
  const SoftwareInfo& software = window_.software;
  if (window_.version_text && !software.version.empty())
    window_.version_text->SetControlTitle((L"Ver: " + software.version).c_str());
  if (window_.legal_notice) window_.legal_notice->SetControlTitle(software.copyright.c_str());
  // The selector knows every configured model from the start; the device refresh only marks
  // which of them are connected.
  if (auto* selector = dynamic_cast<LumoUI::CDeviceCtrl*>(window_.device_selector)) {
    // The list is emptied first, so loading a configuration a second time does not list the models
    // twice.
    selector->ClearList();
    for (const KeyboardModel& model : window_.Models())
      selector->AddDevice(model.name, 0, 0, model.device_type, false);
  }
}

/*
 * Builds the lighting page's controls, places them from a fixed table and fills them from a
 * LightModel read out of the data store. The current mode's feature bits (config_func) decide
 * which groups of controls are shown. Control notifications become model changes, and the page
 * queues a write job on the window for each change that needs sending. The music and screen
 * effects run in LiveEffects, which is made on first use. The worker calls RunLiveFrameOnWorker,
 * which shares layout_ (under layout_mutex_), shown_, live_ and the level settings with the UI
 * thread, and posts page messages back for status and repaint. InitUI must run before UISize, and
 * LoadLightModes (reached through the kLoadModes message) must run before OnMessage does more than
 * acknowledge clicks.
 */
#include "app/pages/LightPage.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "app/device/CommandFamily.h"
#include "app/device/KeyboardCommands.h"
#include "app/keys/AssignmentObserver.h"
#include "app/keys/ProfileBook.h"
#include "app/light/KeyColours.h"
#include "app/light/LightJobs.h"
#include "app/light/MusicLayer.h"
#include "app/light/MusicLevel.h"
#include "app/model/LightFeatures.h"
#include "app/pages/LightPageSwatches.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/JobCodes.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/LanguageText.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/AudioCapture.h"
#include "platform/Backend.h"
#include "platform/ScreenCapture.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/CCheckButton.h"
#include "ui/widgets/CRadioButton.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MSlider.h"
#include "ui/widgets/MText.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;

// Texts of the language file.
constexpr int kEffectsText = 80, kBrightnessText = 81, kSpeedText = 82, kDirectionText = 83;
constexpr int kColourText = 84, kBackgroundColourText = 85, kSetText = 86, kKeySetText = 87;
constexpr int kColourfulText = 88, kWheelText = 89, kAreaText = 90, kBarColoursText = 91;
constexpr int kGainText = 92, kBackgroundText = 93, kBackgroundBrightnessText = 94;
constexpr int kStyleText = 95, kSensitivityText = 96, kIntervalText = 97;
constexpr int kRhythmText = 120, kSpectrumText = 121, kMusicLayerText = 101;
constexpr int kNoScreenText = 122;

// The schemes the music combos offer: value and text.
constexpr struct {
  // scheme is the value each combo item carries as its data and that SelectData and GetCurData
  // use; text is the language text number of its caption.
  int scheme, text;
} kBarSchemes[] = {{9, 106}, {13, 107}, {14, 108}, {17, 109}, {19, 110}, {1, 111},
                   {2, 112}, {3, 113},  {4, 114},  {5, 115},  {7, 118}},
  kBackgroundSchemes[] = {{0, 117}, {1, 111}, {2, 112},  {3, 113},  {4, 114},  {7, 118},
                          {5, 115}, {9, 106}, {13, 107}, {14, 108}, {17, 109}, {19, 110}};
// The level intervals in milliseconds, kept as the interval combo's item data; the first is the
// fallback when the combo has no selection.
constexpr int kIntervals[] = {33, 66, 99};

// The gain slider position ChangeMusic uses when the gain slider cannot be found; it goes through
// GainOfSlider like a real position.
constexpr int kGainSliderStart = 60;
// The sensitivity slider's first position, and the value ChangeMusic falls back on when the slider
// is missing.
constexpr int kSensitivityStart = 100;
// The colour every key of a family B keyboard shows while it animates its own music lights.
constexpr uint32_t kFamilyBMusicKeys = 0xFFFF00;

// Where the controls sit on the page (the page starts at (80, 50) of the window); the keyboard
// view is placed by the device file, above the controls.
constexpr int kRow1 = 470, kRowStep = 34;
// Left edges of the three control columns, relative to the page's top left corner.
constexpr int kLeftColumn = 40, kMiddleColumn = 400, kRightColumn = 740;
// A swatch is 24 pixels square and the next starts 28 pixels on, which leaves a 4 pixel gap.
constexpr int kSwatch = 24, kSwatchStep = 28;

// Turns an origin and a size into a rectangle; At(40, 470, 100, 24) gives {40, 470, 140, 494}.
CRect At(int x, int y, int width, int height) {
  return {x, y, x + width, y + height};
}

// One control's rectangle relative to the page; UISize adds the page origin to it.
struct Place {
  unsigned id;
  CRect rect;
};

// Controls of different modes share places (kLeft with kTop, the bar scheme rows with the style
// rows, the preset rows with the area rows), because ApplyLightMode shows at most one of each set.
// The table is rebuilt on every call.
std::vector<Place> PageLayout() {
  using P = LightPage;
  std::vector<Place> places = {
      {P::kModeList, {1000, 40, 1180, 450}},
      {P::kBrightnessText, At(kLeftColumn, kRow1, 100, 24)},
      {P::kBrightnessSlider, At(kLeftColumn + 110, kRow1 + 4, 200, 16)},
      {P::kSpeedText, At(kLeftColumn, kRow1 + kRowStep, 100, 24)},
      {P::kSpeedSlider, At(kLeftColumn + 110, kRow1 + kRowStep + 4, 200, 16)},
      {P::kDirectionText, At(kLeftColumn, kRow1 + 2 * kRowStep + 8, 100, 24)},
      {P::kLeft, At(kLeftColumn + 110, kRow1 + 2 * kRowStep, 40, 40)},
      {P::kRight, At(kLeftColumn + 160, kRow1 + 2 * kRowStep, 40, 40)},
      {P::kTop, At(kLeftColumn + 110, kRow1 + 2 * kRowStep, 40, 40)},
      {P::kBottom, At(kLeftColumn + 160, kRow1 + 2 * kRowStep, 40, 40)},
      {P::kSlotLabel, At(kLeftColumn, kRow1 + 4 * kRowStep, 100, 24)},
      {P::kSlotBox, At(kLeftColumn + 110, kRow1 + 4 * kRowStep - 6, 200, 38)},
      {P::kPresetRow1Text, At(kMiddleColumn, kRow1, 280, 22)},
      {P::kPresetRow2Text, At(kMiddleColumn, kRow1 + 2 * kRowStep, 280, 22)},
      {P::kCurrentColour, At(kMiddleColumn, kRow1 + 3 * kRowStep + 14, 30, 30)},
      {P::kColourfulBox, At(kMiddleColumn + 40, kRow1 + 3 * kRowStep + 19, 160, 20)},
      {P::kWheelText, At(kRightColumn, kRow1 - 30, 140, 22)},
      {P::kWheelArea, At(kRightColumn, kRow1 - 6, 140, 140)},
      {P::kWheel, At(kRightColumn, kRow1 - 6, 140, 140)},
      {P::kBarSchemeText, At(kMiddleColumn, kRow1, 145, 24)},
      {P::kBarScheme, At(kMiddleColumn + 150, kRow1 - 6, 200, 38)},
      {P::kGainText, At(kMiddleColumn, kRow1 + kRowStep + 10, 145, 24)},
      {P::kGain, At(kMiddleColumn + 150, kRow1 + kRowStep + 14, 200, 16)},
      {P::kBackgroundText, At(kMiddleColumn, kRow1 + 2 * kRowStep + 20, 145, 24)},
      {P::kBackgroundScheme, At(kMiddleColumn + 150, kRow1 + 2 * kRowStep + 14, 200, 38)},
      {P::kBackgroundBrightnessText, At(kMiddleColumn, kRow1 + 3 * kRowStep + 30, 145, 24)},
      {P::kBackgroundBrightness, At(kMiddleColumn + 150, kRow1 + 3 * kRowStep + 34, 200, 16)},
      {P::kStyleText, At(kMiddleColumn, kRow1, 145, 24)},
      {P::kStyle, At(kMiddleColumn + 150, kRow1 - 6, 200, 38)},
      {P::kSensitivityText, At(kMiddleColumn, kRow1 + kRowStep + 10, 145, 24)},
      {P::kSensitivity, At(kMiddleColumn + 150, kRow1 + kRowStep + 14, 200, 16)},
      {P::kIntervalText, At(kMiddleColumn, kRow1 + 2 * kRowStep + 20, 145, 24)},
      {P::kInterval, At(kMiddleColumn + 150, kRow1 + 2 * kRowStep + 14, 200, 38)},
      {P::kScreenStatus, At(kMiddleColumn, kRow1, 560, 24)},
  };
  // Each preset row has eight swatches at 28 pixel steps; swatch k = 3 starts at x = 400 + 84 =
  // 484, and the second row sits 2 * kRowStep lower.
  for (unsigned k = 0; k < 8; ++k) {
    places.push_back({P::kColourfulPreset + k,
                      At(kMiddleColumn + k * kSwatchStep, kRow1 + 26, kSwatch, kSwatch)});
    places.push_back({P::kBlackPreset + k, At(kMiddleColumn + k * kSwatchStep,
                                              kRow1 + 2 * kRowStep + 26, kSwatch, kSwatch)});
  }
  // The R, G and B ids run consecutively from kRedText, kRedSlider and kRedField, one row per
  // channel, 32 pixels apart; channel 2 sits at y = 470 + 64 = 534.
  for (unsigned c = 0; c < 3; ++c) {
    const int y = kRow1 + static_cast<int>(c) * 32;
    places.push_back({P::kRedText + c, At(kRightColumn + 160, y, 20, 24)});
    places.push_back({P::kRedSlider + c, At(kRightColumn + 185, y + 4, 160, 16)});
    places.push_back({P::kRedField + c, At(kRightColumn + 355, y - 4, 50, 32)});
  }
  // The default colour row covers kDefaultColourFirst to kDefaultColourLast inclusive, below the
  // RGB rows.
  for (unsigned k = 0; k <= P::kDefaultColourLast - P::kDefaultColourFirst; ++k)
    places.push_back({P::kDefaultColourFirst + k,
                      At(kRightColumn + 160 + k * kSwatchStep, kRow1 + 100, kSwatch, kSwatch)});
  // Each of the six areas takes eight ids: the label at kAreaFirst + 8 * area, then its seven
  // swatches at +1 to +7. Area rows are 30 pixels apart, so area 2's label, id kAreaFirst + 16,
  // sits at y = 466 + 60 = 526.
  for (unsigned area = 0; area < 6; ++area) {
    const int y = kRow1 - 4 + static_cast<int>(area) * 30;
    places.push_back({P::kAreaFirst + 8 * area, At(kMiddleColumn, y + 2, 70, 22)});
    for (unsigned k = 0; k < 7; ++k)
      places.push_back({P::kAreaFirst + 8 * area + 1 + k,
                        At(kMiddleColumn + 80 + k * kSwatchStep, y, kSwatch, kSwatch)});
  }
  return places;
}

// The colour each colour button stands for.
uint32_t ButtonColour(unsigned id) {
  // Each preset row's seven buttons from its first id map to colour indices 0 to 6.
  if (id >= LightPage::kPresetRow1First && id < LightPage::kPresetRow1First + 7)
    return kLightPresetColours[id - LightPage::kPresetRow1First];
  if (id >= LightPage::kPresetRow2First && id < LightPage::kPresetRow2First + 7)
    return kLightPresetColours[id - LightPage::kPresetRow2First];
  // The comparisons are strict, so both ends of the default row fall through to 0; the button
  // after the first takes index 0.
  if (id > LightPage::kDefaultColourFirst && id < LightPage::kDefaultColourLast)
    return kLightPresetColours[id - LightPage::kDefaultColourFirst - 1];
  // Area swatches take index offset % 8 - 1; for id kAreaFirst + 11 that is 11 % 8 - 1 = 2. A
  // label (offset a multiple of 8) is excluded.
  if (id > LightPage::kAreaFirst && id <= LightPage::kAreaLast && (id - LightPage::kAreaFirst) % 8)
    return kLightPresetColours[(id - LightPage::kAreaFirst) % 8 - 1];
  return 0;  // black: 93 and the default row's ends
}

// The group name each swatch is created with. Ids not matched by any test are given an area group
// numbered (id - kAreaFirst) / 8 + 1, so kAreaFirst + 11 gets group AREA2.
std::wstring SwatchGroup(unsigned id) {
  if (id >= LightPage::kColourfulPreset && id < LightPage::kPresetRow2Text)
    return L"IDC_LIGHT_STC_COLORS";
  if (id >= LightPage::kBlackPreset && id < LightPage::kSlotBox) return L"IDC_LIGHT_STC_COLORSS";
  if (id == LightPage::kCurrentColour) return L"IDC_CUSTOMLIGHT_STC_LIGHTCOLOR";
  if (id >= LightPage::kDefaultColourFirst && id <= LightPage::kDefaultColourLast)
    return L"IDC_LIGHT_STC_DEFAULTCOLOR";
  return L"IDC_LIGHT_CUSTOM_STC_AREA" + std::to_wstring((id - LightPage::kAreaFirst) / 8 + 1);
}

// True for the 42 area swatches only: kAreaFirst itself and every label at a multiple of 8 past it
// are left out.
bool IsAreaButton(unsigned id) {
  return id > LightPage::kAreaFirst && id <= LightPage::kAreaLast &&
         (id - LightPage::kAreaFirst) % 8 != 0;
}

// The number a text holds: an optional minus sign and digits; anything after them is ignored.
// Numbers too large to matter are held at `limit` (either sign); no digits give 0.
long long NumberOf(const std::wstring& text, long long limit) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (negative) at = 1;
  long long value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    value = std::min(value * 10 + (text[at] - L'0'), limit);
  return negative ? -value : value;
}

// Colours are packed with red in the low byte, green in the next and blue in the third; the top
// byte is ignored.
uint32_t Red(uint32_t c) {
  return c & 0xFF;
}
uint32_t Green(uint32_t c) {
  return c >> 8 & 0xFF;
}
uint32_t Blue(uint32_t c) {
  return c >> 16 & 0xFF;
}

}  // namespace

// Only the window is held here; every control is made later in InitUI, and the model is made in
// LoadLightModes.
LightPage::LightPage(KeyboardDlg& window) : window_(window) {}

LightPage::~LightPage() {
  // The effect engines are stopped in the body, before the members, effects_ among them, are
  // destroyed.
  OnWindowClosing();
}

unsigned LightPage::ItemId() const {
  return PageId::kLighting;
}

bool LightPage::HandlesControl(unsigned id) const {
  // The page claims the ids of its three feature sets: the plain lighting controls, the music and
  // screen controls, and the per-key colour controls.
  return FeatureIds::kLighting.Contains(id) || FeatureIds::kMusicAndScreenLight.Contains(id) ||
         FeatureIds::kPerKeyColours.Contains(id);
}

LumoUI::MControl* LightPage::Control(unsigned id) const {
  // Null before InitUI or for an id that was never created; every helper goes through here, so a
  // missing control is skipped rather than used.
  return container_ ? container_->GetControl(id) : nullptr;
}

void LightPage::Show(unsigned id, bool shown) {
  if (LumoUI::MControl* control = Control(id)) control->SetVisible(shown ? 1 : 0);
}

bool LightPage::FamilyB() const {
  // Read from the device type on each call; it picks the stored direction values and the set of
  // music controls that is shown.
  return FamilyOf(window_.DeviceType()) == CommandFamily::B;
}

void LightPage::InitUI(LumoUI::MPanel& container) {
  // The container is kept because Control, UISize and ApplyLightMode all look controls up in it.
  container_ = &container;
  CreateControls(container);
}

void LightPage::CreateControls(LumoUI::MPanel& c) {
  // text makes a label from a language text number, slider makes a slider with its maximum, and
  // combo makes a combo box with its back image, giving null if the created control is not a
  // combo.
  auto text = [&](unsigned id, int number) {
    c.CreateControl(L"MText", id, {}, Text(number).c_str(), 0, 1);
  };
  auto slider = [&](unsigned id, int max) {
    if (auto* s = dynamic_cast<LumoUI::MSlider*>(c.CreateControl(L"MSlider", id, {}, L"", 0, 1)))
      s->SetMaxProgress(max);
  };
  auto combo = [&](unsigned id) {
    auto* box = dynamic_cast<LumoUI::MComboBox*>(c.CreateControl(L"MComboBox", id, {}, L"", 0, 1));
    if (box) box->SetBackImage(L"img_combobox.png", 4);
    return box;
  };

  if (auto* list = dynamic_cast<LumoUI::DListBox*>(
          c.CreateControl(L"DListBox", kModeList, {}, Text(kEffectsText).c_str(), 1, 1)))
    list->SetImage(L"icon\\icon_circle.png", 2);
  // The view's filler is registered with the window as the lighting view, so the device file can
  // fill it; the filler stays owned by the page.
  view_ = dynamic_cast<LumoUI::KeyboardCtrl*>(
      c.CreateControl(L"KeyboardCtrl", kKeyboardView, {}, L"", 1, 1));
  if (view_) {
    view_->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeLightPreview);
    view_filler_ = std::make_unique<KeyboardCtrlView>(*view_);
    window_.keyboard_views.lighting = view_filler_.get();
  }
  text(kBrightnessText, ::kBrightnessText);
  slider(kBrightnessSlider, 4);
  text(kSpeedText, ::kSpeedText);
  slider(kSpeedSlider, 4);
  text(kDirectionText, ::kDirectionText);
  // Left and right share one group name, and top and bottom another, so each pair can show one
  // checked button.
  const struct {
    unsigned id;
    const wchar_t* image;
    const wchar_t* group;
  } directions[] = {{kLeft, L"btn_direction_left.png", L"IDC_LIGHT_STC_DIRECTION1"},
                    {kRight, L"btn_direction_right.png", L"IDC_LIGHT_STC_DIRECTION1"},
                    {kTop, L"btn_direction_top.png", L"IDC_LIGHT_STC_DIRECTION2"},
                    {kBottom, L"btn_direction_bottom.png", L"IDC_LIGHT_STC_DIRECTION2"}};
  for (const auto& d : directions) {
    auto* button =
        dynamic_cast<LumoUI::CRadioButton*>(c.CreateControl(L"CRadioButton", d.id, {}, L"", 0, 1));
    if (!button) continue;
    button->SetImage(d.image, 8);
    button->SetGroupName(d.group);
  }
  text(kSlotLabel, kKeySetText);
  // Items carry slot numbers 1 to 3 as data, but SelectKeySlot uses the selected index, 0 to 2.
  if (auto* slots = combo(kSlotBox)) {
    for (int slot = 1; slot <= 3; ++slot)
      slots->InsertItem(-1, (Text(kSetText) + L" " + std::to_wstring(slot)).c_str(), slot);
    slots->SetCurSel(0);
  }
  text(kPresetRow1Text, kColourText);
  text(kPresetRow2Text, kBackgroundColourText);
  // The first swatch of the first preset row gets the colourful image; the seven after it show
  // preset colours 0 to 6.
  for (unsigned id = kColourfulPreset; id < kColourfulPreset + 8; ++id)
    CreateSwatch(c, id, SwatchGroup(id), ButtonColour(id),
                 id == kColourfulPreset ? L"btn_colorful.png" : nullptr);
  for (unsigned id = kBlackPreset; id < kBlackPreset + 8; ++id)
    CreateSwatch(c, id, SwatchGroup(id), ButtonColour(id));
  // The current colour swatch starts with the default light colour until a mode gives it one.
  CreateSwatch(c, kCurrentColour, SwatchGroup(kCurrentColour), kDefaultLightColour);
  if (auto* box = dynamic_cast<LumoUI::CCheckButton*>(
          c.CreateControl(L"CCheckButton", kColourfulBox, {}, Text(kColourfulText).c_str(), 0, 1)))
    box->SetImage(L"btn_checkbox.png", 8);
  text(kWheelText, ::kWheelText);
  // The wheel and the area behind it get the same rectangle in the layout.
  c.CreateArea(L"CArea", kWheelArea, {}, L"", 0, 1);
  CreateWheel(c, kWheel, L"img_circlepalette.png");
  const wchar_t* channels[] = {L"R", L"G", L"B"};
  for (unsigned k = 0; k < 3; ++k) {
    c.CreateControl(L"MText", kRedText + k, {}, channels[k], 0, 1);
    slider(kRedSlider + k, 255);
    if (auto* field =
            dynamic_cast<LumoUI::MEdit*>(c.CreateControl(L"MEdit", kRedField + k, {}, L"0", 0, 1)))
      field->SetImage(L"img_edit.png", 4);
  }
  for (unsigned id = kDefaultColourFirst; id <= kDefaultColourLast; ++id)
    CreateSwatch(c, id, SwatchGroup(id), ButtonColour(id));

  text(kBarSchemeText, kBarColoursText);
  if (auto* bars = combo(kBarScheme))
    for (const auto& s : kBarSchemes)
      bars->InsertItem(-1, Text(s.text).c_str(), s.scheme);
  text(kGainText, ::kGainText);
  slider(kGain, 200);
  text(kBackgroundText, ::kBackgroundText);
  if (auto* backs = combo(kBackgroundScheme))
    for (const auto& s : kBackgroundSchemes)
      backs->InsertItem(-1, Text(s.text).c_str(), s.scheme);
  text(kBackgroundBrightnessText, ::kBackgroundBrightnessText);
  slider(kBackgroundBrightness, 100);
  text(kStyleText, ::kStyleText);
  if (auto* styles = combo(kStyle)) {
    styles->InsertItem(-1, Text(kRhythmText).c_str(), 1);
    styles->InsertItem(-1, Text(kSpectrumText).c_str(), 2);
    styles->SetCurSel(0);
  }
  text(kSensitivityText, ::kSensitivityText);
  slider(kSensitivity, 200);
  // The sensitivity slider starts at kSensitivityStart; no other slider is given a starting
  // position here.
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kSensitivity)))
    s->SetProgress(kSensitivityStart);
  text(kIntervalText, ::kIntervalText);
  if (auto* intervals = combo(kInterval)) {
    for (const int ms : kIntervals)
      intervals->InsertItem(-1, (std::to_wstring(ms) + L"ms").c_str(), ms);
    intervals->SetCurSel(0);
  }
  // The no-screen text is made once and is shown only while the screen effect finds no screen.
  text(kScreenStatus, kNoScreenText);
  for (unsigned area = 0; area < 6; ++area) {
    const unsigned first = kAreaFirst + 8 * area;
    c.CreateControl(L"MText", first, {},
                    (Text(kAreaText) + L" " + std::to_wstring(area + 1)).c_str(), 0, 1);
    for (unsigned k = 1; k <= 7; ++k)
      CreateSwatch(c, first + k, SwatchGroup(first + k), ButtonColour(first + k));
  }
}

// The client rectangle is ignored: each control goes to the container's origin plus its table
// rectangle. With the page at (80, 50), the brightness text lands at (120, 520) to (220, 544).
void LightPage::UISize(CRect) {
  if (!container_) return;
  const CRect page = container_->GetRect();
  for (const Place& place : PageLayout()) {
    LumoUI::MControl* control = Control(place.id);
    if (!control) continue;
    const CRect r = place.rect;
    control->SetRect(
        {page.left + r.left, page.top + r.top, page.left + r.right, page.top + r.bottom});
  }
  // The keyboard view is placed by its filler, from the page origin less the key page's view
  // shift.
  if (view_filler_)
    view_filler_->SetPageOrigin({page.left - kKeyPageViewShiftX, page.top - kKeyPageViewShiftY});
}

void LightPage::OnConfigurationLoaded() {
  // The snapshot is built outside the lock and only the pointer swap is locked; the worker copies
  // the shared pointer under the same lock, so a layout in use lives until its last copy goes.
  auto snapshot = std::make_shared<const KeyLayout>(window_.GetDeviceFile().Layout());
  std::lock_guard lock(layout_mutex_);
  layout_ = std::move(snapshot);
}

void LightPage::OnShow(bool shown) {
  // shown_ is also read by the worker, which sends no live frame while the page is hidden.
  shown_ = shown;
  // The page is refreshed for the current mode whenever it is shown; away from it (another page,
  // or the keyboard unplugged, which shows the home page) the effect engines sleep.
  if (shown && model_)
    ApplyLightMode();
  else if (!shown && effects_)
    effects_->Choose(LiveEffects::Effect::None);
}

void LightPage::ReloadOnWorker() {
  // Runs on the worker, so loading only posts kLoadModes; LoadLightModes then runs on the UI
  // thread through OnPageMessage.
  window_.PostPageMessage(ItemId(), kLoadModes);
}

void LightPage::OnPageMessage(long code) {
  if (code == kLoadModes) {
    LoadLightModes();
  } else if (code == kScreenStatusChanged) {
    Show(kScreenStatus, no_screen_shown_);
  } else if (code == kRepaintView) {
    // The flag is cleared before the repaint, so a frame finished during the repaint can post the
    // next one.
    repaint_posted_ = false;
    if (view_) view_->UpdateControl(1, 0);
  }
}

void LightPage::OnWindowClosing() {
  if (effects_) effects_->Stop();
}

// Called on every reload: the list is emptied and a new model is made before anything is read. The
// keyboard layout goes to the window's lights and to the live effects' snapshot before the modes
// load.
void LightPage::LoadLightModes() {
  auto* list = dynamic_cast<LumoUI::DListBox*>(Control(kModeList));
  if (!list) return;
  list->DeleteAllItems();
  model_ = std::make_unique<LightModel>(DataStore::Instance(), window_.light, window_.DeviceType(),
                                        window_.ConnectionMode());
  window_.Lights().SetLayout(window_.GetDeviceFile().Layout());
  OnConfigurationLoaded();
  DataStore& store = DataStore::Instance();
  // An active profile of 0 means there are no profiles yet.
  if (store.GetActiveProfile() == 0) {
    // A new database: its first profile is made as the profile list would make it.
    AssignmentObserver no_filter_yet;
    ProfileBook(store, no_filter_yet, CurrentLanguage()).Load();
  }
  // If the modes cannot be read, the list stays empty and no mode is applied.
  if (!model_->Load(store.GetActiveProfile())) return;
  for (const LightRecord& row : model_->Modes())
    list->AddItem(Text(static_cast<int>(NumberOf(row.name, 1 << 20))).c_str(), row.mode);
  // The row whose data is the model's current mode becomes the selection.
  list->SetCurSel(list->FindItemData(model_->CurrentMode()));
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kBrightnessSlider)))
    s->SetMaxProgress(model_->BrightnessMax());
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kSpeedSlider)))
    s->SetMaxProgress(model_->SpeedMax());

  // The music controls show the stored layer.
  const MusicSettings music =
      ::LoadMusicLayer(DataStore::Instance(), window_.light.rgb_keyboard, Text(kMusicLayerText));
  if (auto* box = dynamic_cast<LumoUI::MComboBox*>(Control(kBarScheme)))
    box->SelectData(music.bar_scheme);
  if (auto* box = dynamic_cast<LumoUI::MComboBox*>(Control(kBackgroundScheme)))
    box->SelectData(music.background_scheme);
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kGain)))
    s->SetProgress(SliderOfGain(music.gain));
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kBackgroundBrightness)))
    s->SetProgress(music.background_brightness);
  // Running engines are given the stored music layer at once; engines made later read it when an
  // effect is chosen.
  if (effects_) effects_->Music().ApplySettings(music);
  ApplyLightMode();
}

// Shows every control group the current mode's feature bits allow and hides the rest, filling
// shown controls from the stored row. Nothing is sent to the keyboard from here.
void LightPage::ApplyLightMode() {
  const auto row = model_ ? model_->Current() : std::nullopt;
  if (!row) return;
  features_ = row->config_func;
  const int f = features_;
  if (view_) view_->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeLightPreview);

  auto slider_at = [&](unsigned text, unsigned id, bool shown, int value) {
    Show(text, shown);
    Show(id, shown);
    // A hidden slider is set to 0, so no value of an earlier mode stays in it.
    if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(id))) s->SetProgress(shown ? value : 0);
  };
  slider_at(kBrightnessText, kBrightnessSlider, (f & kLightBrightness) != 0, row->brightness);
  slider_at(kSpeedText, kSpeedSlider, (f & kLightSpeed) != 0, row->speed);
  if ((f & kLightSpeed) && view_) view_->SetLightSpeed(row->speed);

  const bool left_right = (f & kLightDirectionLeftRight) != 0;
  // When both direction bits are set, left and right win and the top and bottom buttons stay
  // hidden.
  const bool top_bottom = !left_right && (f & kLightDirectionTopBottom) != 0;
  Show(kDirectionText, left_right || top_bottom);
  for (unsigned id : {kLeft, kRight})
    Show(id, left_right);
  for (unsigned id : {kTop, kBottom})
    Show(id, top_bottom);
  // The stored direction: family A 0 left, 1 right; family B 1 left, 2 right.
  const int left_value = FamilyB() ? 1 : 0;
  auto check = [&](unsigned id, bool on) {
    if (auto* b = dynamic_cast<LumoUI::CRadioButton*>(Control(id))) b->SetCheck(on ? 1 : 0);
  };
  if (left_right) check(row->direction == left_value ? kLeft : kRight, true);
  // For top and bottom a stored 2 checks top and any other value checks bottom.
  if (top_bottom) check(row->direction == 2 ? kTop : kBottom, true);

  const bool current_colour = (f & kLightCurrentColour) != 0;
  Show(kCurrentColour, current_colour);
  Show(kColourfulBox, current_colour);
  if (current_colour) {
    SetSwatchColour(Control(kCurrentColour), static_cast<uint32_t>(row->color_value));
    if (auto* box = dynamic_cast<LumoUI::CCheckButton*>(Control(kColourfulBox)))
      box->SetCheck(row->colorful == 1 ? 1 : 0);
    // The preview shows the mode's colour, or its colourful pattern when colorful is 1.
    if (view_) view_->SetLightModeColor(row->colorful == 1, row->color_value);
  }

  const bool editor = (f & (kLightColourEditor | kLightPerKey)) != 0;
  // The editor group runs from the wheel text through the RGB rows to the end of the default
  // colour row, so all of it is shown or hidden together.
  for (unsigned id = kWheelText; id <= kDefaultColourLast; ++id)
    Show(id, editor);
  if (editor)
    ShowColour(row->colorful == 1 ? kDefaultLightColour : static_cast<uint32_t>(row->color_value));

  const bool row1 = (f & kLightPresetRow1) != 0, row2 = (f & kLightPresetRow2) != 0;
  for (unsigned id = kPresetRow1Text; id < kPresetRow2Text; ++id)
    Show(id, row1);
  for (unsigned id = kPresetRow2Text; id < kSlotBox; ++id)
    Show(id, row2);
  // The checked preset: only buttons that exist for a stored index (0 to 6 past the first).
  // The stored index comes from the database: only an index of the row's own buttons is checked,
  // never a control of the next row.
  const int index = row->colorindex;
  if (index >= 0 && index <= LightModel::kColourIndexMax) {
    if (row1) SetSwatchCheck(Control(kColourfulPreset + static_cast<unsigned>(index)), 1);
    if (row2) SetSwatchCheck(Control(kBlackPreset + static_cast<unsigned>(index)), 1);
  }

  const bool per_key = (f & kLightPerKey) != 0;
  Show(kSlotLabel, per_key);
  Show(kSlotBox, per_key);
  if (view_) {
    view_->EnableFrameSelect(0);
    // Per-key modes switch the view to key colours, clear the mode colour and paint every stored
    // key colour, then give the view the colour a click paints with.
    if (per_key) {
      view_->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeKeyColors);
      view_->SetLightModeColor(0, 0);
      for (const KeyColour& key : LoadKeyColours(DataStore::Instance()))
        view_->SetKeyColor(static_cast<uint32_t>(key.key_code), key.rgb);
      view_->SetCustomColor(row->colorful == 1 ? kDefaultLightColour
                                               : static_cast<uint32_t>(row->color_value));
    }
  }

  const bool areas = (f & kLightAreas) != 0;
  for (unsigned id = kAreaFirst; id <= kAreaLast; ++id)
    Show(id, areas);
  for (int area = 1; areas && area <= 6; ++area) {
    // A nibble holds up to 15: only the area's own seven buttons may be checked.
    const int preset = LightModel::AreaColour(*row, area);
    if (preset >= 0 && preset < LightModel::kPresetCount)
      SetSwatchCheck(Control(kAreaFirst + 8 * static_cast<unsigned>(area - 1) + 1 +
                             static_cast<unsigned>(preset)),
                     1);
  }
  ShowSpecialEffect(f);
  // One repaint of the whole container covers every control shown or hidden above.
  if (container_) container_->InvalidateRect(nullptr, 1);
}

void LightPage::ShowSpecialEffect(int f) {
  // Per-key modes show neither effect, and music wins over screen when a mode has both bits.
  const bool music = (f & kLightMusic) != 0 && (f & kLightPerKey) == 0;
  const bool screen = (f & kLightScreen) != 0 && !music && (f & kLightPerKey) == 0;
  for (unsigned id = kBarSchemeText; id <= kBackgroundBrightness; ++id)
    Show(id, music && !FamilyB());
  for (unsigned id = kStyleText; id <= kInterval; ++id)
    Show(id, music && FamilyB());
  // Choosing the music effect reads the level controls as they stand.
  if (music && FamilyB()) ChangeMusic(kStyle);
  LiveEffects::Effect effect = LiveEffects::Effect::None;
  if (music) effect = LiveEffects::Effect::Music;
  if (screen) effect = LiveEffects::Effect::Screen;
  if (effect != LiveEffects::Effect::None && !effects_) {
    // The engines start with the first effect chosen and run until the program ends.
    effects_ = std::make_unique<LiveEffects>(platform::Get<platform::AudioCapture>(),
                                             platform::Get<platform::ScreenCapture>());
    // live_ is the plain pointer the worker reads; it is set once, when the engines are made.
    live_ = effects_.get();
  }
  if (effects_) {
    if (effect != LiveEffects::Effect::None) {
      std::shared_ptr<const KeyLayout> layout;
      {
        std::lock_guard lock(layout_mutex_);
        layout = layout_;
      }
      // Without a layout snapshot the engines are not started, but the effect is still chosen
      // below.
      if (layout) effects_->Start(layout->ColCount(), layout->RowCount());
      effects_->Music().ApplySettings(::LoadMusicLayer(
          DataStore::Instance(), window_.light.rgb_keyboard, Text(kMusicLayerText)));
    }
    // Choosing None still reaches the engines when a mode without an effect follows one with it.
    effects_->Choose(effect);
  }
  if (view_ && effect != LiveEffects::Effect::None)
    view_->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeAppColors);
  // Where no screen can be read the page says so instead of sending black; the sampler may only
  // find out at its first pass, and the live frame then asks for the text.
  no_screen_shown_ =
      screen && effects_ && effects_->Screen().LastStatus() == ScreenLight::Status::NoScreen;
  Show(kScreenStatus, no_screen_shown_);
}

void LightPage::ShowColour(uint32_t colour) {
  // Puts a colour into the three sliders, the three fields and the current colour swatch; the
  // model is not changed.
  const uint32_t channels[] = {Red(colour), Green(colour), Blue(colour)};
  for (unsigned k = 0; k < 3; ++k) {
    if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kRedSlider + k)))
      s->SetProgress(static_cast<int>(channels[k]));
    if (auto* field = dynamic_cast<LumoUI::MEdit*>(Control(kRedField + k)))
      field->SetControlTitle(std::to_wstring(channels[k]).c_str());
  }
  SetSwatchColour(Control(kCurrentColour), colour);
}

long LightPage::OnMessage(unsigned id, unsigned code, unsigned value, long lparam) {
  // Until LoadLightModes has made the model, clicks are only acknowledged and every other
  // notification returns 0.
  if (!model_) return code == LumoUI::NOTIFY_CLICKED ? 1 : 0;
  if (id == kWheel && code == LumoUI::NOTIFY_COLOR_CHANGED) {
    // The wheel's colour comes in lparam; only its low 24 bits are used.
    SetColour(static_cast<uint32_t>(lparam) & 0xFFFFFF);
    return 1;
  }
  if (id >= kRedField && id < kRedField + 3) {
    // A field acts on each text change and when its edit closes; any other notification from it is
    // swallowed.
    if (code == LumoUI::NOTIFY_TEXT_CHANGED || code == LumoUI::NOTIFY_EDIT_CLOSED) ChangeField(id);
    return 1;
  }
  if (code != LumoUI::NOTIFY_CLICKED) return 0;
  switch (id) {
    case kModeList:
      SelectMode();
      return 1;
    case kKeyboardView:
      // A click on the view saves the key colours only in per-key modes, where the click paints a
      // key.
      if (features_ & kLightPerKey) SaveKeyColours();
      return 1;
    case kBrightnessSlider:
    case kSpeedSlider:
    case kRedSlider:
    case kRedSlider + 1:
    case kRedSlider + 2:
      ChangeSlider(id, static_cast<int>(value));
      return 1;
    case kLeft:
    case kRight: {
      const bool left = id == kLeft;
      // Family B stores 1 for left and 2 for right; family A stores 0 and 1.
      const int direction = FamilyB() ? (left ? 1 : 2) : (left ? 0 : 1);
      AfterChange(model_->SetDirection(direction));
      return 1;
    }
    case kColourfulBox:
      if (auto* box = dynamic_cast<LumoUI::CCheckButton*>(Control(kColourfulBox)))
        SetColourful(box->GetCheck() != 0, true);
      return 1;
    case kSlotBox:
      SelectKeySlot();
      return 1;
    default:
      break;
  }
  if (id >= kColourfulPreset && id < kPresetRow2Text) {
    // Both preset rows give the same 0 to 7 index from their first swatch.
    AfterChange(model_->SetColourIndex(static_cast<int>(id - kColourfulPreset)));
  } else if (id >= kBlackPreset && id < kSlotBox) {
    AfterChange(model_->SetColourIndex(static_cast<int>(id - kBlackPreset)));
  } else if (id >= kDefaultColourFirst && id <= kDefaultColourLast) {
    SetColour(ButtonColour(id));
  } else if (IsAreaButton(id)) {
    const unsigned offset = id - kAreaFirst;
    // An area swatch gives its area as offset / 8 + 1 and its preset as offset % 8 - 1; kAreaFirst
    // + 19 sets area 3 to preset 2.
    AfterChange(
        model_->SetAreaColour(static_cast<int>(offset / 8 + 1), static_cast<int>(offset % 8 - 1)));
  } else if (FeatureIds::kMusicAndScreenLight.Contains(id)) {
    ChangeMusic(id);
  }
  return 1;
}

void LightPage::SelectMode() {
  auto* list = dynamic_cast<LumoUI::DListBox*>(Control(kModeList));
  // No selection leaves the model alone.
  if (!list || list->GetCurSel() < 0) return;
  const LightChange change = model_->SelectMode(static_cast<int>(list->GetCurData()));
  // A refused mode leaves the page showing the mode before it.
  if (change.Refused()) return;
  ApplyLightMode();
  if (!change.NeedsSend()) return;  // the music and screen effects stream their own colours
  // The keyboard is told the new mode before its parameters.
  if (change.mode_changed) KeyboardCommands::Instance().ForgetLightMode();
  window_.QueuePageJob(kJobWriteLight, false);
}

void LightPage::ChangeSlider(unsigned id, int value) {
  // The slider's own position replaces the notification's value whenever the slider can be found.
  if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(id))) value = s->GetProgress();
  if (id == kBrightnessSlider) {
    AfterChange(model_->SetBrightness(value));
    return;
  }
  if (id == kSpeedSlider) {
    const LightChange change = model_->SetSpeed(value);
    if (!change.Refused() && view_) view_->SetLightSpeed(value);
    AfterChange(change);
    return;
  }
  // A colour slider: its field shows the value, the three fields give the colour.
  if (auto* field = dynamic_cast<LumoUI::MEdit*>(Control(id - kRedSlider + kRedField)))
    field->SetControlTitle(std::to_wstring(value).c_str());
  long long channels[3] = {};
  for (unsigned k = 0; k < 3; ++k)
    if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kRedSlider + k)))
      channels[k] = s->GetProgress();
  // The colour is built from all three sliders, so moving one keeps the other two channels.
  SetColour(LightModel::ColourOfFields(channels[0], channels[1], channels[2]));
}

void LightPage::ChangeField(unsigned id) {
  long long channels[3] = {};
  for (unsigned k = 0; k < 3; ++k) {
    auto* field = dynamic_cast<LumoUI::MEdit*>(Control(kRedField + k));
    // If any field is missing, nothing changes.
    if (!field) return;
    const std::wstring typed = field->GetEditText();
    // Limit 1000 keeps the parse small before the model holds the number to a channel value.
    const int held = LightModel::HeldColourComponent(NumberOf(typed, 1000));
    channels[k] = held;
    // The field shows the number it uses: 300 becomes 255 and -5 becomes 0.
    if (kRedField + k == id && std::to_wstring(held) != typed) {
      // An open field ends without copying its text back, then shows the number used.
      field->DiscardEdit();
      field->SetControlTitle(std::to_wstring(held).c_str());
    }
    if (auto* s = dynamic_cast<LumoUI::MSlider*>(Control(kRedSlider + k))) s->SetProgress(held);
  }
  SetColour(LightModel::ColourOfFields(channels[0], channels[1], channels[2]));
}

void LightPage::SetColour(uint32_t colour) {
  // A refused colour changes nothing on the page.
  const LightChange change = model_->SetColour(colour);
  if (change.Refused()) return;
  ShowColour(colour);
  // Choosing a single colour clears the colourful box.
  if (auto* box = dynamic_cast<LumoUI::CCheckButton*>(Control(kColourfulBox))) box->SetCheck(0);
  if (view_) {
    // Per-key modes make the colour the one a click paints keys with; other modes preview it on
    // the whole keyboard.
    if (features_ & kLightPerKey)
      view_->SetCustomColor(colour);
    else
      view_->SetLightModeColor(0, colour);
  }
  AfterChange(change);
}

void LightPage::SetColourful(bool colourful, bool by_box) {
  const LightChange change = model_->SetColourful(colourful, by_box);
  if (change.Refused()) return;
  const auto row = model_->Current();
  if (!row) return;
  // Turning colourful off puts the stored colour back into the editor.
  if (!colourful) ShowColour(static_cast<uint32_t>(row->color_value));
  if (view_ && !(features_ & kLightPerKey))
    view_->SetLightModeColor(row->colorful == 1, row->color_value);
  AfterChange(change);
}

void LightPage::AfterChange(const LightChange& change) {
  // Only changes the model says must reach the keyboard queue a write.
  if (change.NeedsSend()) QueueLightWrite();
}

void LightPage::QueueLightWrite() {
  // A value stored while job 7 still waits goes out with it: no second job, no second dialog.
  window_.QueuePageJob(kJobWriteLight, true);
}

void LightPage::SaveKeyColours() {
  // Every key the view holds is saved with its colour cut to 24 bits, under the model's profile.
  if (!view_) return;
  std::vector<KeyColour> keys;
  for (const LumoUI::KEY_INFO* key : view_->GetKeyItems())
    keys.push_back({static_cast<int>(key->code), static_cast<uint32_t>(key->colour) & 0xFFFFFF});
  // If saving fails, no write job is queued.
  if (!::SaveKeyColours(DataStore::Instance(), model_->Profile(), keys)) return;
  window_.QueuePageJob(kJobWriteKeyColours, false);
}

void LightPage::SelectKeySlot() {
  auto* slots = dynamic_cast<LumoUI::MComboBox*>(Control(kSlotBox));
  if (!slots) return;
  // With no selection, slot index 0 is used.
  const int index = std::max(slots->GetCurSel(), 0);
  // The slot index is set before the test below, so a keyboard without a custom light mode still
  // takes the slot with its next setting.
  window_.Lights().SetOptionIndex(index);
  if (!HasCustomLightMode(window_.DeviceType())) return;  // the slot goes with the next setting
  // The report is the worker's to send, like every other transfer.
  window_.QueuePageJob(kJobSelectKeySlot, false);
  if (!view_) return;
  view_->ResetAllItemsColor(0);
  std::vector<KeyLightRecord> rows;
  // The key lights of the chosen slot are read from record kKeyColourLightId + index, so slot 2
  // reads kKeyColourLightId + 1.
  DataStore::Instance().GetKeyLights(kKeyColourLightId + index, rows);
  for (const KeyLightRecord& row : rows)
    view_->SetKeyColor(static_cast<uint32_t>(row.key_code), static_cast<uint32_t>(row.key_rgb));
  view_->UpdateControl(1, 0);
}

bool LightPage::RunJob(int code) {
  // Returns false for every other job code.
  if (code != kJobSelectKeySlot) return false;
  window_.Lights().RunSelectKeySlot();
  return true;
}

void LightPage::ChangeMusic(unsigned id) {
  auto combo_data = [&](unsigned cid, int fallback) {
    auto* box = dynamic_cast<LumoUI::MComboBox*>(Control(cid));
    return box && box->GetCurSel() >= 0 ? static_cast<int>(box->GetCurData()) : fallback;
  };
  auto slider_value = [&](unsigned sid, int fallback) {
    auto* s = dynamic_cast<LumoUI::MSlider*>(Control(sid));
    return s ? s->GetProgress() : fallback;
  };
  // The level controls only update the values the worker reads for family B keyboards; nothing is
  // stored.
  if (id == kStyle || id == kSensitivity || id == kInterval) {
    music_style_ = combo_data(kStyle, 1);
    sensitivity_ = slider_value(kSensitivity, kSensitivityStart);
    level_interval_ms_ = combo_data(kInterval, kIntervals[0]);
    return;
  }
  // Any other music control stores the whole layer read from the controls, each missing control
  // giving its first value or its starting position.
  MusicSettings settings;
  settings.bar_scheme = combo_data(kBarScheme, kBarSchemes[0].scheme);
  settings.background_scheme = combo_data(kBackgroundScheme, kBackgroundSchemes[0].scheme);
  settings.gain = GainOfSlider(slider_value(kGain, kGainSliderStart));
  settings.background_brightness = slider_value(kBackgroundBrightness, 100);
  StoreMusicLayer(DataStore::Instance(), settings);
  // The visualizer takes new settings between two frames.
  if (effects_) effects_->Music().ApplySettings(settings);
}

// Runs on the worker once per live frame; it talks to the keyboard through the command singleton
// and touches the UI thread only through posted page messages.
void LightPage::RunLiveFrameOnWorker() {
  KeyboardCommands& commands = KeyboardCommands::Instance();
  const bool ready = window_.AnyInterface() && window_.KeyboardConnected();
  if (!ready) {
    // A keyboard plugged in again is told of the stream before its next frame.
    if (keyboard_was_ready_) commands.RestartLiveColours();
    keyboard_was_ready_ = false;
    return;
  }
  keyboard_was_ready_ = true;
  LiveEffects* effects = live_;
  // Nothing is sent while the page is hidden, before the engines exist, or while they are stopped.
  if (!effects || !shown_ || !effects->Running()) return;
  const LiveEffects::Effect effect = effects->Chosen();
  if (effect == LiveEffects::Effect::None) return;
  const bool no_screen = effect == LiveEffects::Effect::Screen &&
                         effects->Screen().LastStatus() == ScreenLight::Status::NoScreen;
  // The status message is posted only when the no-screen state flips, not on every frame.
  if (no_screen != no_screen_shown_.exchange(no_screen))
    window_.PostPageMessage(ItemId(), kScreenStatusChanged);
  std::shared_ptr<const KeyLayout> layout;
  {
    std::lock_guard lock(layout_mutex_);
    layout = layout_;
  }
  // Frames wait for a layout snapshot and a keyboard view.
  if (!layout || !view_) return;

  if (FamilyOf(commands.DeviceType()) == CommandFamily::B) {
    // These keyboards animate their own music lights: they are sent the loudness only.
    if (effect != LiveEffects::Effect::Music) return;
    // The level goes out at the sampling interval the page offers (33, 66 or 99 ms).
    const auto now = std::chrono::steady_clock::now();
    // A frame less than the chosen interval after the last sent level is skipped; at 66 ms about
    // every other 33 ms frame goes out.
    if (now - last_level_sent_ < std::chrono::milliseconds(level_interval_ms_.load())) return;
    last_level_sent_ = now;
    for (const LayoutKey& key : layout->Keys())
      view_->SetKeyColor(static_cast<uint32_t>(key.code), kFamilyBMusicKeys);
    SendMusicLevel(commands, music_style_, effects->Music().Loudness(), sensitivity_);
  } else {
    LiveColourFrame frame;
    // Each key's colour is painted into both the outgoing frame and the preview, then the frame
    // goes to the keyboard.
    effects->Paint(*layout, frame, [this](int code, uint32_t colour) {
      view_->SetKeyColor(static_cast<uint32_t>(code), colour);
    });
    frame.Send(commands);
  }
  // The view repaints on the UI thread; one request at a time.
  if (!repaint_posted_.exchange(true)) window_.PostPageMessage(ItemId(), kRepaintView);
}

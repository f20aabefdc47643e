// The lighting page of the main window on the headless back end, with the simulated keyboard: what
// the page's controls change is stored in the active profile and reaches the keyboard through the
// worker's jobs; the music and screen effects stream their live colours from the worker's cycle.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/device/DeviceLink.h"
#include "app/device/KeyboardCommands.h"
#include "app/light/KeyColours.h"
#include "app/model/LightFeatures.h"
#include "app/pages/LightPage.h"
#include "app/shell/CurrentLanguage.h"
#include "app/shell/JobCodes.h"
#include "app/shell/KeyboardDlg.h"
#include "app/shell/MainWindowIds.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"
#include "platform/fake/FakeAudioCapture.h"
#include "platform/fake/FakeScreenCapture.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/MainWindowBackends.h"
#include "ui/core/Manager.h"
#include "ui/core/Notifications.h"
#include "ui/widgets/DListBox.h"
#include "ui/widgets/MComboBox.h"
#include "ui/widgets/MEdit.h"
#include "ui/widgets/MPanel.h"
#include "ui/widgets/MSlider.h"
#include "ui/widgets/MTabCtrl.h"
#include "ui/widgets/colour/CColorButton.h"
#include "ui/widgets/colour/CirclePalette.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

using LumoUI::CRect;
using P = LightPage;

// The folder that `Open` hands the window as its program folder before creating it.
const std::filesystem::path kProgramFolder = std::filesystem::path(KEYVANE_BINARY_DIR) / "bin";
constexpr int kLightingTab = 3;  // the lighting page's place in the tab strip
// Colours are stored with red in the low byte: the wheel test compares `colour & 0xFF` with the
// red slider's value.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// The worker's cycles are run by the test, on its own thread, and the busy dialog is not shown:
// the jobs the page queues behind it are recorded and queued as the window would.
class SteppedKeyboardDlg : public KeyboardDlg {
 public:
  // Records each code the page queues behind the busy dialog and queues it on the worker as the
  // window would. The slider test relies on `QueueUnlessWaiting` adding no second job while one
  // with the same code is still waiting.
  void QueuePageJob(int code, bool unless_waiting) override {
    queued_with_dialog.push_back(code);
    if (unless_waiting)
      Worker().QueueUnlessWaiting(code);
    else
      Worker().Queue(code);
  }
  // Cleared at the end of `Open`, so it only holds what a test's own actions queued.
  std::vector<int> queued_with_dialog;

 protected:
  // No worker thread is started: jobs run only when the test calls `Cycle`, for example through
  // `RunJobs`.
  void StartWorker() override {}
};

class LightPageTest : public testing::Test, protected MainWindowBackends {
 protected:
  LightPageTest() {
    SetCurrentLanguage(kLanguageEnglish);
    LumoUI::Manager::SetDeviceName(L"Keyvane");
  }
  // The window is closed and destroyed before the data store and the device link are closed.
  ~LightPageTest() override {
    if (dialog_) dialog_->Close();
    dialog_.reset();
    DataStore::Instance().Close();
    DeviceLink::Instance().Close();
  }

  platform::HeadlessWindows& Headless() {
    return static_cast<platform::HeadlessWindows&>(*windows_);
  }

  // The window serving the model of `device_type`, with the simulated keyboard by cable, on its
  // lighting page once the pages were loaded.
  void Open(int device_type = kActiveDeviceType) {
    // The headless window finds its device files under `kProgramFolder` only if it is set before
    // `CreateMainWindow`.
    folders_->SetProgramFolder(kProgramFolder);
    keyboard_.PlugMode(0);
    // Any other device type swaps the default simulated keyboard for a second one on the same bus
    // that answers with product id 0x0008, so the window serves that model; `Firmware()` then
    // reads this second keyboard.
    if (device_type != kActiveDeviceType) {
      // The simulated keyboard answers as the family A model of config.xml (0x1209:0x0008).
      keyboard_.UnplugMode(0);
      sim::SimulatedIdentity identity;
      identity.product_ids = {0x0008, 0, 0};
      family_a_keyboard_ = std::make_unique<sim::SimulatedKeyboard>(bus_, identity);
      family_a_keyboard_->PlugMode(0);
    }
    dialog_ = std::make_unique<SteppedKeyboardDlg>();
    dialog_->ServeDeviceType(device_type);
    ASSERT_TRUE(dialog_->CreateMainWindow());
    // The first jobs connect the keyboard, which the next line requires before the page is shown.
    RunJobs();
    ASSERT_TRUE(dialog_->KeyboardConnected());
    ShowLightingPage();
    Headless().PumpUntilIdle();
    page_ = PageOf(*dialog_);
    ASSERT_TRUE(page_ && page_->Model()) << "the lighting page did not load its modes";
    // Jobs queued while the window opened are forgotten, so the tests only check what their own
    // actions queue.
    dialog_->queued_with_dialog.clear();
  }

  static LightPage* PageOf(KeyboardDlg& dialog) {
    return dynamic_cast<LightPage*>(dialog.Page(PageId::kLighting));
  }

  sim::SimulatedFirmware& Firmware() {
    return family_a_keyboard_ ? family_a_keyboard_->Firmware() : keyboard_.Firmware();
  }

  // Selects the lighting tab as a click on it would.
  void ShowLightingPage() {
    // If the lighting tab is already selected, selecting it again is not relied on; the page is
    // switched to directly. The tests call this a second time to make the page show the stored
    // state again.
    if (dialog_->tab_control->GetSelectItem() == kLightingTab)
      dialog_->SwitchPage(kLightingTab);
    else
      dialog_->tab_control->SetSelectItem(kLightingTab);
    Headless().PumpUntilIdle();
  }

  // Runs the queued jobs and the messages they post, until none is left.
  void RunJobs() {
    // Capped at 20 rounds, so a job that keeps queuing more jobs cannot hang the test. Messages
    // are pumped before each look at the queue, because a cycle's posted messages can queue
    // further jobs.
    for (int i = 0; i < 20; ++i) {
      Headless().PumpUntilIdle();
      if (dialog_->Worker().Jobs().Empty()) break;
      dialog_->Worker().Cycle();
    }
    Headless().PumpUntilIdle();
  }

  LumoUI::MControl* Control(unsigned id) {
    // Controls are looked up in the lighting page's panel; if that page is not a panel, every
    // lookup gives null.
    auto* container = dynamic_cast<LumoUI::MPanel*>(dialog_->pages[PageId::kLighting]);
    return container ? container->GetControl(id) : nullptr;
  }
  template <class T>
  T* As(unsigned id) {
    return dynamic_cast<T*>(Control(id));
  }
  void Notify(unsigned id, unsigned code = LumoUI::NOTIFY_CLICKED, long lparam = 0) {
    // Calls the page's handler directly with the control id and notification code, without going
    // through the window's message routing.
    page_->OnMessage(id, code, 0, lparam);
  }
  void Release(unsigned slider, int value) {
    // A slider release is simulated by setting the value first and then sending the click
    // notification the page reacts to.
    As<LumoUI::MSlider>(slider)->SetProgress(value);
    Notify(slider);
  }
  void ChooseMode(int mode) {
    auto* list = As<LumoUI::DListBox>(P::kModeList);
    ASSERT_TRUE(list);
    // The row is found by its item data, the mode number, so the tests do not depend on where a
    // mode sits in the list.
    const int row = list->FindItemData(mode);
    ASSERT_GE(row, 0) << "mode " << mode << " is not listed";
    list->SetCurSel(row);
    Notify(P::kModeList);
  }
  LightRecord Row(int mode) {
    LightRecord row;
    // A missing row fails the test but still returns a default-built record, so the caller's
    // checks go on.
    EXPECT_TRUE(
        DataStore::Instance().GetLight(DataStore::Instance().GetActiveProfile(), mode, row));
    return row;
  }
  int CountJobs(int code) {
    const std::vector<int> codes = dialog_->Worker().Jobs().Codes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }

  std::unique_ptr<SteppedKeyboardDlg> dialog_;
  std::unique_ptr<sim::SimulatedKeyboard> family_a_keyboard_;
  LightPage* page_ = nullptr;
};

// The list shows 11 modes. Every mode's row in the new profile starts with colorful 1, colour 0xFF
// and direction 2, and mode 3 is active.
TEST_F(LightPageTest, ANewProfileListsEveryModeSeededWithTheDefaultModeActive) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto* list = As<LumoUI::DListBox>(P::kModeList);
  ASSERT_EQ(list->GetItemCount(), 11);
  EXPECT_EQ(list->GetItemText(0), L"Static");
  EXPECT_EQ(list->GetCurData(), 3);  // K104's default mode
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const LightRecord row = Row(static_cast<int>(list->GetItemData(i)));
    EXPECT_EQ(row.colorful, 1);
    EXPECT_EQ(row.color_value, 0xFF);
    EXPECT_EQ(row.direction, 2) << "family B starts at direction 2";
  }
  EXPECT_EQ(dialog_->keyboard_views.lighting != nullptr, true);
  EXPECT_GT(As<LumoUI::KeyboardCtrl>(P::kKeyboardView)->GetKeyCount(), 100);
}

TEST_F(LightPageTest, ChoosingAModeStoresItAndSendsItBehindTheBusyDialog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ChooseMode(1);
  EXPECT_EQ(DataStore::Instance().GetActiveLightMode(DataStore::Instance().GetActiveProfile()), 1);
  // Choosing a mode queues exactly one light write behind the busy dialog.
  EXPECT_EQ(dialog_->queued_with_dialog, std::vector<int>{kJobWriteLight});
  // Static has brightness but no speed: the page shows what the mode offers.
  EXPECT_TRUE(Control(P::kBrightnessSlider)->IsVisible());
  EXPECT_FALSE(Control(P::kSpeedSlider)->IsVisible());
  ChooseMode(2);
  RunJobs();
  // Mode 2 arrives at the firmware as 1, because family B sends the mode number minus one.
  EXPECT_EQ(Firmware().FeatureLight()[0], 1) << "family B sends mode - 1";
}

TEST_F(LightPageTest, TwoSliderReleasesBeforeTheSendMakeOneJobWithTheSecondValue) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Release(P::kBrightnessSlider, 2);
  Release(P::kBrightnessSlider, 4);
  // The second release finds the first write still waiting and adds no job; the store already
  // holds the second value.
  EXPECT_EQ(CountJobs(kJobWriteLight), 1);
  EXPECT_EQ(Row(3).brightness, 4);
  RunJobs();
  EXPECT_EQ(Firmware().FeatureLight()[1], 3) << "brightness 4 is sent as 3 in family B";
}

TEST_F(LightPageTest, AColourFieldShowsAndUsesTheNumberItHolds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ChooseMode(1);  // Static: the colour editor
  RunJobs();
  struct Case {
    const wchar_t* typed;
    const wchar_t* shown;
    int used;
  } cases[] = {{L"300", L"255", 255}, {L"-5", L"0", 0}, {L"17", L"17", 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed " << platform::ToUtf8(c.typed));
    auto* field = As<LumoUI::MEdit>(P::kRedField);
    ASSERT_TRUE(field);
    field->SetControlTitle(c.typed);
    Notify(P::kRedField, LumoUI::NOTIFY_TEXT_CHANGED);
    EXPECT_EQ(field->GetEditText(), c.shown);
    EXPECT_EQ(As<LumoUI::MSlider>(P::kRedSlider)->GetProgress(), c.used);
    // The red field sets the colour's low byte, and a typed colour turns the row's colorful flag
    // off.
    EXPECT_EQ(Row(1).color_value & 0xFF, c.used);
    EXPECT_EQ(Row(1).colorful, 0);
  }
}

TEST_F(LightPageTest, PresetButtonsStoreTheirIndexAndARowIndexBeyondTheButtonsIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ChooseMode(2);  // Breathing: the first preset row
  // The preset buttons have consecutive ids, so button 7 of the first row is `kColourfulPreset +
  // 7`, and its index is stored as colorindex.
  Notify(P::kColourfulPreset + 7);
  EXPECT_EQ(Row(2).colorindex, 7);
  ShowLightingPage();
  EXPECT_EQ(As<LumoUI::CColorButton>(P::kColourfulPreset + 7)->GetCheck(), 1);
  // A stored index past the row (another program wrote it) must not reach the next row's buttons.
  LightRecord row = Row(2);
  // Index 9 lies past the first preset row, so the id `kColourfulPreset + 9` would land on a
  // button of the next row.
  row.colorindex = 9;
  ASSERT_TRUE(DataStore::Instance().UpdateLight(row.profile, row.mode, row));
  auto* black = As<LumoUI::CColorButton>(P::kBlackPreset);  // 84 + 9
  ASSERT_TRUE(black);
  ShowLightingPage();
  EXPECT_EQ(black->GetCheck(), 0) << "a button of the next row was checked";
  // Showing the page leaves the stored out-of-range index as it is; it only keeps it from checking
  // another button.
  EXPECT_EQ(Row(2).colorindex, 9);
}

TEST_F(LightPageTest, TheWheelsColourIsStoredShownAndSent) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ChooseMode(1);  // Static: the colour editor
  RunJobs();
  auto* wheel = As<LumoUI::CirclePalette>(P::kWheel);
  ASSERT_TRUE(wheel && wheel->IsVisible());
  const CRect r = wheel->GetRect();
  // 30 pixels in from the wheel's left edge at its vertical middle, which is on the wheel; the
  // corner click below is outside its circle.
  const platform::Point point{r.left + 30, (r.top + r.bottom) / 2};
  Headless().MoveMouse(dialog_->GetSafeHwnd(), point);
  Headless().Click(dialog_->GetSafeHwnd(), point, platform::HeadlessWindows::Button::Left);
  Headless().PumpUntilIdle();
  const uint32_t colour = wheel->GetSelectColor();
  ASSERT_NE(colour, 0u);
  // One click stores the colour, sets colorful to 0, moves the red slider to the colour's low
  // byte, shows the colour on the current-colour button and queues one light write.
  EXPECT_EQ(static_cast<uint32_t>(Row(1).color_value), colour);
  EXPECT_EQ(Row(1).colorful, 0);
  EXPECT_EQ(As<LumoUI::MSlider>(P::kRedSlider)->GetProgress(), static_cast<int>(colour & 0xFF));
  EXPECT_EQ(As<LumoUI::CColorButton>(P::kCurrentColour)->GetColor(), colour);
  EXPECT_EQ(CountJobs(kJobWriteLight), 1);
  // A click beyond the wheel's reach changes nothing.
  Headless().Click(dialog_->GetSafeHwnd(), {r.left + 1, r.top + 1},
                   platform::HeadlessWindows::Button::Left);
  Headless().PumpUntilIdle();
  EXPECT_EQ(static_cast<uint32_t>(Row(1).color_value), colour);
}

TEST_F(LightPageTest, TheGainSliderStoresFiveTimesItsValue) {
  // Device type 101 is served by the family A keyboard that `Open` plugs in.
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(5);  // the music mode of the family A model
  EXPECT_TRUE(Control(P::kGain)->IsVisible());
  Release(P::kGain, 40);
  MusicLayerRecord layer;
  ASSERT_TRUE(DataStore::Instance().GetMusicLayer(1, layer));
  // The slider value 40 is stored five times over, as 200, in music layer 1 and in the running
  // music engine's settings.
  EXPECT_EQ(layer.fore_amplitude, 200);
  ASSERT_TRUE(page_->Effects());
  EXPECT_EQ(page_->Effects()->Music().Settings().gain, 200);
}

TEST_F(LightPageTest, PaintedKeysAreStoredAndSentAsThePerKeySet) {
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(6);  // per-key colours
  RunJobs();
  auto* view = As<LumoUI::KeyboardCtrl>(P::kKeyboardView);
  ASSERT_EQ(view->GetKeyboardCtrlMode(), LumoUI::KeyboardCtrl::kModeKeyColors);
  Notify(P::kDefaultColourFirst + 1);  // red
  EXPECT_EQ(view->GetCustomColor(), kRed);
  // The keys are found by their codes in the view's key list, and each is clicked at the centre of
  // its screen rectangle.
  const uint32_t keys[] = {0x04, 0x05, 0x06};  // A, B, C
  for (const uint32_t code : keys) {
    LumoUI::KEY_INFO* key = nullptr;
    for (LumoUI::KEY_INFO* k : view->GetKeyItems())
      if (k->code == code) key = k;
    ASSERT_TRUE(key);
    const CRect r = view->GetKeyScreenRect(*key);
    const platform::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    Headless().MoveMouse(dialog_->GetSafeHwnd(), centre);
    Headless().Click(dialog_->GetSafeHwnd(), centre, platform::HeadlessWindows::Button::Left);
    Headless().PumpUntilIdle();
    EXPECT_EQ(view->GetKeyColor(code), kRed);
  }
  // Each painted key queues its own job: three clicks give three jobs, not one.
  EXPECT_EQ(CountJobs(kJobWriteKeyColours), 3);
  RunJobs();
  const KeyLayout& layout = dialog_->GetDeviceFile().Layout();
  for (const uint32_t code : keys)
    EXPECT_EQ(Firmware().KeyColour(layout.ColourPosition(static_cast<int>(code))), kRed)
        << "key " << code;
  // The store holds a colour for every key in the view, not only for the three painted ones.
  EXPECT_EQ(LoadKeyColours(DataStore::Instance()).size(), view->GetKeyItems().size());
}

TEST_F(LightPageTest, TheSlotBoxSendsItsReportFromTheWorker) {
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(6);
  RunJobs();
  const size_t before = Firmware().Reports().size();
  As<LumoUI::MComboBox>(P::kSlotBox)->SetCurSel(2);
  Notify(P::kSlotBox);
  // The report count is unchanged right after the notification, so the slot report was not sent on
  // the UI thread.
  EXPECT_EQ(Firmware().Reports().size(), before) << "the UI thread sent a report";
  EXPECT_EQ(CountJobs(kJobSelectKeySlot), 1);
  RunJobs();
  // The slot index chosen in the box, 2, is carried in byte 4 of the custom mode report.
  EXPECT_EQ(Firmware().FeatureLight()[4], 2) << "slot index 2 in the custom mode report";
}

class LightPageEffectTest : public LightPageTest {
 protected:
  // The window goes while the fake captures its engines use are still installed.
  ~LightPageEffectTest() override {
    if (dialog_) dialog_->Close();
    dialog_.reset();
  }

  std::shared_ptr<platform::FakeScreenCapture> screen_ =
      std::make_shared<platform::FakeScreenCapture>();
  // Installed for the fixture's life; each test sets the fake's painter or state before or during
  // the test.
  platform::ScopedBackend<platform::ScreenCapture> installed_screen_{screen_};
  std::shared_ptr<platform::FakeAudioCapture> audio_ =
      std::make_shared<platform::FakeAudioCapture>();
  platform::ScopedBackend<platform::AudioCapture> installed_audio_{audio_};
};

TEST_F(LightPageEffectTest, TheScreenEffectStreamsTheScreensColoursUntilAnotherModeIsChosen) {
  // The left half of the screen is 0xFF0000 and the right half 0xFF. Esc, on the left, is expected
  // as kRed (0x0000FF) and the right arrow as kBlue (0xFF0000), so the two values trade places
  // between the screen's pixels and the keyboard's colours.
  screen_->SetPainter([](int x, int, int width, int) { return x < width / 2 ? 0xFF0000u : 0xFFu; });
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(7);
  EXPECT_TRUE(dialog_->Worker().Jobs().Empty()) << "the screen effect queues no light write";
  ASSERT_TRUE(page_->Effects());
  // The sampler runs on its own timing, so the test waits for at least one pass before a cycle can
  // send a frame built from it.
  ASSERT_TRUE(WaitUntil([&] { return page_->Effects()->Screen().Passes() > 0; }));
  dialog_->Worker().Cycle();  // one live frame
  Headless().PumpUntilIdle();
  ASSERT_GE(Firmware().LiveFrames(), 1);
  EXPECT_TRUE(Firmware().LiveStarted());
  const KeyLayout& layout = dialog_->GetDeviceFile().Layout();
  EXPECT_EQ(Firmware().LiveColour(layout.ColourPosition(0x29)), kRed) << "Esc, top left";
  EXPECT_EQ(Firmware().LiveColour(layout.ColourPosition(0x4F)), kBlue) << "right arrow";
  auto* view = As<LumoUI::KeyboardCtrl>(P::kKeyboardView);
  EXPECT_EQ(view->GetKeyboardCtrlMode(), LumoUI::KeyboardCtrl::kModeAppColors);
  EXPECT_EQ(view->GetKeyColor(0x29), kRed);

  // Another page: the screen is no longer read; back on the page it is again.
  dialog_->SwitchPage(1);
  // Leaving the page stops the effect, and showing the page again restarts it.
  EXPECT_EQ(page_->Effects()->Chosen(), LiveEffects::Effect::None);
  ShowLightingPage();
  EXPECT_EQ(page_->Effects()->Chosen(), LiveEffects::Effect::Screen);

  ChooseMode(0);
  RunJobs();
  EXPECT_EQ(page_->Effects()->Chosen(), LiveEffects::Effect::None);
  const int frames = Firmware().LiveFrames();
  dialog_->Worker().Cycle();
  // After another mode is chosen, a further cycle sends no live frame.
  EXPECT_EQ(Firmware().LiveFrames(), frames) << "frames went on after the effect was left";
}

TEST_F(LightPageEffectTest, WhereNoScreenCanBeReadThePageSaysSoOnceTheSamplerFindsOut) {
  screen_->SetNoDisplay(true);
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(7);
  ASSERT_TRUE(page_->Effects());
  ASSERT_TRUE(WaitUntil([&] {
    return page_->Effects()->Screen().LastStatus() == ScreenLight::Status::NoScreen;
  })) << "the sampler never tried the screen";
  dialog_->Worker().Cycle();
  Headless().PumpUntilIdle();
  EXPECT_TRUE(Control(P::kScreenStatus)->IsVisible()) << "the page does not say it";
  // With no screen to read, nothing is sent, rather than a black frame.
  EXPECT_EQ(Firmware().LiveFrames(), 0) << "black was sent for a screen that cannot be read";

  // A screen that can be read again takes the text away.
  screen_->SetPainter([](int, int, int, int) { return 0xFF0000u; });
  // The painter is set before the display comes back, so the first pass already reads the new
  // colours.
  screen_->SetNoDisplay(false);
  ASSERT_TRUE(WaitUntil([&] { return page_->Effects()->Screen().Passes() > 0; }));
  dialog_->Worker().Cycle();
  Headless().PumpUntilIdle();
  EXPECT_FALSE(Control(P::kScreenStatus)->IsVisible());
}

TEST_F(LightPageEffectTest, APluggedAgainKeyboardIsToldOfTheStreamAgain) {
  screen_->SetPainter([](int, int, int, int) { return 0xFF0000u; });
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(7);
  ASSERT_TRUE(WaitUntil([&] { return page_->Effects()->Screen().Passes() > 0; }));
  dialog_->Worker().Cycle();
  ASSERT_TRUE(KeyboardCommands::Instance().LiveColoursStarted());
  // Unplugging and queueing the removal job clears the command layer's record that live colours
  // were started.
  family_a_keyboard_->UnplugMode(0);
  dialog_->Worker().Queue(kJobDeviceRemoved);
  RunJobs();
  dialog_->Worker().Cycle();
  EXPECT_FALSE(KeyboardCommands::Instance().LiveColoursStarted());
  family_a_keyboard_->PlugMode(0);
  dialog_->Worker().Queue(kJobDeviceArrived);
  RunJobs();
  ShowLightingPage();
  const int passes = page_->Effects()->Screen().Passes();
  // Waits for a pass taken after the keyboard came back, so the cycle below has a frame to send.
  ASSERT_TRUE(WaitUntil([&] { return page_->Effects()->Screen().Passes() > passes; }));
  // Only the reports sent by the next cycle are kept, so the first one can be checked.
  Firmware().ClearReports();
  dialog_->Worker().Cycle();
  const auto reports = Firmware().Reports();
  ASSERT_FALSE(reports.empty());
  // After a re-plug the stream is started again before frames are sent.
  EXPECT_EQ(reports.front().bytes[1], 0xF0) << "the start report comes first";
}

TEST_F(LightPageEffectTest, FamilyBIsSentTheLoudnessInsteadOfFrames) {
  ASSERT_NO_FATAL_FAILURE(Open());  // K104 by cable
  ChooseMode(9);
  EXPECT_TRUE(Control(P::kStyle)->IsVisible());
  EXPECT_FALSE(Control(P::kGain)->IsVisible());
  ASSERT_TRUE(page_->Effects());
  platform::AudioPacket loud;
  loud.channels = 2;
  loud.sample_rate = 48000;
  // 960 interleaved samples over 2 channels give 480 frames per channel, 10 ms at 48000 Hz, all at
  // level 0.8.
  loud.samples.assign(960, 0.8f);
  ASSERT_TRUE(WaitUntil([&] {
    // A packet is queued on every poll, because the engine may read packets before the test starts
    // waiting.
    audio_->Queue(loud);
    return page_->Effects()->Music().Loudness() > 0;
  })) << "the visualizer heard nothing";
  dialog_->Worker().Cycle();
  EXPECT_GT(Firmware().MusicLevel(), 0);
  EXPECT_EQ(Firmware().MusicStyle(), 1);
  // Family B gets a loudness level and style 1 from the cycle, and no live frames.
  EXPECT_EQ(Firmware().LiveFrames(), 0) << "family B takes no live frames";
}

TEST_F(LightPageEffectTest, ClosingTheWindowStopsTheEngines) {
  ASSERT_NO_FATAL_FAILURE(Open(101));
  ChooseMode(5);
  ASSERT_TRUE(page_->Effects() && page_->Effects()->Running());
  // Closing the window stops the effect engines that mode 5 started.
  dialog_->Close();
  EXPECT_FALSE(page_->Effects()->Running());
}

}  // namespace

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "app/light/LightModel.h"
#include "app/light/LiveEffects.h"
#include "app/model/KeyLayout.h"
#include "app/shell/KeyboardCtrlView.h"
#include "app/shell/MainWindowPage.h"

class KeyboardDlg;
namespace LumoUI {
class DListBox;
class KeyboardCtrl;
class MControl;
class MComboBox;
class MEdit;
class MSlider;
class CCheckButton;
class CRadioButton;
}  // namespace LumoUI

// The lighting page: the model's light effects with their brightness, speed, direction, colour or
// colourful mode and area colours, per-key colours painted on the keyboard view, and the music
// and screen effects, whose live colours the worker streams. Every change is stored in the active
// profile at once (LightModel) and sent through the worker's light jobs.
//
// Threads: the UI thread runs the controls; the worker runs ReloadOnWorker (which only asks the UI
// thread to load) and RunLiveFrameOnWorker, which reads the layout snapshot and the chosen effect.
class LightPage : public MainWindowPage {
 public:
  // Control ids (the window's dispatch ranges name them).
  static constexpr unsigned kModeList = 71;
  static constexpr unsigned kKeyboardView = 72;
  static constexpr unsigned kSlotLabel = 73;
  static constexpr unsigned kBrightnessText = 74, kBrightnessSlider = 75;
  static constexpr unsigned kSpeedText = 76, kSpeedSlider = 77;
  static constexpr unsigned kDirectionText = 78;
  static constexpr unsigned kLeft = 79, kRight = 80, kTop = 81, kBottom = 82;
  static constexpr unsigned kPresetRow1Text = 83, kColourfulPreset = 84, kPresetRow1First = 85;
  static constexpr unsigned kPresetRow2Text = 92, kBlackPreset = 93, kPresetRow2First = 94;
  static constexpr unsigned kSlotBox = 101, kApplyButton = 102;
  static constexpr unsigned kCurrentColour = 103, kColourfulBox = 104;
  static constexpr unsigned kWheelText = 105, kWheelArea = 106, kWheel = 107;
  static constexpr unsigned kRedText = 108, kRedSlider = 111, kRedField = 114;
  static constexpr unsigned kDefaultColourFirst = 117, kDefaultColourLast = 125;
  static constexpr unsigned kBarSchemeText = 126, kBarScheme = 127, kGainText = 128, kGain = 129;
  static constexpr unsigned kBackgroundText = 130, kBackgroundScheme = 131;
  static constexpr unsigned kBackgroundBrightnessText = 132, kBackgroundBrightness = 133;
  static constexpr unsigned kStyleText = 134, kStyle = 135, kSensitivityText = 136;
  static constexpr unsigned kSensitivity = 137, kIntervalText = 138, kInterval = 139;
  static constexpr unsigned kAreaFirst = 148, kAreaLast = 195;  // 6 x (text + 7 buttons)
  static constexpr unsigned kScreenStatus = 199;

  // Codes the page posts to itself (KeyboardDlg::PostPageMessage).
  static constexpr long kLoadModes = 1;
  static constexpr long kRepaintView = 2;
  static constexpr long kScreenStatusChanged = 3;

  explicit LightPage(KeyboardDlg& window);
  ~LightPage() override;

  unsigned ItemId() const override;
  void InitUI(LumoUI::MPanel& container) override;
  void UISize(LumoUI::CRect client) override;
  void OnShow(bool shown) override;
  bool HandlesControl(unsigned id) const override;
  long OnMessage(unsigned id, unsigned code, unsigned value, long lparam) override;
  void OnConfigurationLoaded() override;
  void ReloadOnWorker() override;
  void RunLiveFrameOnWorker() override;
  void OnPageMessage(long code) override;
  void OnWindowClosing() override;
  bool RunJob(int code) override;

  // Empties the mode list and fills it for the active profile (seeding a profile without rows),
  // then shows the active mode.
  void LoadLightModes();
  const LightModel* Model() const { return model_.get(); }
  LiveEffects* Effects() { return effects_.get(); }

 private:
  void CreateControls(LumoUI::MPanel& container);
  void ApplyLightMode();
  void SelectMode();
  void ShowColour(uint32_t colour);
  // A colour from the wheel, the sliders, the fields or a colour button.
  void SetColour(uint32_t colour);
  void SetColourful(bool colourful, bool by_box);
  void ChangeSlider(unsigned id, int value);
  void ChangeField(unsigned id);
  void ChangeMusic(unsigned id);
  void SaveKeyColours();
  void SelectKeySlot();
  void AfterChange(const LightChange& change);
  void QueueLightWrite();
  void ShowSpecialEffect(int features);
  void Show(unsigned id, bool shown);
  LumoUI::MControl* Control(unsigned id) const;
  bool FamilyB() const;

  KeyboardDlg& window_;
  LumoUI::MPanel* container_ = nullptr;
  LumoUI::KeyboardCtrl* view_ = nullptr;
  std::unique_ptr<KeyboardCtrlView> view_filler_;
  std::unique_ptr<LightModel> model_;
  int features_ = 0;  // the current mode's feature bits
  // Made with the first effect chosen; published to the worker through `live_`, which stays set
  // until the page goes.
  std::unique_ptr<LiveEffects> effects_;
  std::atomic<LiveEffects*> live_{nullptr};

  // Read by the worker.
  std::mutex layout_mutex_;
  std::shared_ptr<const KeyLayout> layout_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> repaint_posted_{false};
  // Whether the page says that no screen can be read (set on the worker, shown on the UI thread).
  std::atomic<bool> no_screen_shown_{false};
  std::atomic<int> music_style_{1};
  std::atomic<int> sensitivity_{100};
  std::atomic<int> level_interval_ms_{33};
  std::chrono::steady_clock::time_point last_level_sent_;  // worker only
  bool keyboard_was_ready_ = false;                        // worker only
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/light/LightRows.h"

// What a change of the lighting page asks of the window.
struct LightChange {
  enum class Outcome {
    Sent,       // stored; the keyboard gets it with the next light write (job 7)
    Stored,     // stored only (a colour chosen in the per-key mode, a special mode selected)
    Unchanged,  // refused or nothing to change; `reason` says why when refused
  };
  Outcome outcome = Outcome::Unchanged;
  bool mode_changed = false;  // the keyboard must be told the mode first (ForgetLightMode)
  std::string reason;

  bool NeedsSend() const { return outcome == Outcome::Sent; }
  bool Refused() const { return !reason.empty(); }
};

// The light settings of one profile as the lighting page and keyvanectl change them: the mode list
// for the model and connection, the current mode and its row, and one setter per control. Every
// setter stores at once (every choice is kept per profile) and says whether to send. Out-of-range
// values are refused and change nothing; the colour fields hold their values to 0..255 instead.
class LightModel {
 public:
  static constexpr int kDirectionMax = 3;
  static constexpr int kPresetCount = 7;
  // A preset row's index: 0 its first button (rotating colours or black), 1 to 7 the presets.
  static constexpr int kColourIndexMax = 7;
  static constexpr int kAreaCount = 6;

  LightModel(DataStore& store, const LightInfo& info, int device_type, int connection_mode);

  // Seeds a profile that has no rows, reads the list and makes the active mode current (the first
  // listed mode when the active one is not listed). False when the profile lists no mode.
  bool Load(int profile);

  int Profile() const { return profile_; }
  const std::vector<LightRecord>& Modes() const { return modes_; }
  int CurrentMode() const { return current_mode_; }
  // The stored row of the current mode; none before Load or when it went missing.
  std::optional<LightRecord> Current() const;
  int BrightnessMax() const { return info_.brightness_max; }
  int SpeedMax() const { return info_.speed_max; }

  // A colour field's number as the field shows and uses it.
  static int HeldColourComponent(long long typed);
  // red + 256 green + 65536 blue of three colour fields, each held to 0..255.
  static uint32_t ColourOfFields(long long red, long long green, long long blue);

  LightChange SelectMode(int mode);
  LightChange SetBrightness(int brightness);
  LightChange SetSpeed(int speed);
  // The stored direction: family A 0 (left) or 1 (right), family B 1 (left) or 2 (right).
  LightChange SetDirection(int direction);
  // A button of a preset row (0 to kColourIndexMax).
  LightChange SetColourIndex(int index);
  // A colour from the wheel, the sliders, the fields or a colour button: clears colourful.
  LightChange SetColour(uint32_t colour);
  // The colourful box. Cleared by the box itself the colour becomes red; cleared by picking a
  // colour it stays.
  LightChange SetColourful(bool colourful, bool by_box = true);
  // The areas mode: area 1 to 6 takes preset colour 0 to 6.
  LightChange SetAreaColour(int area, int preset);
  // The stored preset index of an area, -1 outside 1 to 6.
  static int AreaColour(const LightRecord& row, int area);

 private:
  // Reads the current row for a change; refuses when the mode lacks `feature`.
  std::optional<LightRecord> RowFor(int feature, const char* what, LightChange& change) const;
  LightChange Store(const LightRecord& row) const;

  DataStore& store_;
  LightInfo info_;
  int device_type_;
  int connection_mode_;
  int profile_ = 0;
  std::vector<LightRecord> modes_;
  int current_mode_ = 0;
};

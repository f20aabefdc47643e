/*
 * Edits the light rows of one profile's modes and reports through LightChange whether a change was
 * stored and whether it needs sending. Load must run first: it seeds the rows, lists the modes
 * offered on the connection and picks the current one. Each setter fetches the current row through
 * RowFor, checks its value's range, changes one field and writes through Store. Any refusal sets a
 * reason and returns before an outcome is assigned.
 */
#include "app/light/LightModel.h"

#include <algorithm>

#include "app/device/CommandFamily.h"
#include "app/model/LightFeatures.h"

namespace {

// Where the areas mode keeps each area's preset index: a nibble of speed, direction or colorindex.
struct AreaNibble {
  // Pointer to member, so one table can choose which int field of a LightRecord holds an area's
  // nibble.
  int LightRecord::*field;
  int shift;
};
// Area 1 is the high nibble of speed and area 6 its low nibble. Areas 2 and 3 share direction, and
// areas 4 and 5 share colorindex.
constexpr AreaNibble kAreaNibbles[6] = {
    {&LightRecord::speed, 4},      {&LightRecord::direction, 0},  {&LightRecord::direction, 4},
    {&LightRecord::colorindex, 0}, {&LightRecord::colorindex, 4}, {&LightRecord::speed, 0},
};

// Builds a message such as "speed 9 is outside 0 to 4".
std::string OutOfRange(const char* what, int value, int low, int high) {
  return std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) +
         " to " + std::to_string(high);
}

}  // namespace

LightModel::LightModel(DataStore& store, const LightInfo& info, int device_type,
                       int connection_mode)
    : store_(store), info_(info), device_type_(device_type), connection_mode_(connection_mode) {}

bool LightModel::Load(int profile) {
  profile_ = profile;
  // Seeding before reading makes sure the profile has rows to list.
  SeedLightRows(store_, profile, info_, device_type_);
  std::vector<LightRecord> rows;
  store_.GetLights(profile, rows);
  modes_ = ListedLightModes(rows, connection_mode_);
  const auto current = ListedOrFirst(modes_, store_.GetActiveLightMode(profile));
  // With no listed mode, current_mode_ becomes 0 and Load returns false.
  current_mode_ = current ? current->mode : 0;
  return current.has_value();
}

std::optional<LightRecord> LightModel::Current() const {
  LightRecord row;
  // A profile_ of 0 gives no row, so every setter refuses.
  if (profile_ == 0 || !store_.GetLight(profile_, current_mode_, row)) return std::nullopt;
  return row;
}

int LightModel::HeldColourComponent(long long typed) {
  // A typed -3 becomes 0, and 300 becomes 255.
  return static_cast<int>(std::clamp<long long>(typed, 0, 255));
}

uint32_t LightModel::ColourOfFields(long long red, long long green, long long blue) {
  // Worked example: red 1, green 2, blue 3 give 0x030201.
  return static_cast<uint32_t>(HeldColourComponent(red) + 256 * HeldColourComponent(green) +
                               65536 * HeldColourComponent(blue));
}

LightChange LightModel::SelectMode(int mode) {
  LightChange change;
  const auto listed = std::find_if(modes_.begin(), modes_.end(),
                                   [mode](const LightRecord& row) { return row.mode == mode; });
  // Only modes that Load listed for this connection can be chosen.
  if (listed == modes_.end()) {
    change.reason = "the keyboard offers no light mode " + std::to_string(mode) + " here";
    return change;
  }
  if (!store_.SetActiveLight(profile_, mode)) {
    change.reason = "the light mode could not be stored";
    return change;
  }
  current_mode_ = mode;
  // The music and screen modes are driven by their own colour streams, not by a light setting.
  const bool streamed = (listed->config_func & (kLightMusic | kLightScreen)) != 0 &&
                        (listed->config_func & kLightPerKey) == 0;
  // Music and screen modes without per-key lighting are only stored, with mode_changed false;
  // every other mode is marked to be sent.
  change.outcome = streamed ? LightChange::Outcome::Stored : LightChange::Outcome::Sent;
  change.mode_changed = !streamed;
  return change;
}

std::optional<LightRecord> LightModel::RowFor(int feature, const char* what,
                                              LightChange& change) const {
  auto row = Current();
  if (!row) {
    change.reason = "there is no current light mode";
    return std::nullopt;
  }
  // A feature of 0 skips the check. Features are ORed together, so a mode that has any one of them
  // passes.
  if (feature != 0 && (row->config_func & feature) == 0) {
    change.reason = "light mode " + std::to_string(row->mode) + " has no " + what;
    return std::nullopt;
  }
  return row;
}

LightChange LightModel::Store(const LightRecord& row) const {
  LightChange change;
  // The row's own profile and mode fields choose which stored row is updated.
  if (!store_.UpdateLight(row.profile, row.mode, row)) {
    change.reason = "the light setting could not be stored";
    return change;
  }
  change.outcome = LightChange::Outcome::Sent;
  return change;
}

LightChange LightModel::SetBrightness(int brightness) {
  LightChange change;
  auto row = RowFor(kLightBrightness, "brightness", change);
  if (!row) return change;
  if (brightness < 0 || brightness > info_.brightness_max) {
    change.reason = OutOfRange("brightness", brightness, 0, info_.brightness_max);
    return change;
  }
  row->brightness = brightness;
  return Store(*row);
}

LightChange LightModel::SetSpeed(int speed) {
  LightChange change;
  auto row = RowFor(kLightSpeed, "speed", change);
  if (!row) return change;
  if (speed < 0 || speed > info_.speed_max) {
    change.reason = OutOfRange("speed", speed, 0, info_.speed_max);
    return change;
  }
  row->speed = speed;
  return Store(*row);
}

LightChange LightModel::SetDirection(int direction) {
  LightChange change;
  auto row = RowFor(kLightDirectionLeftRight | kLightDirectionTopBottom, "direction", change);
  if (!row) return change;
  if (direction < 0 || direction > kDirectionMax) {
    change.reason = OutOfRange("direction", direction, 0, kDirectionMax);
    return change;
  }
  row->direction = direction;
  return Store(*row);
}

LightChange LightModel::SetColourIndex(int index) {
  LightChange change;
  auto row = RowFor(kLightPresetRow1 | kLightPresetRow2, "preset colours", change);
  if (!row) return change;
  if (index < 0 || index > kColourIndexMax) {
    change.reason = OutOfRange("colour index", index, 0, kColourIndexMax);
    return change;
  }
  row->colorindex = index;
  return Store(*row);
}

LightChange LightModel::SetColour(uint32_t colour) {
  LightChange change;
  auto row = RowFor(kLightColourEditor | kLightCurrentColour | kLightPerKey, "colour", change);
  if (!row) return change;
  if (colour > 0xFFFFFF) {
    change.reason = "a colour has three bytes";
    return change;
  }
  row->color_value = static_cast<int>(colour);
  // Storing a fixed colour turns the colourful setting off.
  row->colorful = 0;
  change = Store(*row);
  // In the per-key mode a colour only chooses what the next clicked key gets.
  if (change.NeedsSend() && (row->config_func & kLightPerKey) != 0)
    change.outcome = LightChange::Outcome::Stored;
  return change;
}

LightChange LightModel::SetColourful(bool colourful, bool by_box) {
  LightChange change;
  auto row = RowFor(kLightCurrentColour, "colourful setting", change);
  if (!row) return change;
  row->colorful = colourful ? 1 : 0;
  // Only switching colourful off from the box resets the colour to the default.
  if (!colourful && by_box) row->color_value = static_cast<int>(kDefaultLightColour);
  return Store(*row);
}

LightChange LightModel::SetAreaColour(int area, int preset) {
  LightChange change;
  auto row = RowFor(kLightAreas, "areas", change);
  if (!row) return change;
  if (area < 1 || area > kAreaCount || preset < 0 || preset >= kPresetCount) {
    change.reason = "areas are 1 to 6 and their colours 0 to 6";
    return change;
  }
  const AreaNibble nibble = kAreaNibbles[area - 1];
  int& field = (*row).*nibble.field;
  // Worked example: area 3 uses direction at shift 4, so preset 5 with direction 0x12 gives 0x02 |
  // 0x50 = 0x52, and the other nibble is kept.
  field = (field & ~(0xF << nibble.shift)) | (preset << nibble.shift);
  return Store(*row);
}

int LightModel::AreaColour(const LightRecord& row, int area) {
  // An area outside 1..6 reads as -1.
  if (area < 1 || area > kAreaCount) return -1;
  const AreaNibble nibble = kAreaNibbles[area - 1];
  return (row.*nibble.field >> nibble.shift) & 0xF;
}

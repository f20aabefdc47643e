// The light settings of a profile: seeding, the mode list per connection, the values the controls
// may store, and what each family sends for them, against the simulated keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/app/light/LightFixture.h"

namespace {

using Kind = sim::SimReport::Kind;

class LightModelTest : public LightFixture {};

// Profile 1 is seeded for family A and profile 2 for family B. Each gets twelve rows with
// brightness 4 and speed 2 taken from the catalogue defaults, and each row's config_func is its
// mode's attribute. Direction is 2 only for family B. The active mode becomes the default mode, 3.
TEST_F(LightModelTest, AProfileWithoutRowsIsSeededWithTheModelsDefaults) {
  for (int profile : {1, 2}) {
    const int device_type = profile == 1 ? kFamilyA : kFamilyB;
    SCOPED_TRACE(device_type);
    ASSERT_TRUE(SeedLightRows(store_, profile, TestLightInfo(), device_type));
    std::vector<LightRecord> rows;
    ASSERT_EQ(store_.GetLights(profile, rows), 12);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].mode, static_cast<int>(i) + 1);
      EXPECT_EQ(rows[i].colorful, 1);
      EXPECT_EQ(rows[i].color_value, 0xFF);
      EXPECT_EQ(rows[i].brightness, 4);
      EXPECT_EQ(rows[i].speed, 2);
      EXPECT_EQ(rows[i].direction, device_type == kFamilyB ? 2 : 0);
      EXPECT_EQ(rows[i].config_func, TestLightInfo().modes[i].attribute);
    }
    EXPECT_EQ(store_.GetActiveLightMode(profile), 3);
  }
}

// Seeding a profile that already has rows changes nothing: there are still twelve rows, and the
// brightness set before seeding stays 1.
TEST_F(LightModelTest, AProfileWithRowsKeepsThem) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SetBrightness(1).NeedsSend());
  ASSERT_TRUE(SeedLightRows(store_, 1, TestLightInfo(), kFamilyB));
  EXPECT_EQ(store_.CountLights(1), 12);
  EXPECT_EQ(model.Current()->brightness, 1);
}

// Connection mode 0 lists all twelve modes; modes 1 and 2 drop mode 9 alone, leaving eleven. Each
// pass unplugs its connection before the next case connects again.
TEST_F(LightModelTest, TheMusicModeAloneIsHiddenOnAWirelessLink) {
  struct Case {
    int connection_mode;
    bool music_alone_listed;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.connection_mode);
    LightModel& model = Load(kFamilyB, c.connection_mode);
    std::vector<int> modes;
    for (const LightRecord& row : model.Modes())
      modes.push_back(row.mode);
    EXPECT_EQ(std::count(modes.begin(), modes.end(), 9), c.music_alone_listed ? 1 : 0);
    EXPECT_EQ(std::count(modes.begin(), modes.end(), 12), 1);  // music with brightness stays
    EXPECT_EQ(modes.size(), c.music_alone_listed ? 12u : 11u);
    keyboard_.UnplugMode(c.connection_mode);
  }
}

// Typed values are clamped to 0..255 rather than wrapped, so even 2^40 shows as 255.
TEST_F(LightModelTest, ColourFieldsHoldTheirValuesToOneByte) {
  struct Case {
    long long typed;
    int shown;
  };
  for (const Case& c : {Case{300, 255}, Case{-5, 0}, Case{0, 0}, Case{255, 255}, Case{128, 128},
                        Case{1LL << 40, 255}}) {
    EXPECT_EQ(LightModel::HeldColourComponent(c.typed), c.shown) << c.typed;
  }
  // The fields clamp to 255, 0 and 16, and the first field goes in the low byte: 0xFF | 0 << 8 |
  // 16 << 16 = 0x1000FF.
  EXPECT_EQ(LightModel::ColourOfFields(300, -5, 16), 0x1000FFu);
}

// The areas row of mode 11 is kept for the last checks; the refused cases run on mode 4. For every
// case the change is refused, nothing is to be sent, the fields are unchanged and the active mode
// stays 4.
TEST_F(LightModelTest, RefusedValuesChangeNothing) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_FALSE(model.SelectMode(11).Refused());  // areas: brightness only
  const LightRecord areas = *model.Current();
  ASSERT_FALSE(model.SelectMode(4).Refused());  // brightness, speed, colour, second preset row
  const LightRecord before = *model.Current();
  struct Case {
    const char* what;
    std::function<LightChange(LightModel&)> change;
  };
  const Case cases[] = {
      {"brightness above the maximum", [](LightModel& m) { return m.SetBrightness(5); }},
      {"negative brightness", [](LightModel& m) { return m.SetBrightness(-1); }},
      {"speed above the maximum", [](LightModel& m) { return m.SetSpeed(9); }},
      {"direction on a mode without one", [](LightModel& m) { return m.SetDirection(1); }},
      {"colour index 8", [](LightModel& m) { return m.SetColourIndex(8); }},
      {"colour index -1", [](LightModel& m) { return m.SetColourIndex(-1); }},
      {"colour of four bytes", [](LightModel& m) { return m.SetColour(0x1000000); }},
      {"areas on a mode without them", [](LightModel& m) { return m.SetAreaColour(1, 2); }},
      {"unknown mode", [](LightModel& m) { return m.SelectMode(99); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LightChange change = c.change(model);
    EXPECT_TRUE(change.Refused());
    EXPECT_FALSE(change.NeedsSend());
    const LightRecord after = *model.Current();
    EXPECT_EQ(after.brightness, before.brightness);
    EXPECT_EQ(after.speed, before.speed);
    EXPECT_EQ(after.colorindex, before.colorindex);
    EXPECT_EQ(after.color_value, before.color_value);
    EXPECT_EQ(store_.GetActiveLightMode(1), 4);
  }
  // On mode 11, an area number or area colour of 7 is refused. The speed field, which holds area
  // colours, keeps the value it had.
  ASSERT_FALSE(model.SelectMode(11).Refused());
  EXPECT_TRUE(model.SetAreaColour(7, 1).Refused());
  EXPECT_TRUE(model.SetAreaColour(1, 7).Refused());
  EXPECT_EQ(model.Current()->speed, areas.speed);
}

// The six area colours share speed, direction and colorindex, two nibbles each. With area n set to
// colour n, speed 0x16 holds the colours of areas 1 and 6. AreaColour reads each one back.
TEST_F(LightModelTest, AreaColoursArePackedIntoNibbles) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(11).NeedsSend());
  for (int area = 1; area <= 6; ++area)
    ASSERT_TRUE(model.SetAreaColour(area, area).NeedsSend());
  const LightRecord row = *model.Current();
  EXPECT_EQ(row.speed, 0x16);
  EXPECT_EQ(row.direction, 0x32);
  EXPECT_EQ(row.colorindex, 0x54);
  for (int area = 1; area <= 6; ++area)
    EXPECT_EQ(LightModel::AreaColour(row, area), area);
}

// Picking a colour clears colourful. Clearing colourful along with a colour pick keeps that
// colour. Clearing it from the box alone resets the colour to 0xFF.
TEST_F(LightModelTest, ColourfulAndColourChoices) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(1).NeedsSend());  // colour editor and colourful box
  ASSERT_TRUE(model.SetColour(0x00FF00).NeedsSend());
  EXPECT_EQ(model.Current()->colorful, 0);
  EXPECT_EQ(model.Current()->color_value, 0x00FF00);
  // Set again, then cleared by picking a colour: the colour stays.
  ASSERT_TRUE(model.SetColourful(true).NeedsSend());
  ASSERT_TRUE(model.SetColourful(false, false).NeedsSend());
  EXPECT_EQ(model.Current()->color_value, 0x00FF00);
  // Cleared by the box itself: red.
  ASSERT_TRUE(model.SetColourful(false, true).NeedsSend());
  EXPECT_EQ(model.Current()->color_value, 0xFF);
}

// Rows are kept per profile and mode. Profile 2 still has the default mode 3 and brightness 4,
// while profile 1's mode 5 row alone holds brightness 1.
TEST_F(LightModelTest, EveryChoiceIsKeptPerProfile) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(5).NeedsSend());
  ASSERT_TRUE(model.SetBrightness(1).NeedsSend());
  LightModel second(store_, TestLightInfo(), kFamilyB, 0);
  ASSERT_TRUE(second.Load(2));
  EXPECT_EQ(second.CurrentMode(), 3);
  EXPECT_EQ(second.Current()->brightness, 4);
  LightRecord kept;
  ASSERT_TRUE(store_.GetLight(1, 5, kept));
  EXPECT_EQ(kept.brightness, 1);
  ASSERT_TRUE(store_.GetLight(2, 5, kept));
  EXPECT_EQ(kept.brightness, 4);
}

// In mode 8 a colour is stored with outcome Stored and nothing is sent. A brightness change in the
// same mode still needs a send.
TEST_F(LightModelTest, AColourInThePerKeyModeIsStoredButNotSent) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(8).NeedsSend());
  const LightChange change = model.SetColour(0x123456);
  EXPECT_EQ(change.outcome, LightChange::Outcome::Stored);
  EXPECT_EQ(model.Current()->color_value, 0x123456);
  EXPECT_TRUE(model.SetBrightness(2).NeedsSend());
}

// The byte sent is brightness minus one, with a floor of zero: 0 and 1 both give 0, 2 gives 1 and
// 4 gives 3.
TEST_F(LightModelTest, FamilyBSendsBrightnessZeroAndOneBothAsZero) {
  struct Case {
    int brightness;
    uint8_t sent;
  };
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(SendChange(model.SelectMode(2)));
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 3}}) {
    ASSERT_TRUE(SendChange(model.SetBrightness(c.brightness)));
    EXPECT_EQ(Firmware().FeatureLight()[1], c.sent) << c.brightness;
  }
}

// Byte 2 takes the colour index in its high nibble and speed minus one in its low nibble. Speed 0
// gives 0 there, as speed 1 does: (2, 0) gives 0x20, and (6, 4) gives 0x63.
TEST_F(LightModelTest, FamilyBSpeedZeroDoesNotBorrowFromTheColourIndex) {
  struct Case {
    int colour_index;
    int speed;
    uint8_t sent;
  };
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(SendChange(model.SelectMode(4)));  // speed and the second preset row
  for (const Case& c :
       {Case{2, 0, 0x20}, Case{0, 0, 0x00}, Case{2, 1, 0x20}, Case{2, 3, 0x22}, Case{6, 4, 0x63}}) {
    ASSERT_TRUE(model.SetColourIndex(c.colour_index).NeedsSend());
    ASSERT_TRUE(SendChange(model.SetSpeed(c.speed)));
    EXPECT_EQ(Firmware().FeatureLight()[2], c.sent) << c.colour_index << "/" << c.speed;
  }
}

// On the cable, mode 2, brightness 4 and speed 2 go out as 1, 3 and 1, and direction 2 as 2, in
// one feature report. Over connection mode 1 the same values arrive in the framed packet, with an
// extra zero byte before the direction.
TEST_F(LightModelTest, FamilyBReportsByConnection) {
  // Mode 2 on the cable: 07 FF FF m b s 0 d; over a receiver the framed packet.
  LightModel& cable = Load(kFamilyB, 0);
  ASSERT_TRUE(SendChange(cable.SelectMode(2)));
  ASSERT_EQ(WrittenBytes().size(), 1u);
  EXPECT_EQ(Firmware().Reports()[0].kind, Kind::SetFeature);
  EXPECT_EQ(WrittenBytes()[0],
            (std::vector<uint8_t>{0x07, 0xFF, 0xFF, 0x01, 0x03, 0x01, 0x00, 0x02}));
  keyboard_.UnplugMode(0);
  LightModel& wireless = Load(kFamilyB, 1);
  ASSERT_TRUE(SendChange(wireless.SelectMode(2)));
  EXPECT_EQ(Firmware().FramedLight(), (std::array<uint8_t, 6>{0x01, 0x03, 0x01, 0x00, 0x00, 0x02}));
}

// Family A needs two reports: an 0x88 report for the mode, then one 0x89 report for each parameter
// change. The colour goes low byte first (0x112233 as 33 22 11), and brightness 3 is the last of
// the first eight bytes.
TEST_F(LightModelTest, FamilyASendsTheModeThenItsParameters) {
  LightModel& model = Load(kFamilyA, 0);
  ASSERT_TRUE(SendChange(model.SelectMode(6)));
  ASSERT_TRUE(SendChange(model.SetBrightness(3)));
  ASSERT_TRUE(SendChange(model.SetColour(0x112233)));
  const auto bytes = WrittenBytes();
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(bytes[0].begin(), bytes[0].begin() + 4),
            (std::vector<uint8_t>{0x00, 0x88, 0x00, 0x06}));
  EXPECT_EQ(std::vector<uint8_t>(bytes[1].begin(), bytes[1].begin() + 8),
            (std::vector<uint8_t>{0x00, 0x89, 0x00, 0x42, 0xFF, 0x00, 0x00, 0x03}));
  EXPECT_EQ(std::vector<uint8_t>(bytes[2].begin(), bytes[2].begin() + 8),
            (std::vector<uint8_t>{0x00, 0x89, 0x00, 0x02, 0x33, 0x22, 0x11, 0x03}));
  EXPECT_EQ(Firmware().GetParameterLight().mode, 6);
}

// The callback runs once the keyboard has taken the mode 6 report, and it picks mode 7. The first
// job therefore ends with the mode marked as not sent. The second job sends another 0x88 report,
// which leaves the keyboard on mode 7.
TEST_F(LightModelTest, AModeChosenWhileTheModeReportIsSentIsSentNext) {
  LightModel& model = Load(kFamilyA, 0);
  ASSERT_FALSE(model.SelectMode(6).Refused());
  commands_.ForgetLightMode();
  // The user picks mode 7 right after the keyboard took the report of mode 6.
  Firmware().UnplugAfterTransfers(1, [&] {
    ASSERT_TRUE(model.SelectMode(7).mode_changed);
    commands_.ForgetLightMode();
  });
  ASSERT_TRUE(jobs_.RunWriteLight());
  EXPECT_FALSE(commands_.LightModeSent());
  ASSERT_TRUE(jobs_.RunWriteLight());
  const auto bytes = WrittenBytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[1][1], 0x88);
  EXPECT_EQ(Firmware().GetParameterLight().mode, 7);
}

// Mode 9 is active from the cable session but is not listed over connection mode 1. The job sends
// mode 1 instead (byte 0x00), and a wireless model loads with mode 1 as current.
TEST_F(LightModelTest, AnActiveModeMissingFromTheListFallsBackToTheFirst) {
  LightModel& cable = Load(kFamilyB, 0);
  ASSERT_FALSE(cable.SelectMode(9).Refused());  // the music mode alone, by cable
  keyboard_.UnplugMode(0);
  Connect(kFamilyB, {1});
  ASSERT_TRUE(jobs_.RunWriteLight());
  ASSERT_EQ(Firmware().Reports().size(), 1u);
  EXPECT_EQ(Firmware().FramedLight()[0], 0x00);  // mode 1
  // A wireless model lists mode 1 as current too.
  LightModel wireless(store_, TestLightInfo(), kFamilyB, 1);
  ASSERT_TRUE(wireless.Load(1));
  EXPECT_EQ(wireless.CurrentMode(), 1);
}

// With an empty catalogue, Load fails, every change is refused and the light job writes no report.
TEST_F(LightModelTest, AnEmptyCatalogueSendsNothing) {
  Connect(kFamilyB, {0});
  LightModel model(store_, LightInfo{}, kFamilyB, 0);
  EXPECT_FALSE(model.Load(1));
  EXPECT_TRUE(model.SetBrightness(1).Refused());
  EXPECT_FALSE(jobs_.RunWriteLight());
  EXPECT_TRUE(Firmware().Reports().empty());
}

}  // namespace

#pragma once

#include <vector>

#include "app/light/LightJobs.h"
#include "app/light/LightModel.h"
#include "app/model/LightFeatures.h"
#include "app/store/DataStore.h"
#include "tests/app/device/ProtocolFixture.h"
#include "tests/support/ScratchFolder.h"

// A catalogue like the shipped 104-key model's: mode 9 is the music mode alone, mode 12 the music
// mode with brightness, mode 8 the per-key mode, mode 11 the areas mode.
inline LightInfo TestLightInfo() {
  LightInfo info;
  info.found = true;
  info.rgb_keyboard = true;
  info.default_mode = 3;
  info.default_brightness = 4;
  info.default_speed = 2;
  info.brightness_max = 4;
  info.speed_max = 4;
  const int attributes[] = {0x031, 0x063, 0x067, 0x0A3, 0x04B, 0x033,
                            0x003, 0x101, 0x200, 0x401, 0x801, 0x201};
  for (int mode = 1; mode <= 12; ++mode)
    info.modes.push_back({std::to_wstring(500 + mode), mode, attributes[mode - 1]});
  return info;
}

// The simulated keyboard on virtual time, a database of its own with an active profile 1, and the
// light jobs the worker runs.
class LightFixture : public ProtocolFixture {
 protected:
  LightFixture() {
    EXPECT_TRUE(store_.OpenStore(scratch_.Path(), L"Test K1"));
    ProfileRecord profile;
    profile.name = L"P1";
    EXPECT_EQ(store_.AddProfile(profile), 1);
    profile.name = L"P2";
    EXPECT_EQ(store_.AddProfile(profile), 2);
    EXPECT_TRUE(store_.SetActiveProfile(1));
  }

  // Connects and loads profile 1's light settings for that keyboard.
  LightModel& Load(int device_type, int connection_mode) {
    Connect(device_type, {connection_mode});
    model_ = std::make_unique<LightModel>(store_, TestLightInfo(), device_type, connection_mode);
    EXPECT_TRUE(model_->Load(1));
    return *model_;
  }

  // What the UI does with a change: the mode first when it changed, then job 7 on the worker.
  bool SendChange(const LightChange& change) {
    if (change.mode_changed) commands_.ForgetLightMode();
    return change.NeedsSend() && jobs_.RunWriteLight();
  }

  std::vector<std::vector<uint8_t>> WrittenBytes() {
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& report : Firmware().Reports())
      bytes.push_back(report.bytes);
    return bytes;
  }

  ScratchFolder scratch_;
  DataStore store_;
  LightJobs jobs_{commands_, store_};
  std::unique_ptr<LightModel> model_;
};

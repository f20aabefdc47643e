#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "app/keys/AssignmentKind.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/VHidev.h"
#include "platform/fake/FakeVirtualInput.h"
#include "tests/support/ScratchFolder.h"

// A store of one profile, the recording virtual device and the program's answering over them.
class VirtualKeysFixture : public testing::Test {
 protected:
  static constexpr int kProfile = 1;
  static constexpr platform::FilterKeyboard kKeyboard{0x1209, 0x0201};

  VirtualKeysFixture() { EXPECT_TRUE(store_.OpenStore(scratch_.Path(), L"Test K1")); }

  void Assign(int key_code, int kind, int value) {
    KeyAssignment row;
    row.profile = kProfile;
    row.key_code = key_code;
    row.macro_type = kind;
    row.macro_value = value;
    ASSERT_GT(store_.SaveKeyAssignment(row), 0);
  }

  struct Step {
    int virtual_key;
    bool down;
    int delay_ms;
  };
  // A macro of these steps in this run mode; its id.
  int AddMacro(int loop_type, int play_times, const std::vector<Step>& steps) {
    MacroInfo info;
    info.name = L"m";
    info.loop_type = loop_type;
    info.play_times = play_times;
    const int id = store_.AddMacroFull(info);
    EXPECT_GT(id, 0);
    int index = 0;
    for (const Step& step : steps) {
      MacroItem item;
      item.macro_id = id;
      item.type = step.down ? 2 : 3;
      item.record_index = index++;
      item.value = step.virtual_key;
      item.delay_time = step.delay_ms;
      EXPECT_GT(store_.AddMacroItem(item), 0);
    }
    return id;
  }

  // The written reports of one id, each as its data bytes.
  std::vector<std::vector<uint8_t>> ReportsOf(uint8_t id) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& report : device_->Reports()) {
      EXPECT_EQ(report.size(), VHidev::kWriteSize);
      EXPECT_EQ(report[0], VHidev::kWritePrefix);
      if (report[1] == id) found.emplace_back(report.begin() + 2, report.end());
    }
    return found;
  }

  // The keyboard reports as the sets of usages they hold down.
  std::vector<std::set<int>> KeyboardStates() {
    std::vector<std::set<int>> states;
    for (const auto& data : ReportsOf(VHidev::kKeyboard)) {
      std::set<int> down;
      for (int usage = 0; usage < 256; ++usage)
        if (data[1 + usage / 8] >> (usage % 8) & 1) down.insert(usage);
      states.push_back(down);
    }
    return states;
  }

  ScratchFolder scratch_;
  DataStore store_;
  std::shared_ptr<platform::FakeVirtualInput> device_ =
      std::make_shared<platform::FakeVirtualInput>();
  VHidev vhidev_{device_.get()};
  AssignedKeys keys_{vhidev_, store_};
};

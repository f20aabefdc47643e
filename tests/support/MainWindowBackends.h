#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/FakeHidBus.h"
#include "platform/fake/FakeSettings.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/FakeVirtualInput.h"
#include "platform/fake/HeadlessWindows.h"
#include "sim/SimulatedKeyboard.h"
#include "tests/support/ScratchFolder.h"

// The fake back ends a main window runs on in a test, with the simulated keyboard on the fake HID
// bus. A fixture derives from it, so these are installed before its window is made and removed
// after the window is gone.
struct MainWindowBackends {
  ScratchFolder scratch_;
  std::shared_ptr<platform::FakeFolders> folders_ =
      std::make_shared<platform::FakeFolders>(scratch_.Path());
  platform::ScopedBackend<platform::Folders> installed_folders_{folders_};
  platform::ScopedBackend<platform::Settings> settings_{std::make_shared<platform::FakeSettings>()};
  platform::ScopedBackend<platform::Clock> clock_{std::make_shared<platform::FakeClock>()};
  platform::ScopedBackend<platform::Timers> timers_{std::make_shared<platform::FakeTimers>()};
  platform::ScopedBackend<platform::Tray> tray_{std::make_shared<platform::FakeTray>()};
  std::shared_ptr<platform::FakeVirtualInput> virtual_input_ =
      std::make_shared<platform::FakeVirtualInput>();
  platform::ScopedBackend<platform::VirtualInput> installed_virtual_input_{virtual_input_};
  std::shared_ptr<platform::FakeHidBus> bus_ = std::make_shared<platform::FakeHidBus>();
  platform::ScopedBackend<platform::Hid> hid_{bus_};
  sim::SimulatedKeyboard keyboard_{bus_};
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
};

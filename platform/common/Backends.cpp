// The current back end of each facility, one slot per facility type.
#include <mutex>

#include "platform/AudioCapture.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/Hid.h"
#include "platform/Http.h"
#include "platform/InstanceLock.h"
#include "platform/KeyHook.h"
#include "platform/Locale.h"
#include "platform/ScreenCapture.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Timers.h"
#include "platform/Tray.h"
#include "platform/VirtualInput.h"
#include "platform/Windows.h"

namespace platform {
namespace {

// Each Slot<Facility> instantiation has its own mutex and holder, so different facilities never
// share a lock; function-local statics are initialised once even when first reached from several
// threads.
template <typename Facility>
struct Slot {
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  // Never destroyed: threads that outlive main() may still reach their back end.
  static std::shared_ptr<Facility>& Current() {
    static auto* current = new std::shared_ptr<Facility>();
    return *current;
  }
};

}  // namespace

// Creates the real back end on first use when the slot is empty; the returned reference points
// into the object the slot holds, which after an Install lives on only while another shared_ptr,
// such as the one Install returned, still owns it.
template <typename Facility>
Facility& Get() {
  std::lock_guard lock(Slot<Facility>::Mutex());
  auto& current = Slot<Facility>::Current();
  if (!current) current = MakeRealBackend<Facility>();
  return *current;
}

// Swaps the new back end in and hands back the previous one, which is null if Get was never
// called; installing null makes the next Get build a real back end again.
template <typename Facility>
std::shared_ptr<Facility> Install(std::shared_ptr<Facility> backend) {
  std::lock_guard lock(Slot<Facility>::Mutex());
  auto& current = Slot<Facility>::Current();
  auto previous = std::move(current);
  current = std::move(backend);
  return previous;
}

// Explicit instantiations let other files call Get and Install for each listed facility while
// seeing only their declarations.
#define KEYVANE_PLATFORM_FACILITY(Facility) \
  template Facility& Get<Facility>();       \
  template std::shared_ptr<Facility> Install<Facility>(std::shared_ptr<Facility>);

KEYVANE_PLATFORM_FACILITY(AudioCapture)
KEYVANE_PLATFORM_FACILITY(Clock)
KEYVANE_PLATFORM_FACILITY(FileDialogs)
KEYVANE_PLATFORM_FACILITY(Folders)
KEYVANE_PLATFORM_FACILITY(Hid)
KEYVANE_PLATFORM_FACILITY(Http)
KEYVANE_PLATFORM_FACILITY(InstanceLock)
KEYVANE_PLATFORM_FACILITY(KeyHook)
KEYVANE_PLATFORM_FACILITY(Locale)
KEYVANE_PLATFORM_FACILITY(ScreenCapture)
KEYVANE_PLATFORM_FACILITY(Settings)
KEYVANE_PLATFORM_FACILITY(Shell)
KEYVANE_PLATFORM_FACILITY(Timers)
KEYVANE_PLATFORM_FACILITY(Tray)
KEYVANE_PLATFORM_FACILITY(VirtualInput)
KEYVANE_PLATFORM_FACILITY(Windows)

#undef KEYVANE_PLATFORM_FACILITY

}  // namespace platform

// The recording key hook on Linux: every keyboard event node this user may read is grabbed while
// the hook is installed, and only then. Each key event goes to the handler with the virtual-key and
// scan codes of a PC keyboard; the keys the handler does not swallow go on through pass-through
// devices, so that they still reach the desktop (under X11 and Wayland alike).
#include <mutex>

#include "platform/Backend.h"
#include "platform/KeyHook.h"
#include "platform/linux/EvdevGrab.h"
#include "platform/linux/EvdevNodes.h"
#include "platform/linux/KeyCodeTables.h"

namespace platform {
namespace {

class EvdevKeyHook final : public KeyHook {
 public:
  ~EvdevKeyHook() override { Uninstall(); }

  // The handler runs on the hook's own thread.
  bool Install(std::function<bool(const KeyHookEvent&)> handler) override {
    Uninstall();
    if (!handler) return false;
    std::vector<std::string> problems;
    std::vector<std::string> paths;
    for (const auto& node : ListEvdevNodes(problems)) {
      // The virtual device types what the program answers: that is never recorded.
      const bool virtual_device =
          node.vendor_id == kOwnVendorId && node.product_id == kVirtualDeviceProductId;
      if (node.has_keys && !virtual_device) paths.push_back(node.path);
    }
    alt_down_ = ctrl_down_ = false;  // the grab's thread is not running yet
    std::string problem;
    auto grab = EvdevGrab::Start(
        paths,
        [this, handler = std::move(handler)](const input_event& event, bool num_lock) {
          return Deliver(handler, event, num_lock);
        },
        problem);
    if (!problem.empty()) problems.push_back(problem);
    std::lock_guard lock(mutex_);
    problems_ = std::move(problems);
    grab_ = std::move(grab);
    return static_cast<bool>(grab_);
  }

  void Uninstall() override {
    std::unique_ptr<EvdevGrab> grab;
    {
      std::lock_guard lock(mutex_);
      grab = std::move(grab_);
    }
  }

  std::vector<std::string> AccessProblems() override {
    std::lock_guard lock(mutex_);
    return problems_;
  }

  // Key names come from the desktop's keyboard layout, which this back end does not read.
  std::wstring KeyName(uint32_t, bool) override { return {}; }

 private:
  bool Deliver(const std::function<bool(const KeyHookEvent&)>& handler, const input_event& event,
               bool num_lock) {
    const bool pressed = event.value != 0;  // auto-repeats come as further key-downs
    if (event.code == KEY_LEFTALT || event.code == KEY_RIGHTALT) alt_down_ = pressed;
    if (event.code == KEY_LEFTCTRL || event.code == KEY_RIGHTCTRL) ctrl_down_ = pressed;
    const PcKey key = PcKeyOfLinuxKey(event.code, num_lock);
    if (key.virtual_key == 0) return false;  // not a PC keyboard key: passed on
    KeyHookEvent hook_event;
    hook_event.pressed = pressed;
    hook_event.system_key = alt_down_ && !ctrl_down_;
    hook_event.virtual_key = key.virtual_key;
    hook_event.scan_code = key.scan_code;
    hook_event.extended = key.extended;
    return handler(hook_event);
  }

  std::mutex mutex_;
  std::unique_ptr<EvdevGrab> grab_;
  std::vector<std::string> problems_;
  // Only touched on the grab's thread.
  bool alt_down_ = false;
  bool ctrl_down_ = false;
};

}  // namespace

template <>
std::shared_ptr<KeyHook> MakeRealBackend<KeyHook>() {
  return std::make_shared<EvdevKeyHook>();
}

}  // namespace platform

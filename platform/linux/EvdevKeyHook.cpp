// The recording key hook on Linux: every keyboard event node this user may read is grabbed while
// the hook is installed, and only then. Each key event goes to the handler with the virtual-key and
// scan codes of a PC keyboard; the keys the handler does not swallow go on through pass-through
// devices, so that they still reach the desktop (under X11 and Wayland alike).
#include "platform/linux/EvdevKeyHook.h"

#include <mutex>

#include "platform/linux/EvdevGrab.h"
#include "platform/linux/EvdevNodes.h"
#include "platform/linux/KeyHookTranslator.h"

namespace platform {
namespace {

// The virtual device types what the program answers: that is never recorded. (The key filter's
// pass-through devices are: they carry the keys the filter lets through.)
bool IsVirtualDevice(const EvdevNode& node) {
  return node.vendor_id == kOwnVendorId && node.product_id == kVirtualDeviceProductId;
}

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
      if (node.has_keys && !IsVirtualDevice(node)) paths.push_back(node.path);
    }
    translator_.Reset();  // the grab's thread is not running yet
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

  std::wstring KeyName(uint32_t, bool) override { return {}; }

 private:
  bool Deliver(const std::function<bool(const KeyHookEvent&)>& handler, const input_event& event,
               bool num_lock) {
    const bool pressed = event.value != 0;  // auto-repeats come as further key-downs
    KeyHookEvent hook_event;
    // A key a PC keyboard does not have is passed on.
    return translator_.Translate(event.code, pressed, num_lock, hook_event) && handler(hook_event);
  }

  std::mutex mutex_;
  std::unique_ptr<EvdevGrab> grab_;
  std::vector<std::string> problems_;
  KeyHookTranslator translator_;  // only used on the grab's thread
};

}  // namespace

std::unique_ptr<KeyHook> MakeEvdevKeyHook() {
  return std::make_unique<EvdevKeyHook>();
}

bool EvdevKeyboardReadable(std::vector<std::string>& problems) {
  bool readable = false;
  for (const auto& node : ListEvdevNodes(problems)) {
    if (node.has_keys && !IsVirtualDevice(node)) readable = true;
  }
  return readable;
}

}  // namespace platform

#include "platform/x11/XInput2KeyHook.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/linux/KeyHookTranslator.h"

namespace platform {
namespace {

// X servers on Linux number a key as the kernel does, plus 8.
constexpr int kKernelKeycodeOffset = 8;

// The raw key events of every keyboard of one display, handed to a handler on a thread of its own
// until the watcher is destroyed.
class RawKeyWatcher {
 public:
  using Handler = std::function<bool(const KeyHookEvent&)>;

  static std::unique_ptr<RawKeyWatcher> Start(Handler handler, std::string& problem) {
    std::unique_ptr<RawKeyWatcher> watcher(new RawKeyWatcher(std::move(handler)));
    return watcher->Connect(problem) ? std::move(watcher) : nullptr;
  }

  ~RawKeyWatcher() {
    if (thread_.joinable()) {
      const char byte = 0;
      (void)!write(stop_pipe_[1], &byte, 1);
      thread_.join();
    }
    if (display_) XCloseDisplay(display_);
    for (int fd : stop_pipe_) {
      if (fd >= 0) close(fd);
    }
  }
  RawKeyWatcher(const RawKeyWatcher&) = delete;
  RawKeyWatcher& operator=(const RawKeyWatcher&) = delete;

 private:
  explicit RawKeyWatcher(Handler handler) : handler_(std::move(handler)) {}

  bool Connect(std::string& problem) {
    // The program's other connections are used from several threads; Xlib must know before any
    // connection opens.
    static const bool threads = XInitThreads() != 0;
    display_ = threads ? XOpenDisplay(nullptr) : nullptr;
    if (!display_) {
      problem = "no X display to watch the keyboard on";
      return false;
    }
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success) {
      problem = "the X server has no XInput2 extension";
      return false;
    }
    int xkb_major = XkbMajorVersion;
    int xkb_minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, nullptr, &event, &error, &xkb_major, &xkb_minor))
      num_lock_mask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);
    // Raw events come to the root window only; the master keyboards carry every keyboard's keys
    // once.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
    if (pipe2(stop_pipe_, O_CLOEXEC) != 0) {
      problem = "pipe failed";
      return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Run() {
    pollfd fds[] = {{ConnectionNumber(display_), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (fds[0].revents & (POLLERR | POLLHUP)) return;  // the X server went away
    }
  }

  void Handle(XEvent& event) {
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != xi_opcode_) return;
    if (!XGetEventData(display_, &cookie)) return;
    if (cookie.evtype == XI_RawKeyPress || cookie.evtype == XI_RawKeyRelease) {
      const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
      const bool pressed = cookie.evtype == XI_RawKeyPress;
      KeyHookEvent hook_event;
      if (translator_.Translate(raw->detail - kKernelKeycodeOffset, pressed, NumLockOn(),
                                hook_event))
        handler_(hook_event);  // nothing can be held back: what it returns does not matter
    }
    XFreeEventData(display_, &cookie);
  }

  bool NumLockOn() {
    XkbStateRec state{};
    return num_lock_mask_ != 0 && XkbGetState(display_, XkbUseCoreKbd, &state) == Success &&
           (state.locked_mods & num_lock_mask_) != 0;
  }

  Handler handler_;
  Display* display_ = nullptr;
  int xi_opcode_ = 0;
  unsigned num_lock_mask_ = 0;
  KeyHookTranslator translator_;
  int stop_pipe_[2] = {-1, -1};
  std::thread thread_;
};

class XInput2KeyHook final : public KeyHook {
 public:
  ~XInput2KeyHook() override { Uninstall(); }

  // The handler runs on the watcher's own thread.
  bool Install(std::function<bool(const KeyHookEvent&)> handler) override {
    Uninstall();
    if (!handler) return false;
    std::string problem;
    auto watcher = RawKeyWatcher::Start(std::move(handler), problem);
    std::lock_guard lock(mutex_);
    problems_.clear();
    if (!problem.empty()) problems_.push_back(problem);
    watcher_ = std::move(watcher);
    return static_cast<bool>(watcher_);
  }

  void Uninstall() override {
    std::unique_ptr<RawKeyWatcher> watcher;
    {
      std::lock_guard lock(mutex_);
      watcher = std::move(watcher_);
    }
  }

  std::vector<std::string> AccessProblems() override {
    std::lock_guard lock(mutex_);
    return problems_;
  }

  bool HoldsKeysBack() override { return false; }
  std::wstring KeyName(uint32_t, bool) override { return {}; }

 private:
  std::mutex mutex_;
  std::unique_ptr<RawKeyWatcher> watcher_;
  std::vector<std::string> problems_;
};

}  // namespace

std::unique_ptr<KeyHook> MakeXInput2KeyHook() {
  return std::make_unique<XInput2KeyHook>();
}

}  // namespace platform

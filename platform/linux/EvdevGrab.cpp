#include "platform/linux/EvdevGrab.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/linux/EvdevNodes.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool TestBit(const uint8_t* bits, int bit) {
  return (bits[bit / 8] >> (bit % 8)) & 1;
}

bool AnyKeyDown(int fd) {
  uint8_t keys[KEY_MAX / 8 + 1] = {};
  if (ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0) return false;
  for (uint8_t byte : keys) {
    if (byte) return true;
  }
  return false;
}

// Waits, bounded, until no key is held on the node, discarding what it reads meanwhile (the
// node is not grabbed yet: everyone else sees those events).
void WaitForKeysUp(int fd) {
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  input_event events[64];
  while (AnyKeyDown(fd) && Clock::now() < deadline) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 20) < 0 && errno != EINTR) return;
    while (read(fd, events, sizeof events) > 0) {
    }
  }
  while (read(fd, events, sizeof events) > 0) {
  }
}

// Copies one capability bitmap of the source node into the uinput device being set up.
void CopyBits(int source, int target, int type, int max, unsigned long request) {
  uint8_t bits[KEY_MAX / 8 + 1] = {};
  if (ioctl(source, EVIOCGBIT(type, sizeof bits), bits) < 0) return;
  for (int code = 0; code <= max; ++code) {
    if (TestBit(bits, code)) ioctl(target, request, code);
  }
}

// A uinput device with the event types and codes of `source`.
int MakePassThrough(int source, std::string& problem) {
  const int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = std::string("/dev/uinput: ") + std::strerror(errno);
    return -1;
  }
  uint8_t types[EV_MAX / 8 + 1] = {};
  ioctl(source, EVIOCGBIT(0, sizeof types), types);
  // Without auto-repeat of its own: the node's repeats are passed on as they come.
  for (int type = 1; type <= EV_MAX; ++type) {
    if (TestBit(types, type) && type != EV_REP) ioctl(fd, UI_SET_EVBIT, type);
  }
  if (TestBit(types, EV_KEY)) CopyBits(source, fd, EV_KEY, KEY_MAX, UI_SET_KEYBIT);
  if (TestBit(types, EV_REL)) CopyBits(source, fd, EV_REL, REL_MAX, UI_SET_RELBIT);
  if (TestBit(types, EV_MSC)) CopyBits(source, fd, EV_MSC, MSC_MAX, UI_SET_MSCBIT);
  if (TestBit(types, EV_LED)) CopyBits(source, fd, EV_LED, LED_MAX, UI_SET_LEDBIT);
  if (TestBit(types, EV_SW)) CopyBits(source, fd, EV_SW, SW_MAX, UI_SET_SWBIT);
  if (TestBit(types, EV_SND)) CopyBits(source, fd, EV_SND, SND_MAX, UI_SET_SNDBIT);
  if (TestBit(types, EV_ABS)) {
    uint8_t bits[ABS_MAX / 8 + 1] = {};
    ioctl(source, EVIOCGBIT(EV_ABS, sizeof bits), bits);
    for (int code = 0; code <= ABS_MAX; ++code) {
      uinput_abs_setup abs{};
      if (!TestBit(bits, code) || ioctl(source, EVIOCGABS(code), &abs.absinfo) < 0) continue;
      abs.code = static_cast<uint16_t>(code);
      ioctl(fd, UI_SET_ABSBIT, code);
      ioctl(fd, UI_ABS_SETUP, &abs);
    }
  }
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  setup.id.vendor = kOwnVendorId;
  setup.id.product = kPassThroughProductId;
  char name[UINPUT_MAX_NAME_SIZE - 16] = {};
  ioctl(source, EVIOCGNAME(sizeof name - 1), name);
  std::snprintf(setup.name, sizeof setup.name, "Keyvane %s", name);
  if (ioctl(fd, UI_DEV_SETUP, &setup) < 0 || ioctl(fd, UI_DEV_CREATE) < 0) {
    problem = std::string("/dev/uinput: ") + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

struct EvdevGrab::Node {
  ~Node() { Release(); }

  // Removes the pass-through device, which releases what it holds down, and ends the grab.
  void Release() {
    if (pass_through >= 0) {
      ioctl(pass_through, UI_DEV_DESTROY);
      close(pass_through);
      pass_through = -1;
    }
    if (fd >= 0) {
      ioctl(fd, EVIOCGRAB, 0);
      close(fd);
      fd = -1;
    }
  }

  // Keys still held when the grab began went down where the desktop saw them, so it must also see
  // them come up: the pass-through device takes them over at once, and their further events go on
  // through it without being offered to the filter.
  void TakeOverHeldKeys() {
    uint8_t keys[KEY_MAX / 8 + 1] = {};
    if (ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0) return;
    bool any = false;
    for (int code = 0; code < KEY_CNT; ++code) {
      if (!TestBit(keys, code)) continue;
      held_before_grab.set(code);
      Pass({{}, EV_KEY, static_cast<uint16_t>(code), 1});
      any = true;
    }
    if (any) Pass({{}, EV_SYN, SYN_REPORT, 0});
  }

  void Pass(const input_event& event) {
    if (write(pass_through, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) return;
    if (event.type == EV_KEY && event.code < KEY_CNT) passed_down[event.code] = event.value != 0;
  }

  int fd = -1;
  int pass_through = -1;
  bool dropped = false;           // events were lost: skip to the next report, then resync
  bool has_pending_scan = false;  // a scan code waiting for the key event it belongs to
  input_event pending_scan{};
  std::bitset<KEY_CNT> passed_down;       // keys the pass-through device holds down
  std::bitset<KEY_CNT> held_before_grab;  // keys down when the grab began, not yet released
};

EvdevGrab::EvdevGrab(KeyFilter filter) : filter_(std::move(filter)) {}

std::unique_ptr<EvdevGrab> EvdevGrab::Start(const std::vector<std::string>& nodes, KeyFilter filter,
                                            std::string& problem) {
  std::unique_ptr<EvdevGrab> grab(new EvdevGrab(std::move(filter)));
  for (const auto& path : nodes) {
    auto node = std::make_unique<Node>();
    node->fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (node->fd < 0) {
      problem = path + ": " + std::strerror(errno);
      continue;
    }
    node->pass_through = MakePassThrough(node->fd, problem);
    if (node->pass_through < 0) return nullptr;
    WaitForKeysUp(node->fd);
    if (ioctl(node->fd, EVIOCGRAB, 1) < 0) {
      problem = path + ": " + std::strerror(errno);
      node->fd = (close(node->fd), -1);  // grabbed by someone else: not ours to release
      continue;
    }
    node->TakeOverHeldKeys();
    grab->nodes_.push_back(std::move(node));
  }
  if (grab->nodes_.empty()) {
    if (problem.empty()) problem = "no keyboard event node found";
    return nullptr;
  }
  if (pipe2(grab->stop_pipe_, O_CLOEXEC) != 0) {
    problem = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  grab->thread_ = std::make_unique<std::thread>([raw = grab.get()] { raw->Run(); });
  return grab;
}

EvdevGrab::~EvdevGrab() {
  if (thread_) {
    const char byte = 0;
    (void)!write(stop_pipe_[1], &byte, 1);
    thread_->join();
  }
  nodes_.clear();
  for (int fd : stop_pipe_) {
    if (fd >= 0) close(fd);
  }
}

void EvdevGrab::Run() {
  // However the thread ends (asked to, descriptors gone bad, a filter that threw), no keyboard
  // stays grabbed with nobody passing its keys on.
  try {
    PassEvents();
  } catch (...) {
  }
  for (const auto& node : nodes_)
    node->Release();
}

void EvdevGrab::PassEvents() {
  std::vector<pollfd> fds;
  for (const auto& node : nodes_)
    fds.push_back({node->fd, POLLIN, 0});
  fds.push_back({stop_pipe_[0], POLLIN, 0});
  input_event events[64];
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;  // the descriptors are unusable: waiting again would spin
    }
    if (fds.back().revents) return;
    for (size_t i = 0; i + 1 < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      const ssize_t got = read(fds[i].fd, events, sizeof events);
      if (got < 0 && errno != EAGAIN && errno != EINTR) {
        fds[i].fd = -1;  // unplugged: poll skips it from now on
        continue;
      }
      for (ssize_t e = 0; e < got / static_cast<ssize_t>(sizeof(input_event)); ++e)
        Handle(*nodes_[i], events[e]);
    }
  }
}

void EvdevGrab::Handle(Node& node, const input_event& event) {
  if (event.type == EV_SYN && event.code == SYN_DROPPED) {
    node.dropped = true;
    return;
  }
  if (node.dropped) {
    if (event.type == EV_SYN && event.code == SYN_REPORT) Resync(node);
    return;
  }
  if (event.type == EV_MSC && event.code == MSC_SCAN) {
    node.pending_scan = event;
    node.has_pending_scan = true;
    return;
  }
  const bool had_scan = std::exchange(node.has_pending_scan, false);
  if (event.type == EV_KEY && event.code < KEY_CNT && node.held_before_grab[event.code]) {
    if (event.value == 0) node.held_before_grab.reset(event.code);
  } else if (event.type == EV_KEY) {
    uint8_t leds[LED_MAX / 8 + 1] = {};
    ioctl(node.fd, EVIOCGLED(sizeof leds), leds);
    if (filter_(event, TestBit(leds, LED_NUML))) return;  // its scan code goes with it
  }
  if (had_scan) node.Pass(node.pending_scan);
  node.Pass(event);
}

// After lost events: keys the pass-through device holds but the node no longer has down are
// released, so none stays stuck. Presses that were lost are not replayed: the filter would have
// to judge them without their moment.
void EvdevGrab::Resync(Node& node) {
  node.dropped = false;
  node.has_pending_scan = false;
  uint8_t keys[KEY_MAX / 8 + 1] = {};
  if (ioctl(node.fd, EVIOCGKEY(sizeof keys), keys) < 0) return;
  bool changed = false;
  for (int code = 0; code < KEY_CNT; ++code) {
    if (!node.passed_down[code] || TestBit(keys, code)) continue;
    node.Pass({{}, EV_KEY, static_cast<uint16_t>(code), 0});
    changed = true;
  }
  if (changed) node.Pass({{}, EV_SYN, SYN_REPORT, 0});
}

}  // namespace platform

#pragma once
// The input devices the kernel cases of the assigned keys work with: a uinput keyboard that types,
// readers of event nodes, and checks of what is down and what is grabbed.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace kernel_input {

using namespace std::chrono_literals;

constexpr uint16_t kTestVendor = 0x1209;

inline std::vector<std::string> AllNodes() {
  std::vector<std::string> nodes;
  if (DIR* dir = opendir("/dev/input")) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, "event", 5) == 0)
        nodes.push_back(std::string("/dev/input/") + entry->d_name);
    }
    closedir(dir);
  }
  return nodes;
}

// The event nodes of the devices with this identity.
inline std::vector<std::string> FindNodes(uint16_t vendor, uint16_t product) {
  std::vector<std::string> found;
  for (const auto& path : AllNodes()) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    input_id id{};
    if (fd >= 0 && ioctl(fd, EVIOCGID, &id) == 0 && id.vendor == vendor && id.product == product)
      found.push_back(path);
    if (fd >= 0) close(fd);
  }
  return found;
}

// How many keys are down on all event nodes together.
inline int KeysDownAnywhere() {
  int down = 0;
  for (const auto& path : AllNodes()) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    uint8_t keys[KEY_MAX / 8 + 1] = {};
    if (fd >= 0 && ioctl(fd, EVIOCGKEY(sizeof keys), keys) >= 0) {
      for (uint8_t byte : keys)
        down += __builtin_popcount(byte);
    }
    if (fd >= 0) close(fd);
  }
  return down;
}

// The event nodes of the devices with this identity, waited for up to two seconds.
inline std::vector<std::string> WaitForNodes(uint16_t vendor, uint16_t product) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto found = FindNodes(vendor, product);
    if (!found.empty()) return found;
    std::this_thread::sleep_for(20ms);
  }
  return {};
}

// A keyboard made through uinput: what it types comes out of its own event node.
class TestKeyboard {
 public:
  explicit TestKeyboard(uint16_t product) {
    fd_ = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    ioctl(fd_, UI_SET_EVBIT, EV_MSC);
    ioctl(fd_, UI_SET_MSCBIT, MSC_SCAN);
    for (int key = KEY_ESC; key <= KEY_MICMUTE; ++key)
      ioctl(fd_, UI_SET_KEYBIT, key);
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = kTestVendor;
    setup.id.product = product;
    std::strcpy(setup.name, "Test keyboard");
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    const auto nodes = WaitForNodes(kTestVendor, product);
    if (!nodes.empty()) node_ = nodes.front();
  }
  ~TestKeyboard() {
    if (fd_ < 0) return;
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
  }

  const std::string& Node() const { return node_; }

  void Type(int key, int value) {
    Emit(EV_MSC, MSC_SCAN, 0x70000 + key);
    Emit(EV_KEY, key, value);
    Emit(EV_SYN, SYN_REPORT, 0);
  }

 private:
  void Emit(int type, int code, int value) {
    input_event event{};
    event.type = static_cast<uint16_t>(type);
    event.code = static_cast<uint16_t>(code);
    event.value = value;
    ASSERT_EQ(write(fd_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
  }

  int fd_ = -1;
  std::string node_;
};

// Reads key events from event nodes.
class KeyReader {
 public:
  explicit KeyReader(const std::vector<std::string>& nodes) {
    for (const auto& node : nodes)
      fds_.push_back(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  }
  ~KeyReader() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  int Fd(size_t i) const { return fds_[i]; }

  // The next key event within `timeout`, or {code 0} when none came. Repeats are skipped.
  input_event NextKey(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::vector<pollfd> polled;
      for (int fd : fds_)
        polled.push_back({fd, POLLIN, 0});
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (poll(polled.data(), polled.size(), static_cast<int>(left.count()) + 1) <= 0) break;
      for (const auto& p : polled) {
        input_event event{};
        if (!(p.revents & POLLIN)) continue;
        if (read(p.fd, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) continue;
        if (event.type == EV_KEY && event.value != 2) return event;
      }
    }
    return {};
  }

 private:
  std::vector<int> fds_;
};

inline bool GrabbedByOthers(const std::string& node) {
  const int fd = open(node.c_str(), O_RDONLY | O_CLOEXEC);
  const bool grabbed = ioctl(fd, EVIOCGRAB, 1) != 0;
  if (!grabbed) ioctl(fd, EVIOCGRAB, 0);
  close(fd);
  return grabbed;
}

}  // namespace kernel_input

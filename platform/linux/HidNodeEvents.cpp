#include "platform/linux/HidNodeEvents.h"

#include <libudev.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/linux/KernelUevent.h"

namespace platform {
namespace {

// udevd creates its control socket here; without it, nobody relays the kernel's events.
constexpr char kUdevControl[] = "/run/udev/control";
// The kernel's own multicast group on the uevent netlink family (udevd relays on group 2).
constexpr unsigned kKernelGroup = 1;

class UdevNodeEvents final : public HidNodeEvents {
 public:
  ~UdevNodeEvents() override {
    if (monitor_) udev_monitor_unref(monitor_);
    if (context_) udev_unref(context_);
  }

  bool Start() {
    context_ = udev_new();
    monitor_ = context_ ? udev_monitor_new_from_netlink(context_, "udev") : nullptr;
    return monitor_ &&
           udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
           udev_monitor_enable_receiving(monitor_) >= 0;
  }

  int Fd() const override { return udev_monitor_get_fd(monitor_); }

  bool Receive(std::string& action, std::string& node) override {
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) return false;
    const char* device_action = udev_device_get_action(device);
    const char* device_node = udev_device_get_devnode(device);
    const bool known = device_action && device_node;
    if (known) {
      action = device_action;
      node = device_node;
    }
    udev_device_unref(device);
    return known;
  }

 private:
  udev* context_ = nullptr;
  udev_monitor* monitor_ = nullptr;
};

class KernelNodeEvents final : public HidNodeEvents {
 public:
  ~KernelNodeEvents() override {
    if (socket_ >= 0) close(socket_);
  }

  bool Start() {
    socket_ = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (socket_ < 0) return false;
    // Room for a burst (a hub of devices plugged at once) while the monitor is busy reporting.
    const int buffer_size = 1 << 20;
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer_size, sizeof buffer_size);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelGroup;
    return bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  int Fd() const override { return socket_; }

  bool Receive(std::string& action, std::string& node) override {
    std::array<char, 8192> buffer;
    sockaddr_nl sender{};
    socklen_t sender_size = sizeof sender;
    const ssize_t size = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                  reinterpret_cast<sockaddr*>(&sender), &sender_size);
    // Only the kernel (port 0) speaks for devices; anything else on the group is ignored.
    if (size <= 0 || sender.nl_pid != 0) return false;
    const auto event = ParseKernelUevent({buffer.data(), static_cast<size_t>(size)});
    if (!event || event->subsystem != "hidraw" || event->devname.empty()) return false;
    action = event->action;
    node = event->devname.front() == '/' ? event->devname : "/dev/" + event->devname;
    return true;
  }

 private:
  int socket_ = -1;
};

}  // namespace

std::unique_ptr<HidNodeEvents> OpenKernelNodeEvents() {
  auto events = std::make_unique<KernelNodeEvents>();
  if (!events->Start()) return nullptr;
  return events;
}

std::unique_ptr<HidNodeEvents> OpenNodeEvents() {
  std::error_code error;
  if (std::filesystem::exists(kUdevControl, error)) {
    auto events = std::make_unique<UdevNodeEvents>();
    if (events->Start()) return events;
  }
  return OpenKernelNodeEvents();
}

}  // namespace platform

// The HID facility on Linux: hidapi's hidraw back end for enumeration and transfers, and a monitor
// of hidraw nodes coming and going for plug and unplug notifications.
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include <cwctype>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Backend.h"
#include "platform/Hid.h"
#include "platform/Text.h"
#include "platform/linux/HidIdentity.h"
#include "platform/linux/HidNodeEvents.h"

namespace platform {
namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

class HidapiDevice final : public HidDevice {
 public:
  explicit HidapiDevice(hid_device* device) : device_(device) {}
  ~HidapiDevice() override { hid_close(device_); }

  // hidraw takes the report as given: report id 0 means the device uses unnumbered reports.
  int Write(std::span<const uint8_t> report) override {
    return Check(hid_write(device_, report.data(), report.size()));
  }
  int SendFeatureReport(std::span<const uint8_t> report) override {
    return Check(hid_send_feature_report(device_, report.data(), report.size()));
  }
  int GetFeatureReport(std::span<uint8_t> report) override {
    return Check(hid_get_feature_report(device_, report.data(), report.size()));
  }
  const std::wstring& LastError() const override { return last_error_; }

 private:
  int Check(int result) {
    if (result < 0) {
      const wchar_t* error = hid_error(device_);
      last_error_ = error ? error : L"HID transfer failed";
      // Only the first line of the system's text is kept.
      last_error_ = last_error_.substr(0, last_error_.find_first_of(L"\r\n"));
    }
    return result;
  }

  hid_device* device_;
  std::wstring last_error_;
};

class HidapiHid final : public Hid {
 public:
  HidapiHid() : initialised_(hid_init() == 0) {}

  ~HidapiHid() override {
    StopMonitor();
    if (initialised_) hid_exit();
  }

  std::vector<HidInterfaceInfo> Enumerate() override {
    std::vector<HidInterfaceInfo> result;
    if (!initialised_) return result;
    std::lock_guard lock(mutex_);
    hid_device_info* list = hid_enumerate(0, 0);
    // Several top-level collections of one node come as consecutive entries with the same path.
    std::map<std::string, int> collections;
    for (const hid_device_info* d = list; d; d = d->next)
      ++collections[d->path];
    std::map<std::string, int> seen;
    std::map<std::string, std::vector<std::wstring>> paths;
    for (const hid_device_info* d = list; d; d = d->next) {
      HidInterfaceInfo info;
      info.node = d->path;
      info.vendor_id = d->vendor_id;
      info.product_id = d->product_id;
      info.release_number = d->release_number;
      info.usage_page = d->usage_page;
      info.usage = d->usage;
      info.interface_number = d->interface_number;
      const int collection = collections[d->path] > 1 ? ++seen[d->path] : 0;
      info.path = MakeIdentityPath(d->vendor_id, d->product_id, d->interface_number,
                                   HidrawInstance("/sys", d->path), collection);
      paths[info.node].push_back(info.path);
      result.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    for (auto& [node, node_paths] : paths)
      known_paths_[node] = std::move(node_paths);
    return result;
  }

  std::unique_ptr<HidDevice> Open(const std::wstring& path) override {
    for (const auto& info : Enumerate()) {
      if (!SamePath(info.path, path)) continue;
      hid_device* device = hid_open_path(info.node.c_str());
      if (!device) return nullptr;
      return std::make_unique<HidapiDevice>(device);
    }
    return nullptr;
  }

  void SetPlugListener(std::function<void(const HidPlugEvent&)> listener) override {
    StopMonitor();
    {
      std::lock_guard lock(mutex_);
      listener_ = std::move(listener);
      if (!listener_) return;
    }
    StartMonitor();
  }

 private:
  void StartMonitor() {
    // The nodes present now are known by path, so that their removal can be reported.
    Enumerate();
    // Listening starts before this returns: a device created right after is heard.
    events_ = OpenNodeEvents();
    if (!events_ || pipe2(stop_pipe_, O_CLOEXEC) != 0) {
      events_.reset();
      return;
    }
    monitor_ = std::thread([this] { RunMonitor(); });
  }

  void StopMonitor() {
    if (!monitor_.joinable()) return;
    const char byte = 0;
    (void)!write(stop_pipe_[1], &byte, 1);
    monitor_.join();
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
    events_.reset();
  }

  // Waits for hidraw nodes to come and go and reports them by identity path.
  void RunMonitor() {
    pollfd fds[2] = {{events_->Fd(), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;  // the descriptors are unusable: waiting again would spin
      }
      if (fds[1].revents) break;
      std::string action, node;
      if (events_->Receive(action, node)) Report(action, node);
    }
  }

  void Report(const std::string& action, const std::string& node) {
    std::vector<HidPlugEvent> events;
    if (action == "add") {
      // One node may carry several top-level collections: each is an interface of its own.
      for (const auto& info : Enumerate()) {
        if (info.node == node) events.push_back({HidPlugEvent::Kind::Arrival, info.path});
      }
    } else if (action == "remove") {
      // A removed node is gone from sysfs: it is known by the paths it had when it was seen.
      std::lock_guard lock(mutex_);
      const auto known = known_paths_.find(node);
      if (known != known_paths_.end()) {
        for (const auto& path : known->second)
          events.push_back({HidPlugEvent::Kind::Removal, path});
        known_paths_.erase(known);
      }
    }
    std::function<void(const HidPlugEvent&)> listener;
    {
      std::lock_guard lock(mutex_);
      listener = listener_;
    }
    if (!listener) return;
    for (const auto& event : events)
      listener(event);
  }

  const bool initialised_;
  std::mutex mutex_;
  std::map<std::string, std::vector<std::wstring>> known_paths_;  // device node -> identity paths
  std::function<void(const HidPlugEvent&)> listener_;
  std::unique_ptr<HidNodeEvents> events_;
  std::thread monitor_;
  int stop_pipe_[2] = {-1, -1};
};

}  // namespace

template <>
std::shared_ptr<Hid> MakeRealBackend<Hid>() {
  return std::make_shared<HidapiHid>();
}

}  // namespace platform

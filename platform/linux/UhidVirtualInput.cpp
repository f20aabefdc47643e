// The virtual input facility on Linux: a uhid device (vendor 0xDEED, product 0xFEED) whose report
// descriptor carries the keyboard, mouse, consumer and system control reports, so that the kernel
// turns the report bytes into input events; and the key filter, an exclusive grab of the
// keyboard's own event nodes. If the process dies without running its destructors, the kernel
// closes /dev/uhid (the device and its pressed keys go away), /dev/uinput (the pass-through
// devices go away) and the event nodes (the grab ends).
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/Backend.h"
#include "platform/VirtualInput.h"
#include "platform/linux/EvdevGrab.h"
#include "platform/linux/EvdevNodes.h"
#include "platform/linux/KeyCodeTables.h"
#include "platform/linux/PanicChord.h"

namespace platform {
namespace {

constexpr uint16_t kBusUsb = 0x03;
constexpr uint8_t kReportPrefix = 5;

// Report 1: keyboard, a reserved byte and a bitmap of the 256 keyboard usages. Report 2: mouse,
// eight buttons and three relative axes. Report 3: consumer control, one 16-bit usage. Report 4:
// system control, three bits and padding.
constexpr uint8_t kReportDescriptor[] = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,        // generic desktop, keyboard, application
    0x85, 0x01,                                // report 1
    0x75, 0x08, 0x95, 0x01, 0x81, 0x01,        // reserved byte
    0x05, 0x07, 0x19, 0x00, 0x2A, 0xFF, 0x00,  // keyboard usages 0 to 255
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x96, 0x00, 0x01, 0x81, 0x02,  // 256 bits
    0xC0,                                                              //
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // generic desktop, mouse, application
    0x85, 0x02, 0x09, 0x01, 0xA1, 0x00,  // report 2, pointer, physical
    0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81,
    0x02,  // buttons
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95,
    0x03, 0x81, 0x06,                                // x, y, wheel
    0xC0, 0xC0,                                      //
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03,  // consumer control, report 3
    0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81,
    0x00,                                            // one usage, 0 to 0x3FF
    0xC0,                                            //
    0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x04,  // system control, report 4
    0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  // bits
    0x75, 0x0D, 0x95, 0x01, 0x81, 0x01,                                                  // padding
    0xC0,
};

// The data length of each report after its id.
size_t ReportLength(uint8_t report_id) {
  switch (report_id) {
    case 1:
      return 33;
    case 2:
      return 4;
    case 3:
      return 2;
    case 4:
      return 2;
    default:
      return 0;
  }
}

class UhidVirtualInput final : public VirtualInput {
 public:
  ~UhidVirtualInput() override {
    StopFilter();
    std::lock_guard lock(device_mutex_);
    if (fd_ < 0) return;
    ReleaseAllLocked();
    uhid_event event{};
    event.type = UHID_DESTROY;
    (void)!write(fd_, &event, sizeof event);
    close(fd_);
  }

  bool IsInstalled() override { return Install(); }

  // Creates the virtual device; the filter needs /dev/uinput besides.
  bool Install() override {
    std::lock_guard lock(device_mutex_);
    return OpenDeviceLocked() && access("/dev/uinput", R_OK | W_OK) == 0;
  }

  std::vector<std::string> AccessProblems() override {
    std::vector<std::string> problems;
    {
      std::lock_guard lock(device_mutex_);
      if (!OpenDeviceLocked()) problems.push_back(device_problem_);
    }
    if (access("/dev/uinput", R_OK | W_OK) != 0)
      problems.push_back(std::string("/dev/uinput: ") + std::strerror(errno));
    std::lock_guard lock(filter_mutex_);
    if (!filter_problem_.empty()) problems.push_back(filter_problem_);
    return problems;
  }

  bool WriteReport(std::span<const uint8_t> report) override {
    if (report.size() < 2 || report[0] != kReportPrefix) return false;
    const uint8_t id = report[1];
    const size_t length = ReportLength(id);
    if (length == 0) return false;
    std::lock_guard lock(device_mutex_);
    if (!OpenDeviceLocked()) return false;
    return SendLocked(id, report.subspan(2, std::min(length, report.size() - 2)));
  }

  bool ReleaseAll() override {
    std::lock_guard lock(device_mutex_);
    return OpenDeviceLocked() && ReleaseAllLocked();
  }

  bool SetFilterTable(std::span<const uint16_t> key_codes) override {
    std::lock_guard lock(filter_mutex_);
    usage_of_key_.clear();
    for (uint16_t usage : key_codes) {
      if (const int key = LinuxKeyOfHidUsage(usage)) usage_of_key_.emplace(key, usage);
    }
    return true;
  }

  bool StartFilter(const FilterKeyboard& keyboard) override {
    StopFilter();
    std::vector<std::string> problems;
    std::vector<std::string> paths;
    for (const auto& node : ListEvdevNodes(problems)) {
      if (node.vendor_id == keyboard.vendor_id && node.product_id == keyboard.product_id)
        paths.push_back(node.path);
    }
    std::string problem;
    auto grab = EvdevGrab::Start(
        paths, [this](const input_event& event, bool) { return Intercept(event); }, problem);
    std::lock_guard lock(filter_mutex_);
    if (!grab && paths.empty() && !problems.empty()) problem = problems.front();
    filter_problem_ = grab ? std::string() : problem;
    grab_ = std::move(grab);
    return static_cast<bool>(grab_);
  }

  void StopFilter() override {
    std::unique_ptr<EvdevGrab> grab;
    {
      std::lock_guard lock(filter_mutex_);
      grab = std::move(grab_);
    }
    grab.reset();  // joins the grab's thread, which takes filter_mutex_
    filter_changed_.notify_all();
  }

  std::optional<FilterKeyEvent> WaitFilterEvent(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(filter_mutex_);
    filter_changed_.wait_for(lock, timeout, [&] { return !events_.empty() || !grab_; });
    if (events_.empty()) return std::nullopt;
    const FilterKeyEvent event = events_.front();
    events_.pop_front();
    return event;
  }

 private:
  // Called on the grab's thread for every key event of the keyboard: held-back keys are queued.
  // Auto-repeats of a held-back key are swallowed without a report.
  bool Intercept(const input_event& event) {
    std::lock_guard lock(filter_mutex_);
    if (panic_chord_.Feed(event.code, event.value)) {
      Panic();
      return true;  // the key that completes the chord goes nowhere
    }
    const auto found = usage_of_key_.find(event.code);
    if (found == usage_of_key_.end()) return false;
    if (event.value != 2) {
      events_.push_back({found->second, event.value == 1});
      filter_changed_.notify_all();
    }
    return true;
  }

  // The panic chord: every key of the virtual device is released and the grab lets the keyboard
  // go, on the grab's own thread, so it works whatever the program's other threads are doing.
  // The program hears of it through a panic event.
  void Panic() {
    usage_of_key_.clear();
    if (grab_) grab_->EndFromFilter();
    {
      std::lock_guard device_lock(device_mutex_);
      if (fd_ >= 0) ReleaseAllLocked();
    }
    FilterKeyEvent event;
    event.panic = true;
    events_.push_back(event);
    filter_changed_.notify_all();
  }

  bool OpenDeviceLocked() {
    if (fd_ >= 0) return true;
    fd_ = open("/dev/uhid", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      device_problem_ = std::string("/dev/uhid: ") + std::strerror(errno);
      return false;
    }
    uhid_event event{};
    event.type = UHID_CREATE2;
    std::strncpy(reinterpret_cast<char*>(event.u.create2.name), "Keyvane virtual input",
                 sizeof event.u.create2.name - 1);
    event.u.create2.rd_size = sizeof kReportDescriptor;
    event.u.create2.bus = kBusUsb;
    event.u.create2.vendor = kOwnVendorId;
    event.u.create2.product = kVirtualDeviceProductId;
    std::memcpy(event.u.create2.rd_data, kReportDescriptor, sizeof kReportDescriptor);
    if (write(fd_, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) {
      device_problem_ = std::string("/dev/uhid: ") + std::strerror(errno);
      close(fd_);
      fd_ = -1;
      return false;
    }
    device_problem_.clear();
    return true;
  }

  bool ReleaseAllLocked() {
    const uint8_t empty[33] = {};
    bool written = true;
    for (uint8_t id = 1; id <= 4; ++id)
      written = SendLocked(id, std::span(empty, ReportLength(id))) && written;
    return written;
  }

  bool SendLocked(uint8_t id, std::span<const uint8_t> data) {
    AnswerRequestsLocked();
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = static_cast<uint16_t>(1 + ReportLength(id));
    event.u.input2.data[0] = id;
    std::memcpy(event.u.input2.data + 1, data.data(), data.size());
    return write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
  }

  // The kernel's messages queue up on the device: its start and open notices are dropped, and
  // report requests (the device has no feature reports) are refused, so that no reader waits.
  void AnswerRequestsLocked() {
    uhid_event event;
    while (read(fd_, &event, sizeof event) > 0) {
      uhid_event reply{};
      if (event.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = event.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
      } else if (event.type == UHID_SET_REPORT) {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = event.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
      } else {
        continue;
      }
      (void)!write(fd_, &reply, sizeof reply);
    }
  }

  std::mutex device_mutex_;  // serialises every write to the virtual device
  int fd_ = -1;
  std::string device_problem_;

  std::mutex filter_mutex_;
  std::condition_variable filter_changed_;
  std::map<int, uint16_t> usage_of_key_;  // held-back Linux key code -> its HID usage
  std::unique_ptr<EvdevGrab> grab_;
  std::string filter_problem_;
  std::deque<FilterKeyEvent> events_;
  PanicChord panic_chord_;
};

}  // namespace

template <>
std::shared_ptr<VirtualInput> MakeRealBackend<VirtualInput>() {
  return std::make_shared<UhidVirtualInput>();
}

}  // namespace platform
